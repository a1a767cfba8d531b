#include "sending/run/SuppressionList.h"

#include "platform/mail/MailAddress.h"
#include "platform/system/PostelloError.h"
#include "recipients/RecipientList.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString key(const QString &address)
{
    QString bare = address.trimmed();
    if (bare.startsWith(QLatin1Char('<')) && bare.endsWith(QLatin1Char('>')))
        bare = bare.mid(1, bare.size() - 2).trimmed();
    return bare.toLower();
}

// The bare addresses of an e-mail field; the whole field when it is no address list.
QStringList addressesOf(const QString &field)
{
    QStringList out;
    try {
        for (const MailAddress &address : MailAddress::parseList(field))
            out.append(key(address.address));
    } catch (const std::exception &) {
        // Not an address list: the field as it stands.
    }
    if (out.isEmpty() && !field.trimmed().isEmpty())
        out.append(key(field));
    return out;
}

// The address of one line of the file, without its comment; empty for none.
QString lineAddress(QString line)
{
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('#')))
        return {};
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('#') && line[i - 1].isSpace()) {
            line.truncate(i);
            break;
        }
    }
    const QStringList addresses = addressesOf(line);
    return addresses.isEmpty() ? QString() : addresses.front();
}

[[noreturn]] void cannot(PostelloError::Sentence sentence, const QString &path, const QFile &file)
{
    throw PostelloError(ErrorKind::FileOpen, sentence, {QDir::toNativeSeparators(path), file.errorString()}, path);
}

} // namespace

SuppressionList SuppressionList::read(const QString &path, Missing missing)
{
    SuppressionList list;
    if (path.isEmpty())
        return list;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        if (missing == Missing::IsEmpty)
            return list;
        throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::fileMissing, {shown}, path);
    }
    // Opening a named pipe would wait for a writer; a device may never end.
    if (!info.isFile())
        throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::fileNotRegular, {shown}, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannot(&ErrorTexts::fileCannotOpen, path, file);
    // One byte more than allowed tells a file that is too large, whatever size it reports.
    const QByteArray bytes = file.read(MostBytes + 1);
    if (file.error() != QFileDevice::NoError)
        cannot(&ErrorTexts::fileCannotRead, path, file);
    if (bytes.size() > MostBytes)
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::suppressionTooLarge,
                            {shown, QString::number(MostBytes / (1024 * 1024))}, path);
    const QByteArrayView all = QByteArrayView(bytes).sliced(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    qsizetype lines = 0;
    for (qsizetype from = 0; from < all.size();) {
        qsizetype end = all.indexOf('\n', from);
        if (end < 0)
            end = all.size();
        if (++lines > MostLines)
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::suppressionTooManyLines,
                                {shown, QString::number(MostLines)}, path);
        if (end - from > MostLineBytes)
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::suppressionLineTooLong,
                                {shown, QString::number(lines), QString::number(MostLineBytes)}, path);
        const QString address = lineAddress(QString::fromUtf8(all.sliced(from, end - from)));
        if (!address.isEmpty())
            list.m_addresses.insert(address);
        from = end + 1;
    }
    return list;
}

void SuppressionList::add(const QString &path, const QString &address, const QString &comment)
{
    const QStringList addresses = addressesOf(address);
    if (addresses.isEmpty() || read(path).contains(address))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        cannot(&ErrorTexts::fileCannotOpen, path, file);
    QByteArray bytes;
    // A last line without its line end must not run into the new one.
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        if (file.read(1) != "\n")
            bytes += '\n';
    }
    QByteArray note;
    // On one line (no line break of a server's text starts a line of its own), and short
    // enough that the line stays within MostLineBytes beside the longest address.
    if (const QString oneLine = comment.simplified(); !oneLine.isEmpty())
        note = " # " + oneLine.left(180).toUtf8();
    for (const QString &bare : addresses)
        bytes += bare.toUtf8() + note + '\n';
    if (file.write(bytes) != bytes.size() || !file.flush())
        cannot(&ErrorTexts::fileCannotOpen, path, file);
}

bool SuppressionList::contains(const QString &field) const
{
    if (m_addresses.isEmpty())
        return false;
    const QStringList addresses = addressesOf(field);
    return std::any_of(addresses.begin(), addresses.end(),
                       [this](const QString &address) { return m_addresses.contains(address); });
}

QSet<int> SuppressionList::rowsIn(const RecipientList &list, int first, int last) const
{
    QSet<int> rows;
    if (m_addresses.isEmpty())
        return rows;
    for (qint64 row = qMax(first, 1); row <= qMin<qint64>(last, list.size()); ++row) {
        if (contains(list[static_cast<int>(row)].email))
            rows.insert(static_cast<int>(row));
    }
    return rows;
}

QString DefaultSuppressionFile(const QString &dataFolder)
{
    return dataFolder.isEmpty() ? QString() : QDir(dataFolder).filePath(QStringLiteral("Sperrliste.txt"));
}

QList<int> ListSuppressedRows(WindowOps &ui, const RecipientList &list, int rows, const QString &path,
                              Language language)
{
    const Texts &texts = textsFor(language);
    QList<int> found;
    SuppressionList suppressed;
    try {
        suppressed = SuppressionList::read(path);
    } catch (const PostelloError &error) {
        ui.memoAppendLine(Control::FehlForm_Memo1, ErrorSentence(error, language));
        ui.showWindow(Control::FehlForm);
        return found;
    }
    QList<int> sorted = suppressed.rowsIn(list, 1, rows).values();
    std::sort(sorted.begin(), sorted.end());
    for (int row : sorted) {
        const Recipient &r = list[row];
        ui.memoAppendLine(Control::FehlForm_Memo1, texts.rules.suppressedRow.arg(row).arg(r.email));
        found.append(row);
    }
    if (!found.isEmpty())
        ui.showWindow(Control::FehlForm);
    return found;
}
