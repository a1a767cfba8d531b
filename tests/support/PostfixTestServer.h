#pragma once

#include "support/ImapTestServer.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A real mail system for the tests: Debian's Postfix (tests/support/postfix_server.sh) on
// 127.0.0.1 with a configuration, queue and data folder of its own, and beside it a Dovecot of
// its own (ImapTestServer) that checks Postfix's logins and serves the mailboxes over IMAP.
// Postfix takes mail only after a login (the Dovecot account), takes every recipient of its
// domain at RCPT TO, delivers to the mailboxes named and bounces the others with its own
// delivery report to the sender; nothing leaves the machine. Started in the constructor,
// ended in the destructor.
//
//   PostfixTestServer mail({.mailboxes = {"anna", "bernd"}});
//   ... submit to 127.0.0.1:mail.smtpPort() as "anna", read mail.imap().plainPort() ...
//
// Raises std::runtime_error when Postfix or Dovecot is missing or does not start.
class PostfixTestServer
{
public:
    struct Options
    {
        QString domain = QStringLiteral("example.test");
        // The Dovecot account: its login submits to Postfix, its inbox LOGIN@DOMAIN gets mail.
        QString user = QStringLiteral("anna");
        QString password = QStringLiteral("geheim");
        // Further mailboxes (local parts) of the domain that exist; mail to any other is bounced.
        QStringList mailboxes;
    };
    explicit PostfixTestServer(const Options &options);
    PostfixTestServer() : PostfixTestServer(Options()) {}
    ~PostfixTestServer();
    PostfixTestServer(const PostfixTestServer &) = delete;
    PostfixTestServer &operator=(const PostfixTestServer &) = delete;

    // Why this machine cannot run it (Postfix's master needs root), or empty.
    [[nodiscard]] static QString unavailableReason();

    [[nodiscard]] quint16 smtpPort() const { return m_smtpPort; }
    [[nodiscard]] const ImapTestServer &imap() const { return *m_imap; }
    // The address of a mailbox: LOCAL@DOMAIN.
    [[nodiscard]] QString address(const QString &local) const { return local + u'@' + m_domain; }
    // How many mails the mailbox LOCAL holds (its Maildir's new and cur).
    [[nodiscard]] int mailCount(const QString &local) const;
    // Waits, at most `timeoutMs`, until Postfix's queue is empty: every mail taken is delivered
    // or bounced and every report delivered. False when the time ran out.
    [[nodiscard]] bool waitUntilQueueEmpty(int timeoutMs = 30000) const;
    // Postfix's log so far.
    [[nodiscard]] QString log() const;

private:
    // Starts Postfix on m_smtpPort; false when it ended before it answered.
    [[nodiscard]] bool start(const QString &uid, const QString &gid, const Options &options);
    [[nodiscard]] int queuedFiles() const;

    QString m_domain;
    std::unique_ptr<ImapTestServer> m_imap;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_smtpPort = 0;
};
