#include "app/MailTextInputs.h"

#include "app/ProgramState.h"
#include "platform/text/LineReader.h"
#include "sending/compose/FormattedText.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QFileInfo>
#include <QRegularExpression>

void MemoEinKlick(WindowOps &ui, ProgramState &st)
{
    if (!st.MemoIsCleared) {
        ui.memoClear(Control::Memo1);
        st.mailing.text.clear();
        st.mailing.formatted.reset();
    }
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
    st.mailing.formatted = source;
    st.mailing.text = plain;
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
    st.mailing.formatted.reset();
    st.mailing.text.clear();

    const std::optional<FormattedSource::Kind> kind = formattedKindOf(path);
    if (!kind) {
        // Line by line, so that the memo keeps what came before a read error.
        LineReader reader(path, LineReader::Options{.ctrlZEndsFile = true});
        QString line;
        while (reader.readLine(line)) {
            ui.memoAppendLine(Control::Memo1, line);
            st.mailing.text.append(line);
        }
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

void AnhangSelektieren(WindowOps &ui, ProgramState &st)
{
    if (const std::optional<QString> path = ui.runOpenDialog(Dialog::OpenDialog2)) {
        ui.setText(Control::FName, *path);
        if (st.mailing.attachments.isEmpty())
            st.mailing.attachments.append(*path);
        else
            st.mailing.attachments[0] = *path;
    }
}

void AnredeClick(WindowOps &ui, ProgramState & /*st*/)
{
    // Only the formal German form can carry a title.
    ui.setEnabled(Control::chkTitel, ui.chosenItem(Control::AnredeWahl) == 1);
}

namespace {

// How many addresses a copy field names ("a@b.de, {{Kopie}}" names two).
int addressCount(const QString &field)
{
    int count = 0;
    for (const QString &part : field.split(QRegularExpression(QStringLiteral("[,;]"))))
        count += part.trimmed().isEmpty() ? 0 : 1;
    return count;
}

} // namespace

QString attachmentSummary(const Mailing &m, Language language)
{
    const ComposeTexts &texts = textsFor(language).compose;
    QString summary = m.attachments.value(0);
    if (m.attachments.size() > 1)
        summary += texts.attachmentsMore.arg(QString::number(m.attachments.size() - 1));
    QStringList copies;
    const std::pair<int, const QString *> fields[] = {{0, &m.cc}, {1, &m.bcc}};
    for (const auto &[kind, field] : fields) {
        if (const int n = addressCount(*field))
            copies.append(texts.copyKinds[kind].str() + QLatin1Char(' ') + QString::number(n));
    }
    if (!copies.isEmpty())
        summary += texts.copiesSummary.arg(copies.join(QStringLiteral(", ")));
    return summary;
}

void ShowAttachments(WindowOps &ui, const ProgramState &st)
{
    ui.setText(Control::FName, attachmentSummary(st.mailing, st.language()));
}

void applyMailingChoice(WindowOps &ui, ProgramState &st, const Mailing &choice)
{
    QStringList paths;
    for (const QString &path : choice.attachments) {
        if (!path.trimmed().isEmpty())
            paths.append(path);
    }
    st.mailing.attachments = paths;
    st.mailing.cc = choice.cc.trimmed();
    st.mailing.bcc = choice.bcc.trimmed();
    st.mailing.replyTo = choice.replyTo.trimmed();
    st.mailing.sizeLimit = choice.sizeLimit;
    ShowAttachments(ui, st);
}
