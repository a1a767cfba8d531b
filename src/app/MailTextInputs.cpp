#include "app/MailTextInputs.h"

#include "app/ProgramState.h"
#include "platform/text/LineReader.h"
#include "sending/compose/FormattedText.h"
#include "window/WindowOps.h"

#include <QFileInfo>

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

std::optional<FormattedSource::Kind> formattedKindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("md") || suffix == QLatin1String("markdown"))
        return FormattedSource::Kind::Markdown;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return FormattedSource::Kind::Html;
    return std::nullopt;
}

MailTextFile ReadMailTextFile(const QString &path)
{
    MailTextFile file;
    if (const std::optional<FormattedSource::Kind> kind = formattedKindOf(path)) {
        // Bounded, and read once: a text too large or too complex is refused here.
        file.formatted = LoadFormattedSource(path, *kind);
        file.lines = FormattedPlainLines(ReadFormatted(*file.formatted), {});
        return file;
    }
    LineReader reader(path, LineReader::Options{.ctrlZEndsFile = true});
    QString line;
    while (reader.readLine(line))
        file.lines.append(line);
    return file;
}

namespace {

// Makes `source` the mailing's formatted text, the memo showing `plain`, its plain form.
void showFormatted(WindowOps &ui, ProgramState &st, const FormattedSource &source, const QStringList &plain)
{
    ui.memoClear(Control::Memo1);
    st.MemoIsCleared = true;
    st.mail.formatted = source;
    for (const QString &line : plain)
        ui.memoAppendLine(Control::Memo1, line);
}

} // namespace

void LoadMailText(WindowOps &ui, ProgramState &st, const QString &path)
{
    // The old text goes before the file is touched: a file that cannot be read leaves an
    // empty memo rather than a mix of old and new text.
    ui.memoClear(Control::Memo1);
    st.MemoIsCleared = true;
    st.mail.formatted.reset();

    const std::optional<FormattedSource::Kind> kind = formattedKindOf(path);
    if (!kind) {
        // Line by line, so that the memo keeps what came before a read error.
        LineReader reader(path, LineReader::Options{.ctrlZEndsFile = true});
        QString line;
        while (reader.readLine(line))
            ui.memoAppendLine(Control::Memo1, line);
        return;
    }
    // The file's plain form, made once as it was read.
    const MailTextFile file = ReadMailTextFile(path);
    showFormatted(ui, st, *file.formatted, file.lines);
}

void ShowFormattedText(WindowOps &ui, ProgramState &st, const FormattedSource &source)
{
    showFormatted(ui, st, source, FormattedPlainLines(ReadFormatted(source), {}));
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

MailingChoice currentMailingChoice(const WindowOps &ui, const ProgramState &st)
{
    MailingChoice choice;
    const QString first = ui.text(Control::FName);
    if (!first.isEmpty())
        choice.attachments.append(first);
    choice.attachments += st.mail.attachments;
    choice.cc = st.mail.cc;
    choice.bcc = st.mail.bcc;
    choice.replyTo = st.mail.replyTo;
    choice.sizeLimit = st.mail.sizeLimit;
    return choice;
}

void applyMailingChoice(WindowOps &ui, ProgramState &st, const MailingChoice &choice)
{
    QStringList paths;
    for (const QString &path : choice.attachments) {
        if (!path.trimmed().isEmpty())
            paths.append(path);
    }
    ui.setText(Control::FName, paths.value(0));
    st.mail.attachments = paths.mid(1);
    st.mail.cc = choice.cc.trimmed();
    st.mail.bcc = choice.bcc.trimmed();
    st.mail.replyTo = choice.replyTo.trimmed();
    st.mail.sizeLimit = choice.sizeLimit;
}
