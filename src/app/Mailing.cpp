#include "app/Mailing.h"

#include "app/MailTextInputs.h"
#include "app/ProgramState.h"
#include "platform/system/PostelloError.h"
#include "platform/text/WholeNumber.h"
#include "recipients/AddressImport.h"
#include "window/MainFormDesign.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <array>
#include <exception>

namespace {

const QByteArray FormatLine = "Postello-Mailing: 1";

namespace Key {
const QString AddressFile = QStringLiteral("Adressen");
const QString Subject = QStringLiteral("Betreff");
const QString Attachment = QStringLiteral("Anhang");
const QString Form = QStringLiteral("Anrede");
const QString Title = QStringLiteral("Titel");
const QString Priority = QStringLiteral("Prioritaet");
const QString Receipt = QStringLiteral("Empfangsbestaetigung");
const QString First = QStringLiteral("Erster");
const QString Last = QStringLiteral("Letzter");
const QString Pause = QStringLiteral("Pause");
const QString State = QStringLiteral("Zustand");
} // namespace Key

constexpr std::array StateNames = {"Entwurf", "Versand", "geschlossen", "aufbewahrt"};

QString escaped(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return value;
}

QString unescaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        out += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next == QLatin1Char('r') ? QChar(QLatin1Char('\r')) : next;
    }
    return out;
}

QString yesNo(bool value) { return value ? QStringLiteral("ja") : QStringLiteral("nein"); }

int numberOr(const QString &text, int fallback) { return ParseWholeNumber(text).value_or(fallback); }

// The memo's paragraphs, none while it still holds the sample text it starts with.
QStringList memoParagraphs(const WindowOps &ui, const ProgramState &st)
{
    const QString whole = ui.memoText(Control::Memo1);
    if (whole.isEmpty() && ui.memoLineCount(Control::Memo1) == 0)
        return {};
    const QStringList paragraphs = whole.split(QStringLiteral("\r\n"));
    if (!st.MemoIsCleared && paragraphs == memoSampleText())
        return {};
    return paragraphs;
}

} // namespace

QByteArray formatMailing(const Mailing &m, std::optional<MailingState> state)
{
    const std::pair<QString, QString> fields[] = {
        {Key::AddressFile, m.addressFile},
        {Key::Subject, m.subject},
        {Key::Attachment, m.attachment},
        {Key::Form, QString::number(m.form)},
        {Key::Title, yesNo(m.title)},
        {Key::Priority, QString::number(m.priority)},
        {Key::Receipt, yesNo(m.receipt)},
        {Key::First, m.first},
        {Key::Last, m.last},
        {Key::Pause, m.pause},
    };
    QString text = QString::fromLatin1(FormatLine) + QLatin1Char('\n');
    for (const auto &[key, value] : fields)
        text += key + QStringLiteral(": ") + escaped(value) + QLatin1Char('\n');
    if (state)
        text += Key::State + QStringLiteral(": ") + QString::fromLatin1(StateNames[static_cast<std::size_t>(*state)])
                + QLatin1Char('\n');
    text += QLatin1Char('\n');
    for (const QString &paragraph : m.text)
        text += paragraph + QLatin1Char('\n');
    return text.toUtf8();
}

std::optional<MailingFile> parseMailing(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (lines.isEmpty() || lines.first().trimmed() != QString::fromLatin1(FormatLine))
        return std::nullopt;

    MailingFile file;
    Mailing &m = file.mailing;
    qsizetype i = 1;
    for (; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const qsizetype colon = lines[i].indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = lines[i].left(colon).trimmed();
        QString value = lines[i].mid(colon + 1);
        if (value.startsWith(QLatin1Char(' ')))
            value.remove(0, 1);
        value = unescaped(value);
        if (key == Key::AddressFile)
            m.addressFile = value;
        else if (key == Key::Subject)
            m.subject = value;
        else if (key == Key::Attachment)
            m.attachment = value;
        else if (key == Key::Form)
            m.form = numberOr(value, 0);
        else if (key == Key::Title)
            m.title = value == QStringLiteral("ja");
        else if (key == Key::Priority)
            m.priority = numberOr(value, 2);
        else if (key == Key::Receipt)
            m.receipt = value == QStringLiteral("ja");
        else if (key == Key::First)
            m.first = value;
        else if (key == Key::Last)
            m.last = value;
        else if (key == Key::Pause)
            m.pause = value;
        else if (key == Key::State) {
            for (std::size_t s = 0; s < StateNames.size(); ++s) {
                if (value == QString::fromLatin1(StateNames[s]))
                    file.state = static_cast<MailingState>(s);
            }
        }
    }
    // The text: every line after the empty one; the file's last line end closes the last paragraph.
    if (i + 1 < lines.size()) {
        m.text = lines.mid(i + 1);
        if (m.text.last().isEmpty())
            m.text.removeLast();
    }
    return file;
}

