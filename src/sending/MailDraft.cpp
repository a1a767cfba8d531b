#include "sending/MailDraft.h"

#include "window/WindowOps.h"

MailDraft readMailDraft(const WindowOps &ui)
{
    MailDraft d;
    d.subject = ui.text(Control::edtSubject);
    d.text = ui.memoText(Control::Memo1);
    // The lines as typed or loaded: a paragraph that the memo wraps on the screen stays one
    // line of the mail. A memo of one empty line has an empty text too.
    if (!d.text.isEmpty() || ui.memoLineCount(Control::Memo1) > 0)
        d.textLines = d.text.split(QStringLiteral("\r\n"));
    d.attachment = ui.text(Control::FName);
    d.priority = ui.chosenItem(Control::cboPriority);
    d.receipt = ui.isChecked(Control::chkReturnReceipt);
    d.form = ui.chosenItem(Control::AnredeWahl);
    d.useTitle = ui.isChecked(Control::chkTitel);
    d.senderName = ui.text(Control::SenderName);
    d.senderAddress = ui.text(Control::SenderAdr);
    return d;
}
