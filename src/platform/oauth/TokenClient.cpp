#include "platform/oauth/TokenClient.h"

#include "platform/system/PostelloError.h"
#include "platform/oauth/OAuthNetwork.h"
#include "platform/system/Secrets.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

QString grantedScopes(const OAuthTokens &tokens, const OAuthConfig &asked)
{
    return tokens.scope.isEmpty() ? asked.scopes.simplified() : tokens.scope;
}

QString boundedScope(const QString &scope)
{
    return scope.left(OAuthTokens::MaxScopeLength).simplified();
}

namespace TokenClient {

namespace {

// Waits in a local event loop until `done` says so, the time is up or the user cancels;
// false when it stopped for either of the latter two.
bool waitUntil(const std::function<bool()> &done, int timeoutMs, const CancelCheck &cancelled)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= timeoutMs || (cancelled && cancelled()))
            loop.quit();
    });
    tick.start();
    if (!done())
        loop.exec();
    return done();
}

QString errorOf(const QJsonObject &answer)
{
    return answer.value(QStringLiteral("error")).toString();
}

QString describe(const QJsonObject &answer)
{
    const QString description = answer.value(QStringLiteral("error_description")).toString();
    return description.isEmpty() ? errorOf(answer) : QStringLiteral("%1 (%2)").arg(errorOf(answer), description);
}

// client_id, and client_secret when the settings hold one: what every request to the token
// endpoint names the client with (RFC 6749, 2.3.1, in the request body).
QList<std::pair<QString, QString>> clientOf(const OAuthConfig &config)
{
    QList<std::pair<QString, QString>> form = {{QStringLiteral("client_id"), config.clientId}};
    if (!config.clientSecret.isEmpty())
        form.append({QStringLiteral("client_secret"), config.clientSecret});
    return form;
}

void sleepFor(int seconds, const CancelCheck &cancelled)
{
    (void)waitUntil([] { return false; }, seconds * 1000, cancelled);
}

} // namespace

bool isAllowedEndpoint(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void requireBearer(const QString &tokenType, const QString &host)
{
    if (tokenType.isEmpty() || tokenType.compare(QLatin1String("Bearer"), Qt::CaseInsensitive) == 0)
        return;
    throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::tokenTypeNotBearer, {host, tokenType.left(40)});
}

QJsonObject postForm(const QString &endpoint, const QList<std::pair<QString, QString>> &form,
                     const CancelCheck &cancelled)
{
    const QUrl url(endpoint);
    if (!isAllowedEndpoint(url))
        throw PostelloError(ErrorKind::OAuthSettings, &ErrorTexts::endpointNotHttps, {endpoint});
    QByteArray body;
    for (const auto &[key, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    OAuthNetworkAccess manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(RequestTimeoutMs);
    QNetworkReply *reply = manager.post(request, body);
    const bool finished = waitUntil([reply] { return reply->isFinished(); }, RequestTimeoutMs, cancelled);
    if (!finished) {
        reply->abort();
        reply->deleteLater();
        if (cancelled && cancelled())
            throw PostelloError(ErrorKind::SignInCancelled, &ErrorTexts::signInCancelled);
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::providerTimeout, {url.host()});
    }
    if (const QUrl refusedRedirect = OAuthNetworkAccess::refusedRedirect(reply); !refusedRedirect.isEmpty()) {
        reply->deleteLater();
        throw OAuthNetworkAccess::refusedRedirectError(url, refusedRedirect);
    }
    const QByteArray answer = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    reply->deleteLater();
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    if (document.isObject())
        return document.object();
    if (error != QNetworkReply::NoError)
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::providerUnreachable, {url.host(), errorText});
    throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::providerNoJson, {url.host()});
}

OAuthTokens tokensFrom(const QJsonObject &answer, const QString &endpoint)
{
    const QString host = QUrl(endpoint).host();
    const QString error = errorOf(answer);
    if (error == QLatin1String("invalid_grant"))
        throw PostelloError(ErrorKind::SignInNeeded, &ErrorTexts::signInNoLongerAccepted, {host, describe(answer)},
                            describe(answer));
    if (!error.isEmpty())
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::tokenRequestRefused, {host, describe(answer)},
                            describe(answer));
    requireBearer(answer.value(QStringLiteral("token_type")).toString(), host);
    OAuthTokens tokens;
    tokens.accessToken = answer.value(QStringLiteral("access_token")).toString();
    tokens.refreshToken = answer.value(QStringLiteral("refresh_token")).toString();
    tokens.scope = boundedScope(answer.value(QStringLiteral("scope")).toString());
    if (tokens.accessToken.isEmpty())
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::noAccessToken, {host});
    // expires_in is a number by RFC 6749; some providers send it as text.
    const QJsonValue expires = answer.value(QStringLiteral("expires_in"));
    qint64 seconds = expires.isString() ? expires.toString().toLongLong() : expires.toInteger(3600);
    if (seconds <= 0)
        seconds = 3600;
    tokens.expiresAt = QDateTime::currentDateTimeUtc().addSecs(seconds);
    return tokens;
}

