#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real SMTP server for the tests (aiosmtpd on 127.0.0.1, a free port) that saves each
// mail it accepts, plus msmtp set up as the system's sendmail to deliver to it.
class MailSink
{
public:
    MailSink();     // starts the server; throws std::runtime_error when it cannot
    ~MailSink();    // stops it

    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] int mailCount() const;
    // The n-th accepted mail (1 and up), parsed by Python's email package: from, to, receipt
    // (lists of {name, address}), subject, text, text_charset, content_type, attachments
    // ({filename, content in base64}), header_names, defects.
    [[nodiscard]] QJsonObject parsedMail(int n) const;
    // The n-th mail as received.
    [[nodiscard]] QByteArray rawMail(int n) const;
    // Envelope of the n-th mail: mail_from, rcpt_tos.
    [[nodiscard]] QJsonObject envelope(int n) const;
    // A sendmail program: msmtp with its own configuration, delivering to this server.
    [[nodiscard]] QString sendmailPath() const { return m_sendmail; }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    quint16 m_port = 0;
    QString m_sendmail;
};

// A shell script at `path` that stands in for sendmail: saves its arguments (one a line) to
// path + ".args" and its standard input to path + ".stdin", sleeps `sleepSeconds`, then
// exits with `exitCode` (a negative code: killed by that signal).
void writeFakeSendmail(const QString &path, int exitCode, double sleepSeconds = 0);
