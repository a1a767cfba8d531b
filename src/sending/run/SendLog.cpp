#include "sending/run/SendLog.h"

#include "platform/system/PostelloError.h"
#include "platform/system/FileHash.h"
#include "platform/system/Secrets.h"
#include "recipients/Recipient.h"
#include "sending/compose/MailDraft.h"
#include "window/Texts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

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
// A line of 13 fields lacks the Message-ID, one of 12 the mailing's id too, one of 11 the
// copies as well, one of 10 the row hash as well: logs written by earlier versions stay
// readable, the missing fields read as empty.
constexpr int OldFieldCount = 10;
constexpr int RowHashFieldCount = 11;
constexpr int CopiesFieldCount = 12;
constexpr int MailingFieldCount = 13;
constexpr int FieldCount = 14;
constexpr const char *Header = "run,time,address_file,address_file_sha256,mail_sha256,row,address,outcome,reply,try,"
                               "row_sha256,copies,mailing,message_id\r\n";

bool knownFieldCount(qsizetype count)
{
    return count == FieldCount || count == MailingFieldCount || count == CopiesFieldCount
           || count == RowHashFieldCount || count == OldFieldCount;
}

constexpr std::array<const char *, 7> OutcomeWords = {"attempt", "sent",    "failed",          "unknown",
                                                      "skipped", "bounced", "sent-copy-failed"};

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw PostelloError(ErrorKind::SendLog, &ErrorTexts::systemReason, {reason}, path);
}

[[noreturn]] void fail(const QString &path, PostelloError::Sentence why, QStringList values = {})
{
    throw PostelloError(ErrorKind::SendLog, why, std::move(values), path);
}

// The system's reason for a failed file operation (its errno) in the interface language, for
// the faults a user can mend: a full disk, a missing permission, a read-only file system.
// Others in the system's words: `fallback` when it says something, else the errno's text.
QString systemReason(int err, Language language, const QString &fallback = {})
{
    const Texts &texts = textsFor(language);
    switch (err) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return texts.fileFaults[0].str();
    case EACCES:
    case EPERM:
        return texts.fileFaults[1].str();
#ifdef EROFS
    case EROFS:
        return texts.fileFaults[2].str();
#endif
    default:
        break;
    }
    if (!fallback.isEmpty() && fallback != QLatin1String("Unknown error"))
        return fallback;
    return err != 0 ? QString::fromLocal8Bit(std::strerror(err)) : fallback;
}

// Writes all of `bytes`; 0, or the errno of the write that failed. A write that goes only
// part of the way (the disk filled up in the middle of the line) is followed by another,
// which gives the reason.
int writeAll(QFile &file, QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) == bytes.size())
        return 0;
    return errno != 0 ? errno : EIO;
#else
    const int fd = file.handle();
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(fd, bytes.data(), size_t(bytes.size()));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        bytes = bytes.sliced(written);
    }
    return 0;
#endif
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

QString fromCsvText(QByteArrayView field)
{
    QString text = QString::fromUtf8(field);
    if (text.size() >= 2 && text.front() == QLatin1Char('\'')
        && (text.at(1) == QLatin1Char('\'') || looksLikeFormula(text.mid(1))))
        text.remove(0, 1);
    return text;
}

// The fields of one line, as views into the line or, for a quoted field, into `unquoted`;
// false for a quote left open, text after a closing quote, or more fields than a line has.
using Fields = QVarLengthArray<QByteArrayView, FieldCount>;
bool csvFields(QByteArrayView line, Fields &fields, std::array<QByteArray, FieldCount> &unquoted)
{
    fields.clear();
    qsizetype i = 0;
    for (;;) {
        if (fields.size() == FieldCount)
            return false;
        if (i < line.size() && line[i] == '"') {
            QByteArray &field = unquoted[size_t(fields.size())];
            field.clear();
            for (++i;;) {
                const qsizetype quote = line.indexOf('"', i);
                if (quote < 0)
                    return false;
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
                return false;
            fields.append(QByteArrayView(field));
        } else {
            qsizetype comma = line.indexOf(',', i);
            if (comma < 0)
                comma = line.size();
            fields.append(line.sliced(i, comma - i));
            i = comma;
        }
        if (i >= line.size())
            return true;
        ++i; // the comma
    }
}

std::optional<SendLogLine> lineOf(const Fields &fields)
{
    if (!knownFieldCount(fields.size()))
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
    const auto outcome = std::find_if(OutcomeWords.begin(), OutcomeWords.end(),
                                      [&fields](const char *word) { return fields[7] == QByteArrayView(word); });
    line.reply = fromCsvText(fields[8]);
    line.tryNumber = fields[9].toInt(&tryOk);
    if (fields.size() >= RowHashFieldCount)
        line.rowHash = QString::fromLatin1(fields[10]);
    if (fields.size() >= CopiesFieldCount)
        line.copies = fromCsvText(fields[11]);
    if (fields.size() >= MailingFieldCount)
        line.mailing = fromCsvText(fields[12]);
    if (fields.size() == FieldCount)
        line.messageId = fromCsvText(fields[13]);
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

SendLog::SendLog(QString path, Language language)
    : m_path(std::move(path)), m_language(language), m_file(std::make_unique<File>())
{}

SendLog::~SendLog() = default;

void SendLog::open()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    errno = 0;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        const QString reason = systemReason(errno, m_language);
        fail(m_path, &ErrorTexts::sendLogFolder,
             {QDir::toNativeSeparators(folder), reason.isEmpty() ? QString() : QStringLiteral(": ") + reason});
    }

    QFile &file = m_file->file;
    file.setFileName(m_path);
    const bool isNew = !file.exists() || QFileInfo(m_path).size() == 0;
    // Unbuffered: each line goes to the system in one write, so another Postello appending to
    // the same log cannot cut into it.
    errno = 0;
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        fail(m_path, systemReason(errno, m_language, file.errorString()));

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
        if (const int err = writeAll(file, start))
            fail(m_path, systemReason(err, m_language, file.errorString()));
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
    if (const int err = writeAll(file, bytes))
        fail(m_path, systemReason(err, m_language, file.errorString()));
    if (sync == Sync::Now)
        syncToDisk();
}

