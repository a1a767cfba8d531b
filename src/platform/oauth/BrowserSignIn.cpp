#include "platform/oauth/BrowserSignIn.h"

#include "platform/system/PostelloError.h"
#include "platform/oauth/OAuthNetwork.h"
#include "platform/system/Secrets.h"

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

    std::optional<QString> failure;               // the provider's reason
    std::optional<PostelloError> redirectRefused; // the code exchange was redirected elsewhere
    PostelloError::Sentence badAnswer = nullptr;  // what was wrong with the answer to the sign-in

    void networkReplyFinished(QNetworkReply *reply) override
    {
        if (const QUrl refused = OAuthNetworkAccess::refusedRedirect(reply); !refused.isEmpty()) {
            redirectRefused = OAuthNetworkAccess::refusedRedirectError(reply->request().url(), refused);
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

// The library logs callbacks and token answers at its debug level: its categories are
// silenced, while every other category keeps the program's own rules.
QLoggingCategory::CategoryFilter programFilter = nullptr;

void silenceNetworkAuth(QLoggingCategory *category)
{
    if (programFilter)
        programFilter(category);
    if (qstrncmp(category->categoryName(), "qt.networkauth", 14) == 0) {
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, false);
    }
}

void quietNetworkAuthLogging()
{
    static const bool installed = [] {
        programFilter = QLoggingCategory::installFilter(silenceNetworkAuth);
        return true;
    }();
    Q_UNUSED(installed);
}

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

namespace {

void requireUsableSettings(const OAuthConfig &config)
{
    if (config.clientId.isEmpty() || config.authorizationUrl.isEmpty() || config.tokenUrl.isEmpty())
        throw PostelloError(ErrorKind::OAuthSettings, &ErrorTexts::signInNeedsSettings);
    for (const QString &endpoint : {config.authorizationUrl, config.tokenUrl}) {
        if (!TokenClient::isAllowedEndpoint(QUrl(endpoint)))
            throw PostelloError(ErrorKind::OAuthSettings, &ErrorTexts::endpointNotHttps, {endpoint});
    }
}

// The provider, the client, PKCE with `verifier`, and the client secret, which goes only into
// the code exchange (a POST to the token endpoint), never into the browser's address.
void setUpFlow(QOAuth2AuthorizationCodeFlow &flow, const OAuthConfig &config, LoopbackReplyHandler &handler,
               const QByteArray &verifier)
{
    flow.setClientIdentifier(config.clientId);
    flow.setAuthorizationUrl(QUrl(config.authorizationUrl));
    flow.setAccessTokenUrl(QUrl(config.tokenUrl));
    flow.setScope(config.scopes);
    flow.setReplyHandler(&handler);
    const QString clientSecret = config.clientSecret;
    flow.setModifyParametersFunction([verifier, clientSecret](QAbstractOAuth::Stage stage,
                                                              QMultiMap<QString, QVariant> *parameters) {
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            parameters->remove(QStringLiteral("client_secret"));
            parameters->replace(QStringLiteral("code_challenge"), QString::fromLatin1(codeChallengeS256(verifier)));
            parameters->replace(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            parameters->replace(QStringLiteral("code_verifier"), QString::fromLatin1(verifier));
            if (clientSecret.isEmpty())
                parameters->remove(QStringLiteral("client_secret"));
            else
                parameters->replace(QStringLiteral("client_secret"), clientSecret);
        }
    });
}

// How a sign-in under way stands; the handler holds what went wrong at the listener.
struct SignInProgress
{
    bool granted = false;
    std::optional<QString> refused; // the provider's error at the redirect
    QString tokenType;
    QString scope; // as the token answer names it
    bool cancelled = false;

    [[nodiscard]] bool ended(const LoopbackReplyHandler &handler) const
    {
        return granted || refused || handler.failure || handler.redirectRefused || handler.badAnswer || cancelled;
    }
};

void watchFlow(QOAuth2AuthorizationCodeFlow &flow, LoopbackReplyHandler &handler, const BrowserSignInOptions &options,
               SignInProgress &progress)
{
    QObject::connect(&handler, &QAbstractOAuthReplyHandler::tokensReceived, [&progress](const QVariantMap &values) {
        progress.tokenType = values.value(QStringLiteral("token_type")).toString();
        progress.scope = boundedScope(values.value(QStringLiteral("scope")).toString());
    });
    QObject::connect(&flow, &QAbstractOAuth::authorizeWithBrowser, [&options](const QUrl &url) {
        if (options.openBrowser)
            options.openBrowser(url);
    });
    QObject::connect(&flow, &QAbstractOAuth::granted, [&progress] { progress.granted = true; });
    // The library drops a redirect without a code or with another sign-in's state with no more
    // than a log line; the sign-in would then wait for its time limit. Such a redirect ends it.
    QObject::connect(&handler, &QAbstractOAuthReplyHandler::callbackReceived, [&](const QVariantMap &values) {
        if (values.contains(QStringLiteral("error")))
            return; // the flow reports the provider's error itself
        const QString state = QUrl::fromPercentEncoding(values.value(QStringLiteral("state")).toByteArray());
        if (values.value(QStringLiteral("code")).toString().isEmpty())
            handler.badAnswer = &ErrorTexts::noCodeInAnswer;
        else if (state != flow.state())
            handler.badAnswer = &ErrorTexts::answerOfOtherSignIn;
    });
    QObject::connect(&flow, &QAbstractOAuth2::error,
                     [&progress](const QString &error, const QString &description, const QUrl &) {
                         progress.refused =
                             description.isEmpty() ? error : QStringLiteral("%1 (%2)").arg(error, description);
                     });
}

// Waits in a local event loop until the sign-in ended, the user cancelled or the time ran out.
void waitForTheBrowser(const LoopbackReplyHandler &handler, const BrowserSignInOptions &options,
                       SignInProgress &progress)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        progress.cancelled = options.cancelled && options.cancelled();
        if (progress.ended(handler) || clock.elapsed() >= options.timeLimitMs)
            loop.quit();
    });
    tick.start();
    loop.exec();
}

