/*
 * Keeps the send log of one run and settles what happens to rows that earlier runs have dealt
 * with. The constructor opens the log and fixes the run's id and the identity of its mail;
 * entryFor stamps these on the log lines, and earlierSends searches the log with the same
 * identity. AskWhichRowsToSkip turns what was found into a question and the answer into a set of
 * rows. Errors of the log pass through explain, so callers get them in the interface language with
 * the log's path.
 */
#include "sending/RunLog.h"

#include "recipients/RecipientRow.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QDir>
#include <QUuid>

#include <algorithm>

namespace {

// At most this many row numbers are named in the question; the rest stands as "…".
constexpr int NamedRows = 12;

QString timeText(const QDateTime &time, const Texts &texts)
{
    return time.toLocalTime().toString(texts.timeFormat.str());
}

} // namespace

// The mail's hash is taken once, from the draft given here, so the lines of a run share it; what
// differs between recipients is covered by the row hash. The log is opened in the body, where its
// error can be reworded; if that fails, no RunLog comes into being.
RunLog::RunLog(const QString &path, const ImportedFile &addressFile, const MailDraft &draft, Language language)
    : m_log(path, language), m_language(language), m_run(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_mail{addressFile.path, addressFile.sha256, MailHash(draft)}
{
    try {
        m_log.open();
    } catch (const PostelloError &error) {
        throw explain(error, language);
    }
}

// Time and outcome are left for the caller to set, as skipped does.
SendLogLine RunLog::entryFor(const Recipient &recipient) const
{
    SendLogLine line;
    line.run = m_run;
    line.addressFile = m_mail.addressFile;
    line.addressFileHash = m_mail.addressFileHash;
    line.mailHash = m_mail.mailHash;
    line.row = recipient.row;
    line.address = recipient.email;
    line.rowHash = RowHash(recipient);
    return line;
}

EarlierSends RunLog::earlierSends(const QList<Recipient> &range) const
{
    try {
        return FindEarlierSends(m_log.path(), m_mail, range);
    } catch (const PostelloError &error) {
        throw explain(error, m_language);
    }
}

void RunLog::skipped(const Recipient &recipient)
{
    SendLogLine line = entryFor(recipient);
    line.time = QDateTime::currentDateTime();
    line.outcome = SendOutcome::Skipped;
    try {
        m_log.append(line, SendLog::Sync::Later);
    } catch (const PostelloError &error) {
        throw explain(error, m_language);
    }
}

// Relies on the log's errors carrying the file's path as their detail: it is both shown in the
// message and passed on.
PostelloError RunLog::explain(const PostelloError &error, Language language)
{
    const QString path = error.detail();
    return PostelloError(ErrorType::SendLog,
                         textsFor(language).sendLogFailed.arg(QDir::toNativeSeparators(path), error.message()),
                         path);
}

// An empty set means that no row is skipped, a filled set names the rows to leave out, and no
// value means that the user cancelled.
std::optional<QSet<int>> AskWhichRowsToSkip(WindowOps &ui, Language language, const EarlierSends &earlier)
{
    if (earlier.isEmpty())
        return QSet<int>();
    const Texts &texts = textsFor(language);

    QStringList paragraphs;
    if (!earlier.sent.isEmpty()) {
        // Both iterators may be dereferenced because the list is not empty here.
        const auto [first, last] = std::minmax_element(earlier.sent.begin(), earlier.sent.end(),
                                                       [](const auto &a, const auto &b) { return a.when < b.when; });
        const QString from = timeText(first->when, texts);
        const QString to = timeText(last->when, texts);
        // The formatted texts are compared, not the times: if the format stops at minutes,
        // 10:15:02 and 10:15:40 appear as one time instead of a span from 10:15 to 10:15.
        const QString when = from == to ? from : texts.timeSpan.arg(from, to);
        paragraphs.append(texts.resumeSent.arg(earlier.sent.size()).arg(when));
    }
    if (!earlier.unknown.isEmpty()) {
        QStringList rows;
        for (const EarlierSends::Row &row : earlier.unknown.mid(0, NamedRows))
            rows.append(QString::number(row.row));
        // With 15 unknown rows, 12 numbers and "…" are shown, while the count in the sentence
        // remains 15.
        if (earlier.unknown.size() > NamedRows)
            rows.append(QStringLiteral("…"));
        paragraphs.append(texts.resumeUnknown.arg(earlier.unknown.size()).arg(rows.join(QStringLiteral(", "))));
    }
    paragraphs.append(texts.resumeAsk.str());

    switch (ui.askYesNoCancel(paragraphs.join(QStringLiteral("\n\n")), texts.resumeSkip.str(),
                              texts.resumeSendAgain.str(), texts.resumeCancel.str())) {
    case Answer::Yes: {
        QSet<int> rows;
        // Skipping covers the rows of unknown outcome too, so a mail that may have arrived is not
        // sent twice.
        for (const auto *list : {&earlier.sent, &earlier.unknown})
            for (const EarlierSends::Row &row : *list)
                rows.insert(row.row);
        return rows;
    }
    case Answer::No:
        return QSet<int>();
    case Answer::Cancel:
        break;
    }
    return std::nullopt;
}
