/*
 * Turns a mailing into the text of its file and back, and reads and writes that file on disk.
 * formatMailing puts down the format line, the escaped fields, an empty line and the text;
 * parseMailing goes the same way back, handing the field lines to a FieldReader that fills the
 * mailing in place. The parser returns faults as values, which readMailingFile raises as
 * PostelloError. readMailingFile also derives the plain lines of a formatted text and gives a
 * mailing without an id a new one; parseMailing alone does neither. Neither of them calls
 * confineToFolderOf, so a caller that needs it must do so after reading.
 */
#include "sending/compose/MailingFile.h"

#include "platform/system/PostelloError.h"
#include "platform/text/WholeNumber.h"
#include "sending/compose/Salutation.h"
#include "window/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <array>

namespace {

// Plain ASCII, so its size in bytes is also the number of characters parseMailing skips to reach
// the version.
const QByteArray FormatPrefix = "Postello-Mailing:";

namespace Key {
const QString Id = QStringLiteral("Kennung");
const QString AddressFile = QStringLiteral("Adressen");
const QString Sheet = QStringLiteral("Tabelle");
const QString Column = QStringLiteral("Spalte");
const QString Subject = QStringLiteral("Betreff");
const QString Attachment = QStringLiteral("Anhang");
const QString Form = QStringLiteral("Anrede");
const QString Title = QStringLiteral("Titel");
const QString Priority = QStringLiteral("Prioritaet");
const QString Receipt = QStringLiteral("Empfangsbestaetigung");
const QString First = QStringLiteral("Erster");
const QString Last = QStringLiteral("Letzter");
const QString Pause = QStringLiteral("Pause");
const QString Cc = QStringLiteral("Kopie");
const QString Bcc = QStringLiteral("Blindkopie");
const QString ReplyTo = QStringLiteral("Antwort-an");
const QString SizeLimit = QStringLiteral("Groessengrenze");
const QString KeepGoing = QStringLiteral("Weitermachen");
const QString Unsubscribe = QStringLiteral("Abmeldung");
const QString Mailer = QStringLiteral("Versandweg");
const QString Start = QStringLiteral("Beginn");
const QString Hours = QStringLiteral("Versandzeiten");
const QString GoOn = QStringLiteral("Fortsetzen");
const QString Format = QStringLiteral("Format");
const QString TextFolder = QStringLiteral("Textordner");
const QString Picture = QStringLiteral("Bild");
const QString TextLines = QStringLiteral("Textzeilen");
const QString State = QStringLiteral("Zustand");
} // namespace Key

// Indexed by the value of MailingState, both on writing and on reading: a new state needs its name
// at the same position here.
constexpr std::array StateNames = {"Entwurf", "Versand", "geschlossen", "aufbewahrt"};
// An exclusive upper bound: the forms a file may name run from 0 to one less than this.
constexpr int FormCount = SalutationForm::Count; // the forms of address
constexpr int PriorityCount = 5; // highest .. lowest

// The backslash has to go first. Done last, it would double the backslashes just put in for CR and
// LF, and the value would read back with a literal \n instead of a line break.
QString escaped(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return value;
}

// Undoes escaped() in one pass from left to right. Separate replacements would misread a path:
// C:\\new in the file is an escaped backslash followed by "new" and must give C:\new, not a line
// break. A backslash before any other character gives that character, and a single one at the very
// end stays.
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

// These are the two words the reader's flag check accepts; a change here must be made there too.
QString yesNo(bool value) { return value ? QStringLiteral("ja") : QStringLiteral("nein"); }

QString kindName(FormattedSource::Kind kind)
{
    return kind == FormattedSource::Kind::Markdown ? QStringLiteral("markdown") : QStringLiteral("html");
}

// The lines of the mail text as the file holds them.
QStringList textLinesOf(const Mailing &m)
{
    // Splitting keeps empty parts, so an empty source still counts as one line, while an empty
    // plain text counts as none.
    if (m.formatted)
        return m.formatted->text.split(QLatin1Char('\n'));
    return m.text;
}

// Reads one "Key: value" line into the mailing; a fault when the value is out of range.
class FieldReader
{
public:
    FieldReader(MailingFile &file, int version) : m_file(file), m_version(version) {}

