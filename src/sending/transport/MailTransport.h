#pragma once

#include "config/SmtpSettings.h"
#include "window/Language.h"

#include <QString>

class EventPump;
class WindowOps;
struct MailDraft;
struct Recipient;

// Texts the transports put into `Sendlab` (the same in both interface languages).
namespace DispatchText {
inline constexpr const char *Connecting = "Verbinde mit Mail Server";
inline constexpr const char *Sending = "Mail wird gesendet ...";
inline constexpr const char *Sent = "Mail ist versandt.";
}

// Told when a mail leaves for good, so the send run can log the attempt first and the
// answer after.
class HandOverWatch
{
public:
    virtual ~HandOverWatch() = default;
    // Right before the point of no return. An error raised here keeps the mail from leaving.
    virtual void handingOver() = 0;
    // The mail was taken: the server's reply or the mail program's code.
    virtual void accepted(const QString &reply) = 0;
    // The user asked the run to stop: the mail under way is broken off at once.
    [[nodiscard]] virtual bool stopRequested() const { return false; }
};

// The `Sending` window's progress for one mail: the one place that sets its bar (and label),
// brings it to the front and draws it at once. It also carries the run's hand-over watch to
// the transport.
class SendProgress
{
public:
    explicit SendProgress(WindowOps &ui, HandOverWatch *watch = nullptr) : m_ui(ui), m_watch(watch) {}

    // Shows the window as it is (after its label or bar changed).
    void show();
    void show(int position);
    void show(const char *label, int position);
    // Waits while the window and its Stop button stay responsive; a click on Stop ends the
    // wait at once.
    void wait(quint32 milliseconds);
    // The user asked the run to stop (Stop, closing the window, a stop signal): a transport
    // breaks off the mail under way and raises EStopped.
    [[nodiscard]] bool stopRequested() const;

    [[nodiscard]] EventPump &pump();

    // A transport calls handingOver() right before the mail can no longer be called back
    // (before the SMTP end of data, before the mail program is called) and lets an error
    // it raises end the mail; then accepted() once the mail was taken.
    void handingOver();
    void accepted(const QString &reply);

private:
    WindowOps &m_ui;
    HandOverWatch *m_watch;
};

// One mail of a run: the recipient's row, the run's draft, the row's salutation line
// (without its line break; empty when no form is chosen) and the interface language that
// the transport's messages speak.
struct MailJob
{
    const Recipient &recipient;
    const MailDraft &draft;
    QString salutation;
    Language language = Language::German;
    // Where a transport that writes the mail itself puts its bytes as they went out, for the
    // copy in "Sent" (null: nowhere). The system's mail program leaves it as it is.
    QByteArray *sentBytes = nullptr;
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
    // True for a transport that serves a relay fast: the run's fixed waits after each mail
    // give way to the sending limits alone.
    [[nodiscard]] virtual bool servesRelay() const { return false; }
    // The run has ended: a connection kept for the next mail is closed.
    virtual void runEnded() {}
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
