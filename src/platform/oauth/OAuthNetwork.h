#pragma once

#include "platform/system/PostelloError.h"

#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

// The network access of every request to a provider's endpoints (token, device
// authorization, the code exchange of the browser sign-in). A request follows a redirect only
// to the same scheme, host and port, and only when that address passes the transport rule of
// TokenClient::isAllowedEndpoint; any other redirect ends the request unfollowed, so that no
// refresh token, code or verifier is posted anywhere but to the address of the settings.
class OAuthNetworkAccess : public QNetworkAccessManager
{
public:
    OAuthNetworkAccess();

    // The address a finished request was not allowed to go on to; empty when none.
    [[nodiscard]] static QUrl refusedRedirect(const QNetworkReply *reply);
    // The sentence that names such a refusal: the endpoint's host and where it pointed.
    [[nodiscard]] static PostelloError refusedRedirectError(const QUrl &from, const QUrl &to);

    // Whether a redirect from `from` to `to` may be followed.
    [[nodiscard]] static bool mayFollow(const QUrl &from, const QUrl &to);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;
};