void throwUnlessGranted(const LoopbackReplyHandler &handler, const SignInProgress &progress, const QString &host)
{
    if (handler.badAnswer)
        throw PostelloError(ErrorKind::OAuthProvider, handler.badAnswer, {host});
    if (handler.redirectRefused)
        throw *handler.redirectRefused;
    if (handler.failure)
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::signInRefusedBy, {host, *handler.failure},
                            *handler.failure);
    if (progress.refused)
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::signInRefusedReason, {*progress.refused},
                            *progress.refused);
    if (!progress.granted)
        throw PostelloError(ErrorKind::SignInCancelled,
                            progress.cancelled ? &ErrorTexts::signInCancelled : &ErrorTexts::signInNotInTime);
    TokenClient::requireBearer(progress.tokenType, host);
}

OAuthTokens tokensOf(const QOAuth2AuthorizationCodeFlow &flow, const SignInProgress &progress, const QString &host)
{
    OAuthTokens tokens;
    tokens.scope = progress.scope;
    tokens.accessToken = flow.token();
    tokens.refreshToken = flow.refreshToken();
    tokens.expiresAt = flow.expirationAt().isValid() ? flow.expirationAt().toUTC()
                                                      : QDateTime::currentDateTimeUtc().addSecs(3600);
    if (tokens.accessToken.isEmpty())
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::noAccessToken, {host});
    return tokens;
}

} // namespace

OAuthTokens signInWithBrowser(const OAuthConfig &config, const BrowserSignInOptions &options)
{
    requireUsableSettings(config);
    quietNetworkAuthLogging();

    LoopbackReplyHandler handler;
    if (!handler.isListening())
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::noRedirectPort);
    handler.setCallbackText(options.pageText);

    const QByteArray verifier = newCodeVerifier();
    const HeldSecret heldClientSecret(config.clientSecret); // a refusal that echoes it is cleaned of it
    OAuthNetworkAccess network; // the code exchange follows no redirect to another address
    QOAuth2AuthorizationCodeFlow flow(&network);
    setUpFlow(flow, config, handler, verifier);
    SignInProgress progress;
    watchFlow(flow, handler, options, progress);

    flow.grant();
    waitForTheBrowser(handler, options, progress);
    handler.close();

    const QString host = QUrl(config.tokenUrl).host();
    throwUnlessGranted(handler, progress, host);
    return tokensOf(flow, progress, host);
}
