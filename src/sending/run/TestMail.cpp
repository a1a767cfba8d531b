#include "sending/run/TestMail.h"

#include "sending/compose/MailPreview.h"

#include "recipients/RecipientState.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailMerge.h"
#include "sending/compose/Salutation.h"
#include "sending/run/RunFlags.h"
#include "sending/run/SendChecks.h"
#include "sending/run/SendRun.h"
#include "sending/run/SendRunView.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

TestMailResult SendTestMail(WindowOps &ui, Language language, RunFlags &flags, const RecipientState &recipients,
                            const MailDraft &draft, Mailer mailer, const MailTransports &transports, int row)
{
    const Texts &texts = textsFor(language);
    TestMailResult result;
    if (row < 1 || row > recipients.list.size()) {
        ui.messageBox(texts.compose.testMailBeyond.arg(QString::number(row), QString::number(recipients.list.size())));
        return result;
    }
    flags.StopRequested = false;
    RunLock lock(ui, flags);
    ui.memoClear(Control::FehlForm_Memo1);

    if (draft.subject.isEmpty()) {
        ui.messageBox(texts.noSubject);
        return result;
    }
    if (const QString problem = SenderAddressProblem(draft.senderAddress, language); !problem.isEmpty()) {
        ui.messageBox(problem);
        return result;
    }
    std::variant<MailMerge, RunRefusal> checked = checkBeforeFirstMail(draft, language, recipients, row, row);
    if (const auto *refusal = std::get_if<RunRefusal>(&checked)) {
        ShowRunRefusal(ui, *refusal);
        return result;
    }
    const MailMerge &merge = std::get<MailMerge>(checked);

    const Recipient recipient = recipients.list[row];
    result.to = draft.senderAddress.trimmed();
    try {
        const QString salutation = BuildSalutation(recipient, draft, language, recipients.codes, true);
        MailDraft personal = personalise(merge, draft, recipient, salutation, language).sendable();
        // The reply address shows as it will; the copies' addresses get nothing.
        personal.copies.cc.clear();
        personal.copies.bcc.clear();
        personal.subject = texts.compose.testMailSubject.arg(personal.subject);
        // The sender stands in for the recipient, under the sender's own name.
        Recipient self = recipient;
        self.email = result.to;
        self.firstName = SenderDisplayName(draft);
        self.lastName.clear();
        SendProgress progress(ui);
        progress.show(SendRunText::Connecting, 0);
        // One mail: a connection kept for a next one is closed at once.
        struct EndRun
        {
            MailTransport &transport;
            ~EndRun() { transport.runEnded(); }
        } endRun{transports[mailer]};
        transports[mailer].send(MailJob{self, personal, salutation, language},
                                                                  progress);
    } catch (const std::exception &e) {
        result.end = TestMailResult::End::Failed;
        result.reason = ErrorSentence(e, language);
        ui.messageBox(texts.compose.testMailFailed.arg(QString::number(row), result.reason));
        return result;
    }
    result.end = TestMailResult::End::Sent;
    ui.messageBox(texts.compose.testMailSent.arg(QString::number(row), result.to));
    return result;
}