void SendLog::syncToDisk()
{
    QFile &file = m_file->file;
    errno = 0;
    if (!file.flush() || !syncDescriptor(file.handle())) {
        const int err = errno;
        fail(m_path, systemReason(err, m_language, file.error() != QFileDevice::NoError ? file.errorString() : QString()));
    }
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
    out += csvText(Secrets::clean(line.reply)) + ','; // a peer's text: no secret it may echo
    out += QByteArray::number(line.tryNumber) + ',';
    out += csvText(line.rowHash) + ',';
    out += csvText(line.copies) + ',';
    out += csvText(line.mailing) + ',';
    out += csvText(line.messageId) + "\r\n";
    return out;
}

namespace {

// Calls `take` with every line of the file at `path` that has its line end (the last line of
// a file cut short by a crash has none and is left out), without the line end and the
// byte-order mark. Reads block by block: only one block and one line are held at a time.
// Raises PostelloError (ErrorKind::SendLog) when the file exists but cannot be read.
template <class Take>
void eachLine(const QString &path, Take &&take)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    constexpr qsizetype BlockSize = 1 << 20;
    const qsizetype bomSize = qsizetype(std::strlen(Bom));
    QByteArray pending; // the rest of the last block's lines: the start of a line the next one ends
    bool atStart = true;
    for (;;) {
        const qsizetype kept = pending.size();
        pending.resize(kept + BlockSize);
        const qint64 got = file.read(pending.data() + kept, BlockSize);
        if (got < 0)
            fail(path, file.errorString());
        pending.resize(kept + qsizetype(got));
        const bool atEnd = got == 0;
        if (atStart && (pending.size() >= bomSize || atEnd)) {
            if (pending.startsWith(Bom))
                pending.remove(0, bomSize);
            atStart = false;
        }
        if (!atStart) {
            const QByteArrayView data(pending);
            qsizetype start = 0;
            for (qsizetype end = data.indexOf('\n'); end >= 0; start = end + 1, end = data.indexOf('\n', start)) {
                QByteArrayView text = data.sliced(start, end - start);
                if (text.endsWith('\r'))
                    text.chop(1);
                take(text);
            }
            pending.remove(0, start);
        }
        if (atEnd)
            break;
    }
}

} // namespace

