#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real IMAP server for the tests: Debian's Dovecot (tests/support/imap_server.sh) on
// 127.0.0.1 with a configuration folder of its own, started in the constructor and ended in
// the destructor. One account; a plain port (STARTTLS offered) and an implicit-TLS port, both
// with the test certificate for "localhost".
//
//   ImapTestServer server({.user = "anna", .password = "geheim"});
//   client.setPort(server.tlsPort()); ...
//
// With the tests' OAuth provider, Dovecot checks real tokens:
//
//   OAuthTestServer provider;
//   ImapTestServer server({.user = "anna@example.test", .oauthIntrospectionUrl =
//                          provider.url("/introspect"), .oauthScope = "imap"});
//
// Raises std::runtime_error when Dovecot is missing or does not start.
class ImapTestServer
{
public:
    struct Options
    {
        QString user = QStringLiteral("anna");
        QString password = QStringLiteral("geheim");
        // The test certificate for "mail.example.net" only, which no client here may accept.
        bool wrongHostCertificate = false;
        // Not empty: the account also logs in with an OAuth 2.0 access token (XOAUTH2,
        // OAUTHBEARER), which Dovecot's oauth2 passdb checks at this introspection endpoint
        // (OAuthTestServer::url("/introspect")); with `oauthScope` the token must hold it.
        QString oauthIntrospectionUrl;
        QString oauthScope;
        // A mail server's user (Postfix's "postfix") that may ask Dovecot to check logins
        // over smtpAuthSocket(); empty: no such socket.
        QString smtpAuthUser;
    };
    explicit ImapTestServer(const Options &options);
    ImapTestServer() : ImapTestServer(Options()) {}
    ~ImapTestServer();
    ImapTestServer(const ImapTestServer &) = delete;
    ImapTestServer &operator=(const ImapTestServer &) = delete;

    [[nodiscard]] quint16 plainPort() const { return m_plainPort; }
    [[nodiscard]] quint16 tlsPort() const { return m_tlsPort; }
    // The Maildir folder of the account (its INBOX), to put mails there as delivery would.
    [[nodiscard]] QString maildir() const;
    // The folder of every mailbox's home (LOCAL/Maildir below it), where a mail server delivers.
    [[nodiscard]] QString mailboxBase() const;
    // The socket on which Dovecot checks logins for a mail server (Options::smtpAuthUser).
    [[nodiscard]] QString smtpAuthSocket() const;
    // Ends every IMAP session the server has open at once (its imap processes killed), as a
    // restart or an idle limit of a real server cuts its clients off; the server goes on and
    // takes new connections.
    void dropSessions() const;
    // Puts a mail into the account's folder ("" for INBOX, else e.g. "Sent") as delivery does.
    void deliver(const QByteArray &mail, const QString &folder = {}) const;
    // Dovecot's log so far (its logins and refusals), for a failing test's output.
    [[nodiscard]] QString log() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_user;
    quint16 m_plainPort = 0;
    quint16 m_tlsPort = 0;
};
