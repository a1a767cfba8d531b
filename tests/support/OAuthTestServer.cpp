#include "support/OAuthTestServer.h"

#include "platform/oauth/BrowserSignIn.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <stdexcept>

OAuthTestServer::OAuthTestServer() : OAuthTestServer(Options()) {}

OAuthTestServer::OAuthTestServer(const Options &options) : m_options(options)
{
    if (!m_dir.isValid())
        throw std::runtime_error("OAuthTestServer: no temporary folder");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments = {QStringLiteral(POSTELLO_SOURCE_DIR "/tests/support/oauth_server.py"),
                             QStringLiteral("--tokens"), tokensFile(), QStringLiteral("--client-id"), options.clientId,
                             QStringLiteral("--user"), options.user, QStringLiteral("--access-lifetime"),
                             QString::number(options.accessLifetime)};
    if (!options.clientSecret.isEmpty())
        arguments << QStringLiteral("--client-secret") << options.clientSecret;
    if (options.google)
        arguments << QStringLiteral("--google");
    if (!options.withheldScope.isEmpty())
        arguments << QStringLiteral("--withhold") << options.withheldScope;
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("OAuthTestServer: /usr/bin/python3 does not start");
    QElapsedTimer clock;
    clock.start();
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || clock.elapsed() > 20000)
            throw std::runtime_error("OAuthTestServer: the server did not start");
        m_process.waitForReadyRead(200);
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("READY "))
        throw std::runtime_error("OAuthTestServer: unexpected output: " + line.toStdString());
    m_port = static_cast<quint16>(line.mid(6).toUInt());
}

OAuthTestServer::~OAuthTestServer()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString OAuthTestServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

OAuthConfig OAuthTestServer::config() const
{
    OAuthConfig config;
    config.provider = OAuthProviderKind::Custom;
    config.clientId = m_options.clientId;
    config.clientSecret = m_options.clientSecret;
    config.authorizationUrl = url(QStringLiteral("/authorize"));
    config.tokenUrl = url(QStringLiteral("/token"));
    config.deviceUrl = url(QStringLiteral("/device"));
    config.scopes = QStringLiteral("mail offline_access");
    return config;
}

OAuthConfig OAuthTestServer::mailboxConfig() const
{
    OAuthConfig config = this->config();
    config.scopes = QStringLiteral("mail imap offline_access");
    config.mailboxScope = QStringLiteral("imap");
    return config;
}

std::pair<int, QJsonObject> OAuthTestServer::post(const QString &path, const QByteArray &form)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url(path))};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = manager.post(request, form);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return {status, body};
}

void OAuthTestServer::expireAccessTokens() { (void)post(QStringLiteral("/admin/expire"), {}); }
void OAuthTestServer::revokeRefreshTokens() { (void)post(QStringLiteral("/admin/revoke"), {}); }
void OAuthTestServer::advanceClock(qint64 seconds)
{
    (void)post(QStringLiteral("/admin/advance"), "seconds=" + QByteArray::number(seconds));
}

void OAuthTestServer::misbehave(const QByteArray &form) { (void)post(QStringLiteral("/admin/misbehave"), form); }

void OAuthTestServer::approveDevice(const QString &userCode)
{
    (void)post(QStringLiteral("/device/approve"), "user_code=" + QUrl::toPercentEncoding(userCode));
}

QJsonObject OAuthTestServer::stats()
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(url(QStringLiteral("/admin/stats")))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return body;
}

void BrowserStandIn::open(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_manager->get(request);
    QObject::connect(reply, &QNetworkReply::finished, [this, reply] {
        reply->deleteLater();
        m_redirect = QUrl(QString::fromUtf8(reply->rawHeader("Location")));
        if (!m_redirect.isValid() || m_redirect.isEmpty())
            return;
        QNetworkReply *callback = m_manager->get(QNetworkRequest(m_redirect));
        QObject::connect(callback, &QNetworkReply::finished, [this, callback] {
            callback->deleteLater();
            m_redirectStatus = callback->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            m_redirectPage = QString::fromUtf8(callback->readAll());
        });
    });
}

OAuthTokens signInByBrowser(const OAuthConfig &config, BrowserStandIn &browser)
{
    BrowserSignInOptions options;
    options.openBrowser = [&browser](const QUrl &url) { browser.open(url); };
    options.timeLimitMs = 20000;
    return signInWithBrowser(config, options);
}

OAuthTokens signInInto(OAuthSession &session, const OAuthConfig &config)
{
    BrowserStandIn browser;
    OAuthTokens tokens = signInByBrowser(config, browser);
    session.setSignIn(config, tokens.refreshToken, grantedScopes(tokens, config));
    session.adopt(tokens);
    return tokens;
}
