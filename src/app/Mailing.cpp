#include "app/Mailing.h"

#include "app/MailTextInputs.h"
#include "app/ProgramState.h"
#include "recipients/AddressImport.h"
#include "recipients/ColumnChoices.h"
#include "window/MainFormDesign.h"

#include <exception>

Mailing mailingAsDesigned()
{
    Mailing m = Mailing::made();
    m.form = qMax(0, designOf(Control::AnredeWahl).chosen);
    m.title = designOf(Control::chkTitel).checked;
    m.priority = qMax(0, designOf(Control::cboPriority).chosen);
    m.receipt = designOf(Control::chkReturnReceipt).checked;
    m.keepGoing = designOf(Control::chkKeepGoing).checked;
    m.pause = designOf(Control::Pause).text;
    m.text = memoSampleText();
    return m;
}

void FollowMemo(const WindowOps &ui, ProgramState &st)
{
    Mailing &m = st.mailing;
    const QString whole = ui.memoText(Control::Memo1);
    QStringList paragraphs;
    if (!whole.isEmpty() || ui.memoLineCount(Control::Memo1) > 0)
        paragraphs = whole.split(QStringLiteral("\r\n"));
    m.text = paragraphs;
    if (m.formatted && FormattedPlainLines(ReadFormatted(*m.formatted), {}) != paragraphs)
        m.formatted.reset();
}

bool FollowMailingEdit(const WindowOps &ui, ProgramState &st, Control control)
{
    const Mailing before = st.mailing;
    Mailing &m = st.mailing;
    switch (control) {
    case Control::edtSubject: m.subject = ui.text(control); break;
    case Control::FName:
        if (m.attachments.isEmpty())
            m.attachments.append(QString());
        m.attachments[0] = ui.text(control);
        if (m.attachments.size() == 1 && m.attachments[0].isEmpty())
            m.attachments.clear();
        break;
    case Control::AnredeWahl: m.form = ui.chosenItem(control); break;
    case Control::chkTitel: m.title = ui.isChecked(control); break;
    case Control::cboPriority: m.priority = ui.chosenItem(control); break;
    case Control::chkReturnReceipt: m.receipt = ui.isChecked(control); break;
    case Control::chkKeepGoing: m.keepGoing = ui.isChecked(control); break;
    case Control::VonEd: m.first = ui.text(control); break;
    case Control::BisED: m.last = ui.text(control); break;
    case Control::Pause: m.pause = ui.text(control); break;
    case Control::Memo1: FollowMemo(ui, st); break;
    default: return false;
    }
    return st.mailing != before;
}

void ShowMailing(WindowOps &ui, ProgramState &st, const Mailing &mailing, const QString &firstNamesFile,
                 const ColumnCheck &askColumns)
{
    // A list that can no longer be read costs the list, not the text and the options.
    std::exception_ptr importFailure;
    if (!mailing.addressFile.isEmpty()) {
        st.recipients.codes = SalutationCodes::of(st.language());
        try {
            const ColumnCheck columns = [&](ColumnMap &map, const std::vector<QStringList> &rows, const QString &path) {
                const ColumnMap asFound = map;
                if (!mailing.columns.isEmpty()
                    && TakeColumnChoices(map, mailing.columns, path, st.language(), [](const QString &) {}))
                    return true;
                map = asFound;
                return askColumns ? askColumns(map, rows, path) : true;
            };
            ImportFile(ui, st.recipients, st.language(), firstNamesFile, mailing.addressFile, columns, mailing.sheet);
        } catch (...) {
            importFailure = std::current_exception();
        }
    }
    st.mailing = mailing;
    const Mailing &m = st.mailing;
    ui.setText(Control::edtSubject, m.subject);
    // A mailing whose text is still the sample keeps the memo as it starts: the first click
    // clears it. Any other text is the person's, which the first click leaves.
    if (m.text != memoSampleText() || m.formatted) {
        ui.memoClear(Control::Memo1);
        for (const QString &paragraph : m.text)
            ui.memoAppendLine(Control::Memo1, paragraph);
        st.MemoIsCleared = true;
    }
    ShowAttachments(ui, st);
    // A changed form raises AnredeClick, which offers the title for the formal form.
    ui.setChosenItem(Control::AnredeWahl, m.form);
    ui.setChecked(Control::chkTitel, m.title);
    ui.setChosenItem(Control::cboPriority, m.priority);
    ui.setChecked(Control::chkReturnReceipt, m.receipt);
    ui.setChecked(Control::chkKeepGoing, m.keepGoing);
    // After the import, which sets the range to the whole list: a range the mailing leaves
    // open is the one the import set.
    if (m.first.isEmpty() && st.recipients.RecipientCount > 0)
        st.mailing.first = QStringLiteral("1");
    if (m.last.isEmpty() && st.recipients.RecipientCount > 0)
        st.mailing.last = QString::number(st.recipients.RecipientCount);
    ui.setText(Control::VonEd, m.first);
    ui.setText(Control::BisED, m.last);
    ui.setText(Control::Pause, m.pause);
    if (importFailure)
        std::rethrow_exception(importFailure);
}
