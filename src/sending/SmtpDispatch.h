#pragma once

#include "sending/MailTransport.h"

#include <QString>

class MailMessage;
struct SmtpSettings;

// A transport that composes a MIME mail (the salutation line and the memo's lines, the
// attachment, sender, recipient, priority, read receipt and subject) and hands it on.
// Progress: "Mail wird gesendet ..." at 35, a pause of 500 ms, the delivery, then
// "Mail ist versandt." at 100 and another 500 ms. A failure writes one line
// "Type: message" to standard output (when there is one) and is raised again.
class MimeTransport : public MailTransport
{
public:
    void send(const MailJob &job, SendProgress &progress) final;

protected:
    virtual void deliver(const MailJob &job, const MailMessage &message, SendProgress &progress) = 0;
};

// The composed mail of one job, as the program's own client sends it.
[[nodiscard]] MailMessage composeMessage(const MailJob &job);

// The program's own SMTP client with the saved settings (read at each mail, so a saved
// change applies to the next run): a plain session on port 25, TSSLEmail on any other.
class SmtpTransport final : public MimeTransport
{
public:
    explicit SmtpTransport(const SmtpSettings &settings) : m_settings(settings) {}

protected:
    void deliver(const MailJob &job, const MailMessage &message, SendProgress &progress) override;

private:
    const SmtpSettings &m_settings;
};

// The dry run: every mail is written, as the client would send it after DATA, to
// <folder>/<row, five digits>.eml instead of going out.
class EmlFileTransport final : public MimeTransport
{
public:
    explicit EmlFileTransport(QString folder) : m_folder(std::move(folder)) {}

protected:
    void deliver(const MailJob &job, const MailMessage &message, SendProgress &progress) override;

private:
    QString m_folder;
};

// One plain SMTP session with the library's defaults; raises on failure.
void SendPlainSmtp(SendProgress &progress, const SmtpSettings &settings, const MailMessage &message);

// One session through TSSLEmail with the saved server, port, user and password.
void SendSecureSmtp(SendProgress &progress, const SmtpSettings &settings, const MailMessage &message);
