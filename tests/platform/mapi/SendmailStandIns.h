#pragma once

#include "support/SmtpTestServer.h"

#include <QString>
#include <QTemporaryDir>

// Programs that stand in for the system's sendmail in the tests.

// Writes into `dir` an msmtp configuration that delivers to 127.0.0.1:`port` without TLS or
// login (envelope sender envelope@postello.test), and a script that runs Debian's msmtp with
// it. Returns the script's path, to be used as the sendmail program.
[[nodiscard]] QString writeMsmtpSendmail(const QString &dir, quint16 port);

// A shell script at `path` that saves its arguments (one a line) to path + ".args" and its
// standard input to path + ".stdin", sleeps `sleepSeconds`, then exits with `exitCode`
// (a negative code: killed by that signal).
void writeFakeSendmail(const QString &path, int exitCode, double sleepSeconds = 0);

// A local aiosmtpd with Debian's msmtp set up as sendmail to deliver to it, made once per test
// suite. markStart() notes what had arrived; newMails() and onlyNewMail() read what came since.
class MsmtpDelivery
{
public:
    MsmtpDelivery() : m_sendmail(writeMsmtpSendmail(m_dir.path(), m_server.port())) {}

    [[nodiscard]] const QString &sendmail() const { return m_sendmail; }
    void markStart() { m_before = m_server.messages().size(); }
    [[nodiscard]] qsizetype newMails() const { return m_server.messages().size() - m_before; }
    // The one mail that arrived since markStart(); throws unless exactly one came.
    [[nodiscard]] ReceivedMail onlyNewMail() const;

private:
    SmtpTestServer m_server;
    QTemporaryDir m_dir;
    QString m_sendmail;
    qsizetype m_before = 0;
};
