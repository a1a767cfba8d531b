#include "platform/oauth/BrowserSignIn.h"

#include "platform/oauth/OAuthErrors.h"
#include "platform/oauth/OAuthNetwork.h"
#include "platform/system/Error.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>
#include <QTimer>

#include <optional>

namespace {

constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// The loopback listener; it also catches a refused code exchange, which the library would
// only log, so the sign-in ends with the provider's reason instead of waiting.
class LoopbackReplyHandler : public QOAuthHttpServerReplyHandler
{
public:
    LoopbackReplyHandler() : QOAuthHttpServerReplyHandler(QHostAddress(QHostAddress::LocalHost), 0) {}

    std::optional<QString> failure;

    void networkReplyFinished(QNetworkReply *reply) override
    {
        if (const QUrl refused = OAuthNetworkAccess::refusedRedirect(reply); !refused.isEmpty()) {
            failure = OAuthNetworkAccess::refusedRedirectText(reply->request().url(), refused);
            return;
        }
        if (reply->error() == QNetworkReply::NoError) {
            QOAuthHttpServerReplyHandler::networkReplyFinished(reply);
            return;
        }
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QString error = answer.value(QStringLiteral("error")).toString();
        const QString description = answer.value(QStringLiteral("error_description")).toString();
        if (error.isEmpty())
            failure = reply->errorString();
        else
            failure = description.isEmpty() ? error : QStringLiteral("%1 (%2)").arg(error, description);
    }
};

} // namespace

QByteArray newCodeVerifier()
{
    QByteArray bytes(48, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes.toBase64(Base64Url); // 64 characters
}

QByteArray codeChallengeS256(const QByteArray &verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(Base64Url);
}

OAuthTokens signInWithBrowser(const OAuthConfig &config, const BrowserSignInOptions &options)
{
    if (config.clientId.isEmpty() || config.authorizationUrl.isEmpty() || config.tokenUrl.isEmpty())
        throw PostelloError(OAuthError::Settings,
                            QStringLiteral("The sign-in needs the client ID of your app registration and the "
                                           "provider's authorization and token endpoints."));
    for (const QString &endpoint : {config.authorizationUrl, config.tokenUrl}) {
        if (!TokenClient::isAllowedEndpoint(QUrl(endpoint)))
            throw PostelloError(OAuthError::Settings,
                                QStringLiteral("The OAuth endpoint \"%1\" is no https address; tokens go only over "
                                               "encrypted connections.")
                                    .arg(endpoint));
    }
    // The library logs callbacks and token answers at its debug level.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.networkauth*=false"));

    LoopbackReplyHandler handler;
    if (!handler.isListening())
        throw PostelloError(OAuthError::Provider,
                            QStringLiteral("No port on 127.0.0.1 could be opened for the sign-in's redirect."));
    handler.setCallbackText(QStringLiteral("Postello: Anmeldung abgeschlossen, Sie können dieses Fenster schließen. / "
                                           "Sign-in complete, you may close this window."));

    const QByteArray verifier = newCodeVerifier();
    OAuthNetworkAccess network; // the code exchange follows no redirect to another address
    QOAuth2AuthorizationCodeFlow flow(&network);
    flow.setClientIdentifier(config.clientId);
    flow.setAuthorizationUrl(QUrl(config.authorizationUrl));
    flow.setAccessTokenUrl(QUrl(config.tokenUrl));
    flow.setScope(config.scopes);
    flow.setReplyHandler(&handler);
    flow.setModifyParametersFunction([verifier](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            parameters->replace(QStringLiteral("code_challenge"), QString::fromLatin1(codeChallengeS256(verifier)));
            parameters->replace(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            parameters->replace(QStringLiteral("code_verifier"), QString::fromLatin1(verifier));
        }
    });

    bool granted = false;
    std::optional<QString> refused;
    QString tokenType;
    QObject::connect(&handler, &QAbstractOAuthReplyHandler::tokensReceived, [&](const QVariantMap &values) {
        tokenType = values.value(QStringLiteral("token_type")).toString();
    });
    QObject::connect(&flow, &QAbstractOAuth::authorizeWithBrowser, [&](const QUrl &url) {
        if (options.openBrowser)
            options.openBrowser(url);
    });
    QObject::connect(&flow, &QAbstractOAuth::granted, [&] { granted = true; });
    // The library drops a redirect without a code or with another sign-in's state with no more
    // than a log line; the sign-in would then wait for its time limit. Such a redirect ends it.
    QObject::connect(&handler, &QAbstractOAuthReplyHandler::callbackReceived, [&](const QVariantMap &values) {
        if (values.contains(QStringLiteral("error")))
            return; // the flow reports the provider's error itself
        const QString state = QUrl::fromPercentEncoding(values.value(QStringLiteral("state")).toByteArray());
        if (values.value(QStringLiteral("code")).toString().isEmpty())
            handler.failure = QStringLiteral("the answer to the sign-in carried no authorization code");
        else if (state != flow.state())
            handler.failure = QStringLiteral("the answer to the sign-in belongs to another sign-in (its state differs)");
    });
    QObject::connect(&flow, &QAbstractOAuth2::error,
                     [&](const QString &error, const QString &description, const QUrl &) {
                         refused = description.isEmpty() ? error : QStringLiteral("%1 (%2)").arg(error, description);
                     });

    flow.grant();

    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    bool cancelled = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        cancelled = options.cancelled && options.cancelled();
        if (granted || refused || handler.failure || cancelled || clock.elapsed() >= options.timeLimitMs)
            loop.quit();
    });
    tick.start();
    loop.exec();
    handler.close();

    const QString host = QUrl(config.tokenUrl).host();
    if (handler.failure)
        throw PostelloError(OAuthError::Provider,
                            QStringLiteral("%1 refused the sign-in: %2").arg(host, *handler.failure), *handler.failure);
    if (refused)
        throw PostelloError(OAuthError::Provider, QStringLiteral("The sign-in was refused: %1").arg(*refused), *refused);
    if (!granted)
        throw PostelloError(OAuthError::Cancelled, cancelled ? QStringLiteral("The sign-in was cancelled.")
                                                             : QStringLiteral("The sign-in was not completed in time."));
    TokenClient::requireBearer(tokenType, host);
    OAuthTokens tokens;
    tokens.accessToken = flow.token();
    tokens.refreshToken = flow.refreshToken();
    tokens.expiresAt = flow.expirationAt().isValid() ? flow.expirationAt().toUTC()
                                                      : QDateTime::currentDateTimeUtc().addSecs(3600);
    if (tokens.accessToken.isEmpty())
        throw PostelloError(OAuthError::Provider, QStringLiteral("%1 answered without an access token.").arg(host));
    return tokens;
}