    // Returns nothing when the line was taken. A key that comes again replaces the earlier value,
    // except for columns, attachments, pictures and unknown keys, which collect in file order. On
    // a fault the earlier fields are already set in the mailing; parseMailing then drops the whole
    // of it.
    std::optional<MailingFileFault> read(const QString &key, const QString &value, int line)
    {
        Mailing &m = m_file.mailing;
        const auto bad = [&] { return MailingFileFault{MailingFileFault::Kind::BadValue, line, key, value}; };
        // Takes 0 up to count - 1 and leaves the target alone otherwise. With PriorityCount 5, "4"
        // is accepted and "5" is a bad value.
        const auto number = [&](int count, int &into) -> bool {
            const std::optional<int> n = ParseWholeNumber(value);
            if (!n || *n < 0 || *n >= count)
                return false;
            into = *n;
            return true;
        };
        // Only the exact words count. Anything else is a fault rather than "no", so a mistyped
        // setting is reported instead of silently switched off.
        const auto flag = [&](bool &into) -> bool {
            if (value != QStringLiteral("ja") && value != QStringLiteral("nein"))
                return false;
            into = value == QStringLiteral("ja");
            return true;
        };
        if (key == Key::Id)
            m.id = value;
        else if (key == Key::AddressFile)
            m.addressFile = value;
        else if (key == Key::Sheet)
            m.sheet = value;
        else if (key == Key::Column)
            m.columns.append(value);
        else if (key == Key::Subject)
            m.subject = value;
        else if (key == Key::Attachment) {
            // The first format had one attachment, empty for none.
            if (!value.isEmpty() || m_version >= 2)
                m.attachments.append(value);
        } else if (key == Key::Form) {
            if (!number(FormCount, m.form))
                return bad();
        } else if (key == Key::Title) {
            if (!flag(m.title))
                return bad();
        } else if (key == Key::Priority) {
            if (!number(PriorityCount, m.priority))
                return bad();
        } else if (key == Key::Receipt) {
            if (!flag(m.receipt))
                return bad();
        } else if (key == Key::First)
            m.first = value;
        else if (key == Key::Last)
            m.last = value;
        else if (key == Key::Pause)
            m.pause = value;
        else if (key == Key::Cc)
            m.cc = value;
        else if (key == Key::Bcc)
            m.bcc = value;
        else if (key == Key::ReplyTo)
            m.replyTo = value;
        else if (key == Key::SizeLimit) {
            bool ok = false;
            const qint64 limit = value.toLongLong(&ok);
            if (!ok || limit < 0)
                return bad();
            m.sizeLimit = limit;
        } else if (key == Key::KeepGoing) {
            if (!flag(m.keepGoing))
                return bad();
        } else if (key == Key::Unsubscribe)
            m.unsubscribe = value;
        else if (key == Key::Mailer) {
            if (value == QStringLiteral("smtp"))
                m.mailer = Mailer::Smtp;
            else if (value == QStringLiteral("system"))
                m.mailer = Mailer::SystemMail;
            else
                return bad();
        } else if (key == Key::Start) {
            // The field is set before it is checked, which does no harm because a fault ends the
            // parse and the mailing is not returned. The hours below work the same way.
            m.schedule.start = parseStart(value);
            if (!m.schedule.start.isValid())
                return bad();
        } else if (key == Key::Hours) {
            m.schedule.hours = SendingHours::parse(value);
            if (!m.schedule.hours)
                return bad();
        } else if (key == Key::GoOn) {
            if (!flag(m.schedule.goOn))
                return bad();
        } else if (key == Key::Format) {
            if (value == QStringLiteral("markdown"))
                m_kind = FormattedSource::Kind::Markdown;
            else if (value == QStringLiteral("html"))
                m_kind = FormattedSource::Kind::Html;
            else
                return bad();
        } else if (key == Key::TextFolder)
            m_folder = value;
        else if (key == Key::Picture)
            m_pictures.append(value);
        else if (key == Key::TextLines) {
            const std::optional<int> n = ParseWholeNumber(value);
            if (!n || *n < 0)
                return bad();
            m_textLines = *n;
        } else if (key == Key::State) {
            bool known = false;
            for (std::size_t s = 0; s < StateNames.size(); ++s) {
                if (value == QString::fromLatin1(StateNames[s])) {
                    m_file.state = static_cast<MailingState>(s);
                    known = true;
                }
            }
            if (!known)
                return bad();
        } else {
            // The value arrives unescaped and formatMailing escapes it again, so it survives a
            // rewrite unchanged.
            m.otherKeys.append({key, value});
        }
        return std::nullopt;
    }

