#pragma once

#include <QString>

// Type names of the failures of the OAuth layer (PostelloError::typeName()). Their messages
// name the endpoint and the provider's error code and description, never a token.
namespace OAuthError {
// The stored sign-in is no longer good (refresh token revoked, expired or missing): the
// user has to sign in again.
inline const QString SignInNeeded = QStringLiteral("EOAuthSignInNeeded");
// The sign-in was cancelled or ran out of time.
inline const QString Cancelled = QStringLiteral("EOAuthCancelled");
// The provider refused a request or answered something that is no token.
inline const QString Provider = QStringLiteral("EOAuthError");
// The settings lack what a sign-in needs (client ID, endpoints).
inline const QString Settings = QStringLiteral("EOAuthSettings");
}
