#pragma once

#include "platform/system/PostelloError.h"

// The kinds of failure of the OAuth layer. Their values name the endpoint and the provider's
// error code and description, never a token.
namespace OAuthError {
inline constexpr ErrorKind SignInNeeded = ErrorKind::SignInNeeded;
inline constexpr ErrorKind Cancelled = ErrorKind::SignInCancelled;
inline constexpr ErrorKind Provider = ErrorKind::OAuthProvider;
inline constexpr ErrorKind Settings = ErrorKind::OAuthSettings;
}