    [[nodiscard]] std::optional<FormattedSource::Kind> kind() const { return m_kind; }
    [[nodiscard]] const QString &folder() const { return m_folder; }
    [[nodiscard]] const QStringList &pictures() const { return m_pictures; }
    [[nodiscard]] std::optional<int> textLines() const { return m_textLines; }

private:
    MailingFile &m_file;
    // Decides whether an empty attachment counts. From version 2 on it is kept, so that the
    // entries after it keep their positions; extras() relies on the first position.
    int m_version;
    // Empty until a format line was read; parseMailing takes this as the sign of a plain text, and
    // folder and pictures then go unused.
    std::optional<FormattedSource::Kind> m_kind;
    QString m_folder;
    QStringList m_pictures;
    // Unset and 0 differ: 0 is a valid count for a mail without text, unset means the file gave
    // none.
    std::optional<int> m_textLines;
};

} // namespace

// The id is a random UUID, so two mailings made this way can be told apart without a shared
// counter.
Mailing Mailing::made()
{
    Mailing m;
    m.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return m;
}

MailExtras Mailing::extras() const
{
    MailExtras e;
    // Starts at 1 because the first attachment is not a further one. Blank entries are left out
    // here but stay in the mailing itself.
    for (qsizetype i = 1; i < attachments.size(); ++i) {
        if (!attachments[i].trimmed().isEmpty())
            e.attachments.append(attachments[i]);
    }
    e.cc = cc;
    e.bcc = bcc;
    e.replyTo = replyTo;
    e.sizeLimit = sizeLimit;
    e.formatted = formatted;
    return e;
}

// With a formatted text on both sides the plain lines are not compared, since they are only
// derived from the source. Title, form of address, copies and priority are not compared either, so
// changing them still counts as the same mail.
bool Mailing::sameMailAs(const Mailing &other) const
{
    return subject == other.subject && formatted == other.formatted && (formatted || text == other.text)
           && attachments == other.attachments;
}

