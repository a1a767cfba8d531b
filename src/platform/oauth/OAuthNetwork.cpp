#include "platform/oauth/OAuthNetwork.h"

#include "platform/oauth/TokenClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr const char *RefusedRedirectProperty = "postelloRefusedRedirect";

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : url.scheme() == QLatin1String("http") ? 80 : -1);
}

// Only what identifies the peer: no path or query, which may carry anything.
QString originOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString();
}

} // namespace

OAuthNetworkAccess::OAuthNetworkAccess()
{
    setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

bool OAuthNetworkAccess::mayFollow(const QUrl &from, const QUrl &to)
{
    return TokenClient::isAllowedEndpoint(to) && from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0
           && from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && portOf(from) == portOf(to);
}

QUrl OAuthNetworkAccess::refusedRedirect(const QNetworkReply *reply)
{
    return reply->property(RefusedRedirectProperty).toUrl();
}

QString OAuthNetworkAccess::refusedRedirectText(const QUrl &from, const QUrl &to)
{
    return QStringLiteral("The OAuth endpoint %1 redirected the request to %2; requests with tokens follow no "
                          "redirect to another address.")
        .arg(from.host(), originOf(to));
}

QNetworkReply *OAuthNetworkAccess::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    // Whatever policy the caller (or a library) set: each redirect is decided here.
    QNetworkRequest guarded(request);
    guarded.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, guarded, outgoingData);
    // The address the request is at: the first, then each redirect followed (the reply's own
    // url() has moved on to the target when redirected() comes).
    connect(reply, &QNetworkReply::redirected, reply, [reply, at = request.url()](const QUrl &target) mutable {
        if (mayFollow(at, target)) {
            at = target;
            emit reply->redirectAllowed();
            return;
        }
        reply->setProperty(RefusedRedirectProperty, target);
        reply->abort();
    });
    return reply;
}
