#include "sending/MailDraft.h"

#include "window/WindowOps.h"

MailDraft readMailDraft(const WindowOps &ui)
{
    MailDraft d;
    d.subject = ui.text(Control::edtSubject);
    const int lines = ui.memoLineCount(Control::Memo1);
    d.textLines.reserve(lines);
    for (int i = 0; i < lines; ++i)
        d.textLines.append(ui.memoLine(Control::Memo1, i));
    d.text = ui.memoText(Control::Memo1);
    d.attachment = ui.text(Control::FName);
    d.priority = ui.chosenItem(Control::cboPriority);
    d.receipt = ui.isChecked(Control::chkReturnReceipt);
    d.form = ui.chosenItem(Control::AnredeWahl);
    d.useTitle = ui.isChecked(Control::chkTitel);
    d.senderName = ui.text(Control::SenderName);
    d.senderAddress = ui.text(Control::SenderAdr);
    return d;
}