OAuthTokens refresh(const OAuthConfig &config, const QString &refreshToken, const CancelCheck &cancelled)
{
    if (refreshToken.isEmpty())
        throw PostelloError(ErrorKind::SignInNeeded, &ErrorTexts::noStoredSignIn);
    // An answer that echoes either is cleaned of it.
    const HeldSecret held(refreshToken);
    const HeldSecret heldClientSecret(config.clientSecret);
    QList<std::pair<QString, QString>> form = {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                               {QStringLiteral("refresh_token"), refreshToken}};
    form += clientOf(config);
    if (!config.scopes.isEmpty())
        form.append({QStringLiteral("scope"), config.scopes});
    return tokensFrom(postForm(config.tokenUrl, form, cancelled), config.tokenUrl);
}

DeviceAuthorization startDeviceAuthorization(const OAuthConfig &config)
{
    if (config.deviceUrl.isEmpty())
        throw PostelloError(ErrorKind::OAuthSettings, &ErrorTexts::noDeviceEndpoint);
    const QJsonObject answer = postForm(config.deviceUrl, {{QStringLiteral("client_id"), config.clientId},
                                                           {QStringLiteral("scope"), config.scopes}});
    if (!errorOf(answer).isEmpty())
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::deviceSignInRefused,
                            {QUrl(config.deviceUrl).host(), describe(answer)}, describe(answer));
    DeviceAuthorization device;
    device.deviceCode = answer.value(QStringLiteral("device_code")).toString();
    device.userCode = answer.value(QStringLiteral("user_code")).toString();
    // Google calls it verification_url.
    device.verificationUri = answer.value(QStringLiteral("verification_uri")).toString();
    if (device.verificationUri.isEmpty())
        device.verificationUri = answer.value(QStringLiteral("verification_url")).toString();
    device.verificationUriComplete = answer.value(QStringLiteral("verification_uri_complete")).toString();
    device.expiresIn = answer.value(QStringLiteral("expires_in")).toInt(900);
    device.interval = std::max(1, answer.value(QStringLiteral("interval")).toInt(5));
    if (device.deviceCode.isEmpty() || device.userCode.isEmpty() || device.verificationUri.isEmpty())
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::deviceAnswerIncomplete, {QUrl(config.deviceUrl).host()});
    return device;
}

OAuthTokens pollDeviceTokens(const OAuthConfig &config, const DeviceAuthorization &device, const CancelCheck &cancelled)
{
    const HeldSecret heldClientSecret(config.clientSecret);
    QElapsedTimer clock;
    clock.start();
    int interval = device.interval;
    for (;;) {
        sleepFor(interval, cancelled);
        if (cancelled && cancelled())
            throw PostelloError(ErrorKind::SignInCancelled, &ErrorTexts::signInCancelled);
        if (clock.elapsed() > qint64(device.expiresIn) * 1000)
            throw PostelloError(ErrorKind::SignInCancelled, &ErrorTexts::codeExpired);
        const QJsonObject answer =
            postForm(config.tokenUrl,
                     QList<std::pair<QString, QString>>{
                         {QStringLiteral("grant_type"), QStringLiteral("urn:ietf:params:oauth:grant-type:device_code")},
                         {QStringLiteral("device_code"), device.deviceCode}}
                         + clientOf(config),
                     cancelled);
        const QString error = errorOf(answer);
        if (error == QLatin1String("authorization_pending"))
            continue;
        if (error == QLatin1String("slow_down")) {
            interval += 5;
            continue;
        }
        if (error == QLatin1String("expired_token"))
            throw PostelloError(ErrorKind::SignInCancelled, &ErrorTexts::codeExpired);
        if (error == QLatin1String("access_denied"))
            throw PostelloError(ErrorKind::SignInCancelled, &ErrorTexts::signInRefused);
        return tokensFrom(answer, config.tokenUrl);
    }
}

} // namespace TokenClient
