#include "sending/SendLog.h"

#include "platform/system/Error.h"
#include "platform/system/FileHash.h"
#include "recipients/RecipientRow.h"
#include "sending/MailDraft.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <array>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr char Bom[] = "\xEF\xBB\xBF";
constexpr int FieldCount = 10;
constexpr const char *Header = "run,time,address_file,address_file_sha256,mail_sha256,row,address,outcome,reply,try\r\n";

constexpr std::array<const char *, 5> OutcomeWords = {"attempt", "sent", "failed", "unknown", "skipped"};

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw PostelloError(ErrorType::SendLog, &ErrorTexts::systemReason, {reason}, path);
}

[[noreturn]] void fail(const QString &path, PostelloError::Sentence why, const QString &value = {})
{
    throw PostelloError(ErrorType::SendLog, why, {value}, path);
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A spreadsheet takes a cell that starts with one of these for a formula; the address file
// and the server's reply come from outside, so such a text gets a leading apostrophe.
bool looksLikeFormula(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front());
}

// One field; a line end inside a text becomes a blank, so that every record is one line of
// the file and a line cut short by a crash can spoil no other.
QByteArray csvText(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A text that starts with an apostrophe of its own gets one more, so reading it back is
    // never in doubt.
    const bool guard = looksLikeFormula(text) || text.startsWith(QLatin1Char('\''));
    QByteArray bytes = (guard ? QStringLiteral("'") + text : text).toUtf8();
    if (bytes.contains(',') || bytes.contains('"'))
        bytes = '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

QString fromCsvText(const QByteArray &field)
{
    QString text = QString::fromUtf8(field);
    if (text.size() >= 2 && text.front() == QLatin1Char('\'')
        && (text.at(1) == QLatin1Char('\'') || looksLikeFormula(text.mid(1))))
        text.remove(0, 1);
    return text;
}

// The fields of one line; nullopt for a quote left open or text after a closing quote.
std::optional<QList<QByteArray>> csvFields(QByteArrayView line)
{
    QList<QByteArray> fields;
    fields.reserve(FieldCount);
    qsizetype i = 0;
    for (;;) {
        if (i < line.size() && line[i] == '"') {
            QByteArray field;
            for (++i;;) {
                const qsizetype quote = line.indexOf('"', i);
                if (quote < 0)
                    return std::nullopt;
                field += line.sliced(i, quote - i);
                i = quote + 1;
                if (i < line.size() && line[i] == '"') {
                    field += '"';
                    ++i;
                } else {
                    break;
                }
            }
            if (i < line.size() && line[i] != ',')
                return std::nullopt;
            fields.append(std::move(field));
        } else {
            qsizetype comma = line.indexOf(',', i);
            if (comma < 0)
                comma = line.size();
            fields.append(line.sliced(i, comma - i).toByteArray());
            i = comma;
        }
        if (i >= line.size())
            return fields;
        ++i; // the comma
    }
}

std::optional<SendLogLine> lineOf(const QList<QByteArray> &fields)
{
    if (fields.size() != FieldCount)
        return std::nullopt;
    SendLogLine line;
    bool rowOk = false;
    bool tryOk = false;
    line.run = fromCsvText(fields[0]);
    line.time = QDateTime::fromString(QString::fromLatin1(fields[1]), Qt::ISODate);
    line.addressFile = fromCsvText(fields[2]);
    line.addressFileHash = QString::fromLatin1(fields[3]);
    line.mailHash = QString::fromLatin1(fields[4]);
    line.row = fields[5].toInt(&rowOk);
    line.address = fromCsvText(fields[6]);
    const auto outcome = std::find(OutcomeWords.begin(), OutcomeWords.end(), fields[7]);
    line.reply = fromCsvText(fields[8]);
    line.tryNumber = fields[9].toInt(&tryOk);
    if (!rowOk || !tryOk || !line.time.isValid() || outcome == OutcomeWords.end())
        return std::nullopt;
    line.outcome = static_cast<SendOutcome>(outcome - OutcomeWords.begin());
    return line;
}

// Forces the file's written bytes onto the disk; false with errno set when that fails.
bool syncDescriptor(int fd)
{
#if defined(Q_OS_WIN)
    return _commit(fd) == 0;
#elif defined(Q_OS_LINUX)
    return ::fdatasync(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// Makes a new file's name in its folder durable too (POSIX; Windows has nothing to do).
void syncFolder(const QString &folder)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

QString addressKey(const QString &address)
{
    return address.trimmed().toLower();
}

// The later of two times, an invalid one counting as none.
QDateTime later(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid())
        return b;
    return b.isValid() && b > a ? b : a;
}

} // namespace

struct SendLog::File
{
    QFile file;
};

SendLog::SendLog(QString path) : m_path(std::move(path)), m_file(std::make_unique<File>()) {}

SendLog::~SendLog() = default;

void SendLog::open()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        fail(m_path, &ErrorTexts::sendLogFolder, QDir::toNativeSeparators(folder));

    QFile &file = m_file->file;
    file.setFileName(m_path);
    const bool isNew = !file.exists() || QFileInfo(m_path).size() == 0;
    // Unbuffered: each line goes to the system in one write, so another Postello appending to
    // the same log cannot cut into it.
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        fail(m_path, file.errorString());

    QByteArray start;
    if (isNew) {
        start = QByteArray(Bom) + Header;
    } else {
        // A line cut short by a crash must not swallow the next one.
        QFile reader(m_path);
        if (!reader.open(QIODevice::ReadOnly) || !reader.seek(reader.size() - 1))
            fail(m_path, reader.errorString());
        if (reader.read(1) != "\n")
            start = "\r\n";
    }
    if (!start.isEmpty()) {
        if (file.write(start) != start.size())
            fail(m_path, file.errorString());
        syncToDisk();
    }
    if (isNew)
        syncFolder(folder);
}

