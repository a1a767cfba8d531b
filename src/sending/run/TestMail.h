#pragma once

#include "config/SmtpSettings.h"
#include "sending/transport/MailTransport.h"
#include "window/Language.h"

#include <QString>

class WindowOps;
struct MailDraft;
struct RecipientState;
struct RunFlags;

// How a test mail ended.
struct TestMailResult
{
    enum class End {
        Sent,      // the mail went to the sender's own address
        Refused,   // a check before sending refused it (a message box or the error list said why)
        Failed,    // the mailer did not take it: `reason`
    };
    End end = End::Refused;
    QString to;     // the sender's address
    QString reason; // the failure's sentence in the interface language
};

// Sends the mail of row `row` as a run would make it (the row's salutation and fields, the
// attachments, the reply address) to the sender's own address instead of the recipient,
// with the subject marked as a test ("[Test] ..."), through the transport of `mailer`. No copy goes to the Cc or Bcc addresses. The same checks as before a
// run (subject, sender, fields, attachments, size, copies) come first. Nothing is written
// to the send log, so the test counts for no resume. The window's controls of a run are
// locked while it lasts; the end is told in a message box.
TestMailResult SendTestMail(WindowOps &ui, Language language, RunFlags &flags, const RecipientState &recipients,
                            const MailDraft &draft, Mailer mailer, const MailTransports &transports, int row);