// The order of the fields does not matter to the parser, but all of them must stand before the
// empty line, since everything after it is read as mail text.
QByteArray formatMailing(const Mailing &m, std::optional<MailingState> state)
{
    QString text = QString::fromLatin1(FormatPrefix) + QStringLiteral(" %1\n").arg(MailingFormatVersion);
    const auto add = [&text](const QString &key, const QString &value) {
        // Escaping keeps a value on one line. A raw line break in it would start a new field line,
        // and an empty line inside it would end the fields early.
        text += key + QStringLiteral(": ") + escaped(value) + QLatin1Char('\n');
    };
    add(Key::Id, m.id);
    add(Key::AddressFile, m.addressFile);
    if (!m.sheet.isEmpty())
        add(Key::Sheet, m.sheet);
    for (const QString &column : m.columns)
        add(Key::Column, column);
    add(Key::Subject, m.subject);
    for (const QString &attachment : m.attachments)
        add(Key::Attachment, attachment);
    add(Key::Form, QString::number(m.form));
    add(Key::Title, yesNo(m.title));
    add(Key::Priority, QString::number(m.priority));
    add(Key::Receipt, yesNo(m.receipt));
    add(Key::First, m.first);
    add(Key::Last, m.last);
    add(Key::Pause, m.pause);
    add(Key::Cc, m.cc);
    add(Key::Bcc, m.bcc);
    add(Key::ReplyTo, m.replyTo);
    add(Key::SizeLimit, QString::number(m.sizeLimit));
    add(Key::KeepGoing, yesNo(m.keepGoing));
    // Written even when the string is empty, because an empty value has its own meaning and
    // differs from a missing key. The optional fields below are likewise left out when unset, so
    // that reading leaves them unset.
    if (m.unsubscribe)
        add(Key::Unsubscribe, *m.unsubscribe);
    if (m.mailer)
        add(Key::Mailer, *m.mailer == Mailer::Smtp ? QStringLiteral("smtp") : QStringLiteral("system"));
    if (m.schedule.start.isValid())
        add(Key::Start, startText(m.schedule.start));
    if (m.schedule.hours)
        add(Key::Hours, m.schedule.hours->text());
    if (m.schedule.goOn)
        add(Key::GoOn, yesNo(true));
    if (m.formatted) {
        add(Key::Format, kindName(m.formatted->kind));
        add(Key::TextFolder, m.formatted->folder);
        for (const QString &picture : m.formatted->pictures)
            add(Key::Picture, picture);
    }
    for (const auto &[key, value] : m.otherKeys)
        add(key, value);
    if (state)
        add(Key::State, QString::fromLatin1(StateNames[static_cast<std::size_t>(*state)]));
    // The count is taken from the same list the loop below writes, one line an entry, so the two
    // agree.
    const QStringList lines = textLinesOf(m);
    add(Key::TextLines, QString::number(lines.size()));
    text += QLatin1Char('\n');
    for (const QString &line : lines) {
        // A CR inside a paragraph would split it on reading; it goes as the LF it stands for.
        QString clean = line;
        clean.replace(QLatin1Char('\r'), QString());
        // An LF within an entry becomes a space. Kept as a line break, it would make two lines of
        // one paragraph, and the text would no longer match the count.
        text += clean.replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

std::variant<MailingFile, MailingFileFault> parseMailing(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left at the front would keep the format line from matching the prefix, as
    // trimming does not take it for white space.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Files with CR LF line ends are read too. Without this the line that ends the fields would
    // hold a CR, would not be empty, and the loop below would run on into the mail text.
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // There is at least one element even for empty input, because split() then returns one empty
    // string.
    const QString first = lines.first().trimmed();
    if (!first.startsWith(QString::fromLatin1(FormatPrefix)))
        return MailingFileFault{MailingFileFault::Kind::NotAMailing, 1, {}, {}};
    const QString versionText = first.mid(FormatPrefix.size()).trimmed();
    const std::optional<int> version = ParseWholeNumber(versionText);
    if (!version || *version < 1)
        return MailingFileFault{MailingFileFault::Kind::NotAMailing, 1, {}, {}};
    if (*version > MailingFormatVersion)
        return MailingFileFault{MailingFileFault::Kind::NewerFormat, 1, {}, versionText};

    MailingFile file;
    Mailing &m = file.mailing;
    FieldReader reader(file, *version);
    // Index 0 is the format line. After the loop i is at the empty line that ends the fields, or
    // at lines.size() when there was none; the checks below depend on it.
    qsizetype i = 1;
    for (; i < lines.size() && !lines[i].isEmpty(); ++i) {
        // The first colon separates, so a value may hold further ones, as a path with a drive
        // letter does. A line without a colon is skipped and is not kept for the next write.
        const qsizetype colon = lines[i].indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = lines[i].left(colon).trimmed();
        QString value = lines[i].mid(colon + 1);
        // Takes off just the one space formatMailing puts after the colon; further leading spaces
        // belong to the value.
        if (value.startsWith(QLatin1Char(' ')))
            value.remove(0, 1);
        if (std::optional<MailingFileFault> fault = reader.read(key, unescaped(value), int(i + 1)))
            return *fault;
    }
    // A file of this format ends its fields with an empty line and then holds as many text
    // lines as it says; one cut short says fewer.
    const int lastLine = int(lines.size());
    // A file cut off right after a field's line end still seems to have the empty line, since
    // split() gives an empty last element. The count catches that: with "Textzeilen: 3" as the
    // last line the body has 0 lines, and 0 < 3 is reported below.
    if (*version >= 2 && (i >= lines.size() || !reader.textLines()))
        return MailingFileFault{MailingFileFault::Kind::Truncated, lastLine, {}, {}};
    QStringList body;
    if (i + 1 < lines.size()) {
        body = lines.mid(i + 1);
        // The file's last line end closes the last paragraph.
        if (body.last().isEmpty())
            body.removeLast();
    }
    // The count is a lower bound. Surplus empty lines at the end are dropped until it is met, but
    // surplus lines with text stay, so paragraphs added by hand are not lost.
    if (const std::optional<int> count = reader.textLines()) {
        if (body.size() < *count)
            return MailingFileFault{MailingFileFault::Kind::Truncated, lastLine, {}, {}};
        // An empty paragraph at the end is one the count knows of.
        while (body.size() > *count && body.last().isEmpty())
            body.removeLast();
    }
    // The plain text stays empty for a formatted mailing; readMailingFile fills it in from the
    // source.
    if (const std::optional<FormattedSource::Kind> kind = reader.kind())
        m.formatted = FormattedSource{*kind, body.join(QLatin1Char('\n')), reader.folder(), reader.pictures()};
    else
        m.text = body;
    return file;
}

// Only a bad value and a file that ends early name a line; the other two faults concern the file
// as a whole.
QString mailingFileFaultText(const MailingFileFault &fault, const QString &path, Language language)
{
    const MailingFileTexts &texts = textsFor(language).mailingFile;
    const QString file = QDir::toNativeSeparators(path);
    switch (fault.kind) {
    case MailingFileFault::Kind::NotAMailing:
        return textsFor(language).mailingNotAMailing.arg(file);
    case MailingFileFault::Kind::NewerFormat:
        return texts.newerFormat.arg(file, fault.value);
    case MailingFileFault::Kind::BadValue:
        return texts.badValue.arg(file).arg(fault.line).arg(fault.key, fault.value);
    case MailingFileFault::Kind::Truncated:
        return texts.truncated.arg(file).arg(fault.line);
    }
    return {};
}

void writeMailingFile(const QString &path, const Mailing &mailing, Language language, std::optional<MailingState> state)
{
    const QByteArray bytes = formatMailing(mailing, state);
    // Unbuffered, so the byte count of the one write tells a full disk; the rename makes it whole or nothing.
    QSaveFile file(path);
    // The checks run in this order and stop at the first failure. Without a commit QSaveFile
    // discards its temporary file, so a mailing already at this path stays as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        throw PostelloError(ErrorKind::FileOpen,
                            textsFor(language).mailingCannotWrite.arg(QDir::toNativeSeparators(path), file.errorString()),
                            path);
}

namespace {

// Both paths are made absolute and freed of ".." before they are compared as text, so /data/m/../x
// does not pass as lying below /data/m.
bool inOrBelow(const QString &path, const QString &folder)
{
    const QString inner = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString outer = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The slash at the end matters: without it /data/mail2 would count as below /data/mail. A root
    // folder already ends in one, and a second would match nothing.
    return inner == outer || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

} // namespace

void confineToFolderOf(Mailing &mailing, const QString &path)
{
    if (!mailing.formatted)
        return;
    FormattedSource &f = mailing.formatted.value();
    const QString own = QFileInfo(path).absolutePath();
    // For a mailing in /data/m, the folder /data/m/img stays, while /data or an empty one becomes
    // /data/m.
    if (f.folder.isEmpty() || !inOrBelow(f.folder, own))
        f.folder = own;
    QStringList kept;
    for (const QString &picture : std::as_const(f.pictures)) {
        // Measured against the mailing file's folder, not the text's: a picture beside the file
        // stays even when the text's folder is a subfolder. Others are dropped without a message.
        if (inOrBelow(picture, own))
            kept.append(picture);
    }
    f.pictures = kept;
}

// An id given here lives only in the returned value: reading the same file without one again gives
// another id until the mailing is written.
MailingFile readMailingFile(const QString &path, Language language)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::fileCannotOpen,
                            {QDir::toNativeSeparators(path), file.errorString()}, path);
    // A mailing is a few lines and a mail text; anything far larger is no mailing.
    constexpr qint64 MaxBytes = 16 * 1024 * 1024;
    // The one byte more tells a file of exactly the limit, which is accepted, from a larger one,
    // without loading all of a huge file.
    const QByteArray bytes = file.read(MaxBytes + 1);
    // A failed read can return fewer bytes or none, which would otherwise be reported as a broken
    // mailing instead of a read error.
    if (file.error() != QFileDevice::NoError)
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::fileCannotRead,
                            {QDir::toNativeSeparators(path), file.errorString()}, path);
    if (bytes.size() > MaxBytes)
        throw PostelloError(ErrorKind::Convert, textsFor(language).mailingNotAMailing.arg(QDir::toNativeSeparators(path)),
                            path);
    std::variant<MailingFile, MailingFileFault> parsed = parseMailing(bytes);
    if (const auto *fault = std::get_if<MailingFileFault>(&parsed))
        throw PostelloError(ErrorKind::Convert, mailingFileFaultText(*fault, path, language), path);
    MailingFile &read = std::get<MailingFile>(parsed);
    if (read.mailing.formatted)
        read.mailing.text = FormattedPlainLines(ReadFormatted(*read.mailing.formatted), {});
    // A file of the first format has no id: it becomes a mailing of its own.
    if (read.mailing.id.isEmpty())
        read.mailing.id = Mailing::made().id;
    return read;
}