void SendLog::append(const SendLogLine &line, Sync sync)
{
    QFile &file = m_file->file;
    if (!file.isOpen())
        fail(m_path, &ErrorTexts::sendLogNotOpen);
    const QByteArray bytes = format(line);
    if (file.write(bytes) != bytes.size())
        fail(m_path, file.errorString());
    if (sync == Sync::Now)
        syncToDisk();
}

void SendLog::syncToDisk()
{
    QFile &file = m_file->file;
    if (!file.flush() || !syncDescriptor(file.handle()))
        fail(m_path, file.error() != QFileDevice::NoError ? file.errorString() : systemReason());
}

QByteArray SendLog::format(const SendLogLine &line)
{
    const QDateTime time = line.time.toOffsetFromUtc(line.time.offsetFromUtc());
    QByteArray out;
    out.reserve(256);
    out += csvText(line.run) + ',';
    out += time.toString(Qt::ISODate).toLatin1() + ',';
    out += csvText(QDir::toNativeSeparators(line.addressFile)) + ',';
    out += csvText(line.addressFileHash) + ',';
    out += csvText(line.mailHash) + ',';
    out += QByteArray::number(line.row) + ',';
    out += csvText(line.address) + ',';
    out += QByteArray(OutcomeWords[static_cast<size_t>(line.outcome)]) + ',';
    out += csvText(line.reply) + ',';
    out += QByteArray::number(line.tryNumber) + "\r\n";
    return out;
}

std::vector<SendLogLine> SendLog::read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(path, file.errorString());
    if (data.startsWith(Bom))
        data.remove(0, int(std::strlen(Bom)));

    // Only lines with their line end count: the last one of a file cut short by a crash is
    // left out.
    std::vector<SendLogLine> lines;
    qsizetype start = 0;
    for (qsizetype end = data.indexOf('\n'); end >= 0; start = end + 1, end = data.indexOf('\n', start)) {
        QByteArrayView text(data.constData() + start, end - start);
        if (text.endsWith('\r'))
            text.chop(1);
        const std::optional<QList<QByteArray>> fields = csvFields(text);
        if (!fields)
            continue;
        if (std::optional<SendLogLine> line = lineOf(*fields))
            lines.push_back(std::move(*line));
    }
    return lines;
}

QString MailHash(const MailDraft &draft)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each part with its length, so no two different mails give the same bytes.
    const auto part = [&hash](const char *name, const QByteArray &bytes) {
        hash.addData(QByteArray(name) + ' ' + QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    };
    part("subject", draft.subject.toUtf8());
    part("text", draft.text.toUtf8());
    if (!draft.attachment.isEmpty()) {
        part("attachment", QFileInfo(draft.attachment).fileName().toUtf8());
        part("attachment-sha256", Sha256OfFile(draft.attachment).value_or("unreadable"));
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool LoggedMail::matches(const SendLogLine &line) const
{
    if (line.mailHash != mailHash)
        return false;
    return (!addressFile.isEmpty() && QDir::toNativeSeparators(line.addressFile) == QDir::toNativeSeparators(addressFile))
           || (!addressFileHash.isEmpty() && line.addressFileHash == addressFileHash);
}

EarlierSends FindEarlierSends(const std::vector<SendLogLine> &log, const LoggedMail &mail, const QList<Recipient> &range)
{
    // A try is known by its run, row and number; an attempt whose try never got an outcome
    // line may have gone out.
    const auto tryKey = [](const SendLogLine &line) {
        return line.run + QLatin1Char('/') + QString::number(line.row) + QLatin1Char('/') + QString::number(line.tryNumber);
    };
    QSet<QString> answered;
    for (const SendLogLine &line : log) {
        if (line.outcome != SendOutcome::Attempt && mail.matches(line))
            answered.insert(tryKey(line));
    }

    struct State
    {
        QDateTime sent;
        QDateTime unknown;
    };
    QHash<QString, State> byAddress;
    for (const SendLogLine &line : log) {
        if (!mail.matches(line) || addressKey(line.address).isEmpty())
            continue;
        State &state = byAddress[addressKey(line.address)];
        if (line.outcome == SendOutcome::Sent)
            state.sent = later(state.sent, line.time);
        else if (line.outcome == SendOutcome::Unknown
                 || (line.outcome == SendOutcome::Attempt && !answered.contains(tryKey(line))))
            state.unknown = later(state.unknown, line.time);
    }

    EarlierSends earlier;
    for (const Recipient &recipient : range) {
        const auto found = byAddress.constFind(addressKey(recipient.email));
        if (found == byAddress.constEnd())
            continue;
        if (found->sent.isValid())
            earlier.sent.append({recipient.row, recipient.email, found->sent});
        else if (found->unknown.isValid())
            earlier.unknown.append({recipient.row, recipient.email, found->unknown});
    }
    return earlier;
}
