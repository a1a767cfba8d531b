#include "app/MailTextInputs.h"

#include "app/ProgramState.h"
#include "platform/text/LineReader.h"
#include "window/WindowOps.h"

void MemoEinKlick(WindowOps &ui, ProgramState &st)
{
    if (!st.MemoIsCleared)
        ui.memoClear(Control::Memo1);
    st.MemoIsCleared = true;
}

void MemoDoppelKlick(WindowOps &ui, ProgramState &st)
{
    if (const std::optional<QString> path = ui.runOpenDialog(Dialog::OpenDialog3))
        LoadMailText(ui, st, *path);
}

void LoadMailText(WindowOps &ui, ProgramState &st, const QString &path)
{
    // The old text goes before the file is touched: a file that cannot be read leaves an
    // empty memo rather than a mix of old and new text.
    ui.memoClear(Control::Memo1);
    st.MemoIsCleared = true;

    LineReader reader(path, LineReader::Options{.ctrlZEndsFile = true});
    QString line;
    while (reader.readLine(line))
        ui.memoAppendLine(Control::Memo1, line);
}

void AnhangSelektieren(WindowOps &ui, ProgramState & /*st*/)
{
    if (const std::optional<QString> path = ui.runOpenDialog(Dialog::OpenDialog2))
        ui.setText(Control::FName, *path);
}

void AnredeClick(WindowOps &ui, ProgramState & /*st*/)
{
    // Only the formal German form can carry a title.
    ui.setEnabled(Control::chkTitel, ui.chosenItem(Control::AnredeWahl) == 1);
}
