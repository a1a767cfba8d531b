#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// One mail as the test server received it.
struct ReceivedMail
{
    QByteArray raw;        // the bytes after DATA, dots unstuffed
    QString path;          // the .eml file holding them
    QString mailFrom;      // the envelope
    QStringList rcptTos;
    bool tls = false;      // whether the session was encrypted when the mail came
    QString sni;           // the host name the client sent by SNI, empty without
    QString tlsVersion;    // e.g. "TLSv1.3", empty without TLS
    QString helo;          // the EHLO/HELO argument
    QString authMechanism; // the login method that succeeded, empty without login
    QString authUser;
};

// A real SMTP server for the tests: Debian's aiosmtpd (tests/support/smtp_server.py) run by
// /usr/bin/python3 on 127.0.0.1, started in the constructor, stopped in the destructor.
//
//   SmtpTestServer server({.tls = SmtpTestServer::Tls::Implicit, .certFile = c, .keyFile = k,
//                          .auth = {"PLAIN"}, .user = "anna", .password = "geheim"});
//   ... send to 127.0.0.1 / "localhost", server.port() ...
//   QList<ReceivedMail> mails = server.messages();
//
// Raises std::runtime_error when the server cannot start. A fixed port (e.g. 25) is used only
// in a network namespace of the test process's own (OwnNetwork::enter(); a test skips with
// POSTELLO_SKIP_WITHOUT_OWN_NETWORK() where none can be made), so it is free whatever listens
// on the machine and whatever other test processes run at the same time.
class SmtpTestServer
{
public:
    enum class Tls { None, StartTls, Implicit };
    struct Options
    {
        Tls tls = Tls::None;
        QString certFile;  // PEM, for StartTls and Implicit
        QString keyFile;
        QStringList auth;  // offered: any of "PLAIN", "LOGIN", "CRAM-MD5", "CRAM-SHA1"
        QString user;      // the one account the server accepts
        QString password;
        quint16 port = 0;  // 0: any free port
        QStringList reject; // recipients refused at RCPT TO with 550
        // Misbehaviour by a mail's recipient: "address=N" refuses its first N mails after their
        // data with 451 (tempFail) or loses the connection after their first line of data
        // (breakInData); takeAndClose stores each mail to these addresses and closes without a
        // reply, takeAndHold stores it and never replies.
        QStringList tempFail;
        QStringList breakInData;
        QStringList takeAndClose;
        QStringList takeAndHold;
        // With "XOAUTH2"/"OAUTHBEARER" in auth: the file of valid bearer tokens that an
        // OAuthTestServer keeps (OAuthTestServer::tokensFile()).
        QString oauthTokens;
        // "N=REPLY": once N mails were taken, every MAIL FROM gets REPLY ("2=421 4.7.0 Too many
        // messages" closes the connection after it, as a rate limit does).
        QString refuseSender;
        // Once this many mails were taken, the next MAIL FROM alone gets 421 and the
        // connection closes (-1: never).
        int once421 = -1;
        // PIPELINING in the EHLO reply.
        bool pipelining = false;
    };

    SmtpTestServer();
    explicit SmtpTestServer(const Options &options);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    [[nodiscard]] quint16 port() const { return m_port; }
    // Every mail received so far, in order of arrival.
    [[nodiscard]] QList<ReceivedMail> messages() const;
    // The connections taken so far.
    [[nodiscard]] int connections() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
