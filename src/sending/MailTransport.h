#pragma once

#include "config/SmtpSettings.h"

#include <QString>

class EventPump;
class WindowOps;
struct MailDraft;
struct Recipient;

// Texts the transports put into `Sendlab` (the same in both interface languages).
namespace DispatchText {
inline constexpr const char *Sending = "Mail wird gesendet ...";
inline constexpr const char *Sent = "Mail ist versandt.";
}

// The `Sending` window's progress for one mail: the one place that sets its bar (and label),
// brings it to the front and draws it at once.
class SendProgress
{
public:
    explicit SendProgress(WindowOps &ui) : m_ui(ui) {}

    // Shows the window as it is (after its label or bar changed).
    void show();
    void show(int position);
    void show(const char *label, int position);
    // Waits while the window and its Stop button stay responsive.
    void wait(quint32 milliseconds);

    [[nodiscard]] EventPump &pump();

private:
    WindowOps &m_ui;
};

// One mail of a run: the recipient's row, the run's draft and the row's salutation line
// (without its line break; empty when no form is chosen).
struct MailJob
{
    const Recipient &recipient;
    const MailDraft &draft;
    QString salutation;
};

// A way for a mail to leave the program: the own SMTP client, the system's mail program, or
// the dry run's writer of .eml files. The program makes its transports at start-up and hands
// them to the send run.
class MailTransport
{
public:
    virtual ~MailTransport() = default;
    // Sends one mail and shows its progress. Raises an error (a PostelloError, with the
    // server's reply or the mail program's code) when the mail did not go out.
    virtual void send(const MailJob &job, SendProgress &progress) = 0;
};

// The transport for each choice of the mailer.
struct MailTransports
{
    MailTransport *systemMail = nullptr;
    MailTransport *smtp = nullptr;

    [[nodiscard]] MailTransport &operator[](Mailer mailer) const
    {
        return *(mailer == Mailer::Smtp ? smtp : systemMail);
    }
};
