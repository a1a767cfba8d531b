#include "sending/run/RunLog.h"

#include "sending/compose/MailDraft.h"

#include "recipients/Recipient.h"
#include "window/ErrorSentence.h"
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

// The first rows of a list by number, "…" for the others.
QString rowsNamed(const QList<EarlierSends::Row> &list)
{
    QStringList rows;
    for (const EarlierSends::Row &row : list.mid(0, NamedRows))
        rows.append(QString::number(row.row));
    if (list.size() > NamedRows)
        rows.append(QStringLiteral("…"));
    return rows.join(QStringLiteral(", "));
}

} // namespace

RunLog::RunLog(const QString &path, const ImportedFile &addressFile, const MailDraft &draft, Language language)
    : m_log(path, language), m_language(language), m_run(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_mail{addressFile.path, addressFile.sha256, MailHash(draft), draft.mailingId}
{
    try {
        m_log.open();
    } catch (const PostelloError &error) {
        throw explain(error, language);
    }
}

SendLogLine RunLog::entryFor(const Recipient &recipient) const
{
    SendLogLine line;
    line.run = m_run;
    line.addressFile = m_mail.addressFile;
    line.addressFileHash = m_mail.addressFileHash;
    line.mailHash = m_mail.mailHash;
    line.mailing = m_mail.mailingId;
    line.row = recipient.row;
    line.address = recipient.email;
    line.rowHash = RowHash(recipient);
    return line;
}

EarlierSends RunLog::earlierSends(const QList<Recipient> &range) const
{
    try {
        // Rows that got another mail to this list within the last day are named too: a mail
        // changed after a run broke off is no reason to send its first rows a second mail unasked.
        return FindEarlierSends(m_log.path(), m_mail, range, QDateTime::currentDateTime().addDays(-1));
    } catch (const PostelloError &error) {
        throw explain(error, m_language);
    }
}

void RunLog::skipped(const Recipient &recipient, const QString &reply)
{
    SendLogLine line = entryFor(recipient);
    line.time = m_now ? m_now() : QDateTime::currentDateTime();
    line.outcome = SendOutcome::Skipped;
    line.reply = reply;
    try {
        m_log.append(line, SendLog::Sync::Later);
    } catch (const PostelloError &error) {
        throw explain(error, m_language);
    }
}

PostelloError RunLog::explain(const PostelloError &error, Language language)
{
    const QString path = error.detail();
    return PostelloError(
        ErrorKind::SendLog,
        textsFor(language).sendLogFailed.arg(QDir::toNativeSeparators(path), ErrorSentence(error, language)), path);
}

std::optional<QSet<int>> AskWhichRowsToSkip(Language language, const EarlierSends &earlier,
                                           const RunQuestion &ask, const std::function<void(const QString &)> &warn)
{
    if (earlier.isEmpty())
        return QSet<int>();
    const Texts &texts = textsFor(language);

    QStringList paragraphs;
    if (!earlier.sent.isEmpty()) {
        const auto [first, last] = std::minmax_element(earlier.sent.begin(), earlier.sent.end(),
                                                       [](const auto &a, const auto &b) { return a.when < b.when; });
        const QString from = timeText(first->when, texts);
        const QString to = timeText(last->when, texts);
        const QString when = from == to ? from : texts.timeSpan.arg(from, to);
        paragraphs.append(texts.resumeSent.arg(earlier.sent.size()).arg(when, rowsNamed(earlier.sent)));
    }
    if (!earlier.unknown.isEmpty())
        paragraphs.append(texts.resumeUnknown.arg(earlier.unknown.size()).arg(rowsNamed(earlier.unknown)));
    if (earlier.mailingChanged && !earlier.sent.isEmpty())
        paragraphs.append(texts.resumeMailingChanged.str());
    if (!earlier.otherMail.isEmpty()) {
        const auto last = std::max_element(earlier.otherMail.begin(), earlier.otherMail.end(),
                                           [](const auto &a, const auto &b) { return a.when < b.when; });
        paragraphs.append(texts.recentOtherMail.arg(earlier.otherMail.size())
                              .arg(timeText(last->when, texts), rowsNamed(earlier.otherMail)));
    }
    // Rows that got another mailing alone leave nothing to skip: the warning, and the run
    // sends to them unless cancelled.
    if (earlier.sent.isEmpty() && earlier.unknown.isEmpty()) {
        if (warn)
            warn(paragraphs.join(QStringLiteral("\n\n")));
        return QSet<int>();
    }
    paragraphs.append(texts.resumeAsk.str());

    const QString question = paragraphs.join(QStringLiteral("\n\n"));
    const QString skip = texts.resumeSkip.str();
    const QString again = texts.resumeSendAgain.str();
    const QString cancel = texts.resumeCancel.str();
    switch (ask(question, skip, again, cancel)) {
    case Answer::Yes: {
        // Only rows that got this mailing, or may have: another mailing is no reason to leave
        // a row out.
        QSet<int> rows;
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