void writeMailingFile(const QString &path, const Mailing &mailing, Language language, std::optional<MailingState> state)
{
    const QByteArray bytes = formatMailing(mailing, state);
    // Unbuffered, so the byte count of the one write tells a full disk; the rename makes it whole or nothing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        throw PostelloError(ErrorType::FileOpen, textsFor(language).mailingCannotWrite.arg(QDir::toNativeSeparators(path), file.errorString()),
                            path);
}

MailingFile readMailingFile(const QString &path, Language language)
{
    const Texts &texts = textsFor(language);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PostelloError(ErrorType::FileOpen, &ErrorTexts::fileCannotOpen,
                            {QDir::toNativeSeparators(path), file.errorString()}, path);
    // A mailing is a few lines and a mail text; anything far larger is no mailing.
    constexpr qint64 MaxBytes = 16 * 1024 * 1024;
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw PostelloError(ErrorType::InOut, &ErrorTexts::fileCannotRead,
                            {QDir::toNativeSeparators(path), file.errorString()}, path);
    std::optional<MailingFile> parsed = bytes.size() > MaxBytes ? std::nullopt : parseMailing(bytes);
    if (!parsed)
        throw PostelloError(ErrorType::Convert, texts.mailingNotAMailing.arg(QDir::toNativeSeparators(path)), path);
    return *parsed;
}

Mailing mailingOfWindow(const WindowOps &ui, const ProgramState &st)
{
    Mailing m;
    m.addressFile = st.recipients.AddressFile.path;
    m.subject = ui.text(Control::edtSubject);
    m.attachment = ui.text(Control::FName);
    m.form = ui.chosenItem(Control::AnredeWahl);
    m.title = ui.isChecked(Control::chkTitel);
    m.priority = ui.chosenItem(Control::cboPriority);
    m.receipt = ui.isChecked(Control::chkReturnReceipt);
    m.first = ui.text(Control::VonEd);
    m.last = ui.text(Control::BisED);
    m.pause = ui.text(Control::Pause);
    m.text = memoParagraphs(ui, st);
    return m;
}

void ShowMailing(WindowOps &ui, ProgramState &st, const Mailing &m, const QString &firstNamesFile)
{
    // A list that can no longer be read costs the list, not the text and the options.
    std::exception_ptr importFailure;
    if (!m.addressFile.isEmpty()) {
        st.recipients.codes = SalutationCodes::of(st.language());
        try {
            ImportFile(ui, st.recipients, st.language(), firstNamesFile, m.addressFile);
        } catch (...) {
            importFailure = std::current_exception();
        }
    }
    ui.setText(Control::edtSubject, m.subject);
    if (!m.text.isEmpty()) {
        ui.memoClear(Control::Memo1);
        for (const QString &paragraph : m.text)
            ui.memoAppendLine(Control::Memo1, paragraph);
        // The text is the user's: the first click into the memo no longer clears it.
        st.MemoIsCleared = true;
    }
    ui.setText(Control::FName, m.attachment);
    // A changed form raises AnredeClick, which offers the title for the formal form.
    ui.setChosenItem(Control::AnredeWahl, m.form);
    ui.setChecked(Control::chkTitel, m.title);
    ui.setChosenItem(Control::cboPriority, m.priority);
    ui.setChecked(Control::chkReturnReceipt, m.receipt);
    // After the import, which sets the range to the whole list.
    if (!m.first.isEmpty())
        ui.setText(Control::VonEd, m.first);
    if (!m.last.isEmpty())
        ui.setText(Control::BisED, m.last);
    if (!m.pause.isEmpty())
        ui.setText(Control::Pause, m.pause);
    if (importFailure)
        std::rethrow_exception(importFailure);
}
