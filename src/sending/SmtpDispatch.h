#pragma once

#include <functional>

class WindowOps;
class MailMessage;
struct ProgramState;

// Texts the dispatchers put into `Sendlab` (the same in both interface languages).
namespace DispatchText {
inline constexpr const char *Sending = "Mail wird gesendet ...";
inline constexpr const char *Sent = "Mail ist versandt.";
}

// Composes the mail for one grid row (salutation, memo lines, attachment, sender, recipients
// from `edtTo`, priority, receipt, subject) and sends it with the saved settings: a plain
// session on port 25, TSSLEmail on any other port. Progress goes to `Sending`. A failure
// writes one line "Type: message" to standard output (when there is one) and is raised again
// for the send run.
void SendViaSmtp(WindowOps &ui, ProgramState &st, int row);

// One plain SMTP session with the library's defaults; raises on failure.
void SendPlainSmtp(WindowOps &ui, const ProgramState &st, const MailMessage &message);

// One session through TSSLEmail with the saved server, port, user and password.
void SendSecureSmtp(WindowOps &ui, const ProgramState &st, const MailMessage &message);

// When set, SendViaSmtp hands each composed message here instead of sending it (a dry run:
// everything up to the session happens as in a real run). Pass an empty function to end it.
using SmtpDryRun = std::function<void(int row, const MailMessage &message)>;
void setSmtpDryRun(SmtpDryRun dryRun);
