#pragma once

#include "platform/oauth/OAuthConfig.h"
#include "platform/oauth/OAuthSession.h"
#include "platform/oauth/TokenClient.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// The tests' own OAuth 2.0 provider (tests/support/oauth_server.py) on 127.0.0.1: PKCE-checked
// authorization, token, refresh and device endpoints, the scopes granted, a token
// introspection endpoint (url("/introspect"), which ImapTestServer's Dovecot asks), and admin
// calls that expire every access token or revoke every refresh token. It keeps the valid
// access tokens in tokensFile(), which SmtpTestServer's XOAUTH2/OAUTHBEARER check reads. Started in the constructor, stopped in the
// destructor; raises std::runtime_error when it cannot start.
class OAuthTestServer
{
public:
    struct Options
    {
        QString clientId = QStringLiteral("postello-test-client");
        QString user = QStringLiteral("anna@example.test");
        int accessLifetime = 3600; // seconds
        // Not empty: the code exchange and the refresh need it (as Google's token endpoint).
        QString clientSecret;
        // Behaves as Google is documented to: no device sign-in for the mail scope
        // (invalid_scope); a refresh keeps the refresh token; a refresh token expires 7 days
        // after its sign-in (an app in the status "Testing"), refused with Google's text.
        bool google = false;
        // A scope the sign-ins are not granted, though asked for (consent withheld).
        QString withheldScope;
    };

    OAuthTestServer();
    explicit OAuthTestServer(const Options &options);
    ~OAuthTestServer();
    OAuthTestServer(const OAuthTestServer &) = delete;
    OAuthTestServer &operator=(const OAuthTestServer &) = delete;

    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QString url(const QString &path) const;
    [[nodiscard]] QString tokensFile() const { return m_dir.filePath(QStringLiteral("tokens.json")); }
    // A custom provider configuration for this server (with its client secret), scopes
    // "mail offline_access".
    [[nodiscard]] OAuthConfig config() const;
    // The same for sending and the mailbox: scopes "mail imap offline_access", "imap" the
    // scope the mailbox needs (as the presets know theirs).
    [[nodiscard]] OAuthConfig mailboxConfig() const;

    // Every access token handed out so far stops working at the SMTP server.
    void expireAccessTokens();
    // Every refresh token handed out so far is refused from now on.
    void revokeRefreshTokens();
    // Moves the provider's clock on, so that refresh tokens with a lifetime expire.
    void advanceClock(qint64 seconds);
    // The user's approval of a device code, as on the other device.
    void approveDevice(const QString &userCode);
    // A hostile provider from now on (see oauth_server.py): e.g. "redirect=URL&status=302",
    // "echo=1", "token_type=MAC".
    void misbehave(const QByteArray &form);
    // {"refreshes": n, "codes": n, "requests": n, "introspections": n, "refresh_scopes": [...]}
    [[nodiscard]] QJsonObject stats();
    // POSTs a form and returns the status and the JSON body.
    std::pair<int, QJsonObject> post(const QString &path, const QByteArray &form);

private:
    Options m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// Plays the user's browser: GETs the sign-in address without following redirects itself,
// then follows the provider's redirect to the program's loopback listener. Asynchronous, so
// it works from inside the sign-in's own event loop. statusOfRedirect() is the listener's
// HTTP status once it answered.
class BrowserStandIn
{
public:
    void open(const QUrl &url);
    [[nodiscard]] int statusOfRedirect() const { return m_redirectStatus; }
    [[nodiscard]] const QUrl &redirectedTo() const { return m_redirect; }
    // The page the program's listener answered the redirect with.
    [[nodiscard]] const QString &pageOfRedirect() const { return m_redirectPage; }

private:
    std::unique_ptr<QNetworkAccessManager> m_manager = std::make_unique<QNetworkAccessManager>();
    QUrl m_redirect;
    int m_redirectStatus = 0;
    QString m_redirectPage;
};

// Signs in at `config`'s provider through the browser step, with `browser` playing the user.
[[nodiscard]] OAuthTokens signInByBrowser(const OAuthConfig &config, BrowserStandIn &browser);

// Signs in as above and takes the sign-in as the program does: the refresh token with the
// scopes granted, and the access token.
OAuthTokens signInInto(OAuthSession &session, const OAuthConfig &config);