std::vector<SendLogLine> SendLog::read(const QString &path)
{
    std::vector<SendLogLine> lines;
    Fields fields;
    std::array<QByteArray, FieldCount> unquoted;
    eachLine(path, [&](QByteArrayView text) {
        if (!csvFields(text, fields, unquoted))
            return;
        if (std::optional<SendLogLine> line = lineOf(fields))
            lines.push_back(std::move(*line));
    });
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
    // The further attachments and a formatted text make another mail; without them the
    // hash is the one a plain mail always had.
    for (const QString &path : draft.extras.attachments) {
        if (path.isEmpty())
            continue;
        part("more-attachment", QFileInfo(path).fileName().toUtf8());
        part("more-attachment-sha256", Sha256OfFile(path).value_or("unreadable"));
    }
    if (draft.extras.formatted)
        part("formatted", draft.extras.formatted->text.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString RowHash(const Recipient &recipient)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &part : {recipient.title, recipient.firstName, recipient.lastName, addressKey(recipient.email),
                                recipient.displayName}) {
        const QByteArray bytes = part.trimmed().toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    // Further columns of the list, by name; a row without any hashes its five fields alone, so
    // logged lines of lists without further columns keep matching.
    QStringList names = recipient.more.keys();
    names.sort();
    for (const QString &name : names) {
        const QByteArray bytes = (name + QLatin1Char('=') + recipient.more.value(name).trimmed()).toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool LoggedMail::matches(const SendLogLine &line) const
{
    return sameMailing(line) && sameList(line);
}

bool LoggedMail::sameMailing(const SendLogLine &line) const
{
    return line.mailHash == mailHash || (!mailingId.isEmpty() && line.mailing == mailingId);
}

bool LoggedMail::sameList(const SendLogLine &line) const
{
    return (!addressFile.isEmpty() && QDir::toNativeSeparators(line.addressFile) == QDir::toNativeSeparators(addressFile))
           || (!addressFileHash.isEmpty() && line.addressFileHash == addressFileHash);
}

namespace {

// What the lines of one mail to one list say about the recipients of a range. Takes only the
// lines of the range's addresses; keeps per address what lines without a row hash say, and
// per row hash what the others say, and the attempts still waiting for their outcome line.
class EarlierSendsFinder
{
public:
    explicit EarlierSendsFinder(const QList<Recipient> &range) : m_range(range)
    {
        for (const Recipient &recipient : range) {
            const QString key = addressKey(recipient.email);
            if (!key.isEmpty())
                m_byAddress.insert(key, {});
        }
    }

    [[nodiscard]] bool wants(const QString &address) const { return m_byAddress.contains(addressKey(address)); }

    // A line of the mailing to a wanted address, in the order of the log; `otherForm`: the
    // mailing's subject, text or attachments were another then.
    void add(const SendLogLine &line, bool otherForm)
    {
        const auto address = m_byAddress.find(addressKey(line.address));
        if (address == m_byAddress.end())
            return;
        if (otherForm && line.outcome == SendOutcome::Sent)
            m_changed = true;
        State &state = line.rowHash.isEmpty() ? address->anyRow : address->byRow[line.rowHash];
        // A try is known by its run, row and number; an attempt whose try never got an outcome
        // line may have gone out.
        const TryKey key{line.run, line.row, line.tryNumber};
        switch (line.outcome) {
        case SendOutcome::Attempt:
            m_pending.insert(key, {address.key(), line.rowHash, line.time});
            return;
        case SendOutcome::Sent:
        case SendOutcome::Bounced: // it went out; the address is dead, sending again helps nobody
            state.sent = later(state.sent, line.time);
            break;
        case SendOutcome::Unknown:
            state.unknown = later(state.unknown, line.time);
            break;
        case SendOutcome::Failed:
        case SendOutcome::Skipped:
        case SendOutcome::SentCopyFailed: // the Sent line before it counts
            break;
        }
        m_pending.remove(key);
    }

    // A line of another mail to the same list, to a wanted address: counts when it says sent.
    void addOther(const SendLogLine &line)
    {
        if (line.outcome != SendOutcome::Sent)
            return;
        const auto address = m_byAddress.find(addressKey(line.address));
        if (address == m_byAddress.end())
            return;
        State &state = line.rowHash.isEmpty() ? address->anyRow : address->byRow[line.rowHash];
        state.otherSent = later(state.otherSent, line.time);
    }

    [[nodiscard]] EarlierSends result()
    {
        for (const Pending &attempt : std::as_const(m_pending)) {
            AddressState &address = m_byAddress[attempt.address];
            State &state = attempt.rowHash.isEmpty() ? address.anyRow : address.byRow[attempt.rowHash];
            state.unknown = later(state.unknown, attempt.time);
        }
        m_pending.clear();

        EarlierSends earlier;
        earlier.mailingChanged = m_changed;
        for (const Recipient &recipient : m_range) {
            const auto found = m_byAddress.constFind(addressKey(recipient.email));
            if (found == m_byAddress.constEnd())
                continue;
            State state = found->anyRow;
            if (const auto own = found->byRow.constFind(RowHash(recipient)); own != found->byRow.constEnd()) {
                state.sent = later(state.sent, own->sent);
                state.unknown = later(state.unknown, own->unknown);
                state.otherSent = later(state.otherSent, own->otherSent);
            }
            if (state.sent.isValid())
                earlier.sent.append({recipient.row, recipient.email, state.sent});
            else if (state.unknown.isValid())
                earlier.unknown.append({recipient.row, recipient.email, state.unknown});
            else if (state.otherSent.isValid())
                earlier.otherMail.append({recipient.row, recipient.email, state.otherSent});
        }
        return earlier;
    }

private:
    struct State
    {
        QDateTime sent;
        QDateTime unknown;
        QDateTime otherSent; // another mail to the list, lately
    };
    struct AddressState
    {
        State anyRow;
        QHash<QString, State> byRow;
    };
    struct TryKey
    {
        QString run;
        int row = 0;
        int tryNumber = 0;
        bool operator==(const TryKey &) const = default;
        friend size_t qHash(const TryKey &key, size_t seed = 0) { return qHashMulti(seed, key.run, key.row, key.tryNumber); }
    };
    struct Pending
    {
        QString address;
        QString rowHash;
        QDateTime time;
    };

    const QList<Recipient> &m_range;
    bool m_changed = false;
    QHash<QString, AddressState> m_byAddress;
    QHash<TryKey, Pending> m_pending;
};

} // namespace

EarlierSends FindEarlierSends(const std::vector<SendLogLine> &log, const LoggedMail &mail, const QList<Recipient> &range,
                              const QDateTime &otherMailSince)
{
    EarlierSendsFinder finder(range);
    for (const SendLogLine &line : log) {
        if (!mail.sameList(line) || !finder.wants(line.address))
            continue;
        if (mail.sameMailing(line))
            finder.add(line, line.mailHash != mail.mailHash);
        else if (otherMailSince.isValid() && line.time >= otherMailSince)
            finder.addOther(line);
    }
    return finder.result();
}

EarlierSends FindEarlierSends(const QString &logPath, const LoggedMail &mail, const QList<Recipient> &range,
                              const QDateTime &otherMailSince)
{
    EarlierSendsFinder finder(range);
    const QByteArray mailHash = mail.mailHash.toLatin1();
    const QByteArray mailingId = mail.mailingId.toUtf8();
    const QByteArray listHash = mail.addressFileHash.toLatin1();
    const QString listPath = QDir::toNativeSeparators(mail.addressFile);
    Fields fields;
    std::array<QByteArray, FieldCount> unquoted;
    // Most lines of a long log are of other mails or other rows: they are told apart by their
    // raw fields, and only the lines that concern the range are read whole.
    eachLine(logPath, [&](QByteArrayView text) {
        if (!csvFields(text, fields, unquoted)
            || !knownFieldCount(fields.size()))
            return;
        const bool sameHash = fields[4] == QByteArrayView(mailHash);
        const bool sameMail = sameHash
                              || (!mailingId.isEmpty() && fields.size() >= MailingFieldCount
                                  && fields[12] == QByteArrayView(mailingId));
        if (!sameMail && !otherMailSince.isValid())
            return;
        const bool sameList = (!listHash.isEmpty() && fields[3] == QByteArrayView(listHash))
                              || (!listPath.isEmpty() && QDir::toNativeSeparators(fromCsvText(fields[2])) == listPath);
        if (!sameList || !finder.wants(fromCsvText(fields[6])))
            return;
        const std::optional<SendLogLine> line = lineOf(fields);
        if (!line)
            return;
        if (sameMail)
            finder.add(*line, !sameHash);
        else if (line->time >= otherMailSince)
            finder.addOther(*line);
    });
    return finder.result();
}

std::vector<SendLogLine> SendLog::readWhere(const QString &path, const QList<SendOutcome> &outcomes,
                                           const std::function<bool(const SendLogLine &)> &keep)
{
    std::vector<QByteArrayView> words;
    for (const SendOutcome outcome : outcomes)
        words.emplace_back(OutcomeWords[size_t(outcome)]);
    std::vector<SendLogLine> lines;
    Fields fields;
    std::array<QByteArray, FieldCount> unquoted;
    eachLine(path, [&](QByteArrayView text) {
        if (!csvFields(text, fields, unquoted) || fields.size() <= 7
            || std::find(words.begin(), words.end(), fields[7]) == words.end())
            return;
        std::optional<SendLogLine> line = lineOf(fields);
        if (line && (!keep || keep(*line)))
            lines.push_back(std::move(*line));
    });
    return lines;
}

QHash<QString, SendLogLine> BouncedAddresses(const QString &logPath)
{
    QHash<QString, SendLogLine> bounced;
    for (SendLogLine &line : SendLog::readWhere(logPath, {SendOutcome::Bounced})) {
        const QString key = addressKey(line.address);
        const auto it = bounced.constFind(key);
        if (it == bounced.constEnd() || !(it->time > line.time))
            bounced.insert(key, std::move(line));
    }
    if (bounced.isEmpty())
        return bounced;
    // A mail that went out after the latest bounce (the person took the address off the
    // suppression list, or mended it in the mailbox) ends the mark. A second pass over the
    // sent lines of those addresses only, keeping none of them.
    QSet<QString> sentSince;
    (void)SendLog::readWhere(logPath, {SendOutcome::Sent}, [&](const SendLogLine &line) {
        const auto it = bounced.constFind(addressKey(line.address));
        if (it != bounced.constEnd() && line.time > it->time)
            sentSince.insert(it.key());
        return false;
    });
    for (const QString &key : sentSince)
        bounced.remove(key);
    return bounced;
}
