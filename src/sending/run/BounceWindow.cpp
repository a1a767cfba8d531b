#include "sending/run/BounceWindow.h"

#include "platform/mail/MailAddress.h"
#include "platform/system/EventPump.h"
#include "platform/system/PostelloError.h"
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientList.h"
#include "sending/run/RunFlags.h"
#include "sending/run/ScheduleWait.h"
#include "sending/run/SendRun.h"
#include "sending/run/SendRunView.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QDir>
#include <QHash>

namespace {

// At most this many addresses are named in the question; the rest are counted.
constexpr int ListedAddresses = 20;
// A remote server's reason is cut here in the question, so that the box stays on the screen.
constexpr int ReasonChars = 100;

QString bare(const QString &address)
{
    try {
        const QString parsed = MailAddress::parse(address).address;
        if (!parsed.isEmpty())
            return parsed.trimmed().toLower();
    } catch (const PostelloError &) {
        // A row whose address is no address is no row a mail went to.
    }
    return address.trimmed().toLower();
}

QString cut(const QString &text)
{
    QString flat = text.simplified();
    return flat.size() > ReasonChars ? flat.left(ReasonChars - 1) + QStringLiteral("…") : flat;
}

QString summaryText(const BounceSummary &summary, std::optional<int> copiesKept, Language language)
{
    const BounceTexts &says = textsFor(language).bounces;
    QString text = says.windowSummary.arg(summary.server)
                       .arg(summary.sent)
                       .arg(summary.bounced)
                       .arg(summary.delayed)
                       .arg(summary.unmatched);
    if (summary.failed > 0)
        text += u'\n' + says.failedCount.arg(summary.failed);
    if (copiesKept)
        text += u'\n' + says.copiesKept.arg(*copiesKept);
    return text;
}

// The message for a session that failed: the server, our sentence, and the server's reply
// where the sentence does not hold it already.
QString failureText(const std::exception &error, const QString &server, Language language)
{
    const BounceTexts &says = textsFor(language).bounces;
    const QString sentence = ErrorSentence(error, language);
    QString text = says.fetchFailed.arg(server, sentence);
    if (const auto *failure = dynamic_cast<const PostelloError *>(&error)) {
        const QString reply = failure->detail().trimmed();
        if (!reply.isEmpty() && !sentence.contains(reply))
            text += u'\n' + says.serverReply.arg(cut(reply));
    }
    return text;
}

} // namespace

QString BounceRefusalText(BounceRefusal refusal, Language language)
{
    const BounceTexts &says = textsFor(language).bounces;
    switch (refusal) {
    case BounceRefusal::None: return {};
    case BounceRefusal::NoServer: return says.noImapServer.str();
    }
    return {};
}

int ShowBouncedRows(WindowOps &ui, RecipientList &list, const QList<BounceFinding> &findings, Language language)
{
    QHash<QString, QString> reasonOf; // address -> reason
    for (const BounceFinding &finding : findings) {
        if (finding.kind == BounceFinding::Kind::Bounced && finding.line)
            reasonOf.insert(bare(finding.line->address), finding.recipient.reason());
    }
    if (reasonOf.isEmpty())
        return 0;
    int shown = 0;
    for (int row = 1; row <= list.size(); ++row) {
        const auto it = reasonOf.constFind(bare(list[row].email));
        if (it == reasonOf.constEnd())
            continue;
        list.setState(row, RowState::Bounced, *it);
        showRowState(ui, list, row, language);
        ++shown;
    }
    return shown;
}

int ShowLoggedBounces(WindowOps &ui, RecipientList &list, const QString &sendLog, Language language)
{
    if (sendLog.isEmpty())
        return 0;
    QHash<QString, SendLogLine> bounced;
    try {
        bounced = BouncedAddresses(sendLog);
    } catch (const PostelloError &) {
        return 0;
    }
    if (bounced.isEmpty())
        return 0;
    int shown = 0;
    for (int row = 1; row <= list.size(); ++row) {
        const auto it = bounced.constFind(bare(list[row].email));
        if (it == bounced.constEnd())
            continue;
        list.setState(row, RowState::Bounced, it->reply);
        showRowState(ui, list, row, language);
        ++shown;
    }
    return shown;
}

bool WaitBeforeFetchingBounces(WindowOps &ui, RunFlags &flags, Language language, int minutes)
{
    if (minutes <= 0)
        return true;
    flags.StopRequested = false;
    RunLock lock(ui, flags);
    ui.setEnabled(Control::StopBut, true);
    SendProgress progress(ui);
    const Text &waiting = textsFor(language).bounces.waitingToFetch;
    for (qint64 left = qint64(minutes) * 60; left > 0 && !flags.StopRequested; --left) {
        ui.setText(Control::Sendlab, waiting.arg(CountdownText(left)));
        progress.show();
        PumpedWait(ui.pump(), 1000, [&flags] { return flags.StopRequested; });
    }
    ui.setEnabled(Control::StopBut, false);
    if (flags.StopRequested) {
        ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Stopped));
        return false;
    }
    return true;
}

std::optional<BounceSummary> FetchBouncesInWindow(WindowOps &ui, RunFlags &flags, RecipientList &list,
                                                  Language language, const BounceWindowJob &job)
{
    const Texts &texts = textsFor(language);
    const BounceTexts &says = texts.bounces;
    const QString server = QStringLiteral("%1:%2").arg(job.fetch.account.host).arg(job.fetch.account.port);
    std::optional<BounceSummary> fetched;
    {
        flags.StopRequested = false;
        RunLock lock(ui, flags);
        ui.setEnabled(Control::StopBut, true);
        ui.setText(Control::Sendlab, says.fetching.arg(server));
        SendProgress(ui).show();
        BounceFetchJob fetch = job.fetch;
        fetch.stop = [&flags, stop = job.fetch.stop] { return flags.StopRequested || (stop && stop()); };
        try {
            fetched = FetchBounces(fetch);
        } catch (const PostelloError &error) {
            ui.setEnabled(Control::StopBut, false);
            if (error.kind() == ErrorKind::Stopped || flags.StopRequested) {
                ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Stopped));
                return std::nullopt;
            }
            ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Failed));
            ui.messageBox(failureText(error, server, language));
            return std::nullopt;
        } catch (const std::exception &error) {
            ui.setEnabled(Control::StopBut, false);
            ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Failed));
            ui.messageBox(failureText(error, server, language));
            return std::nullopt;
        }
        ui.setEnabled(Control::StopBut, false);
        ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Finished));
    }
    BounceSummary &summary = *fetched;
    summary.copiesKept = job.copiesKept;
    (void)ShowBouncedRows(ui, list, summary.findings, language);
    ui.setText(Control::Status, says.statusLine.arg(summary.sent).arg(summary.bounced).arg(summary.delayed));

    const QString told = summaryText(summary, job.copiesKept, language);
    const QList<BounceFinding> candidates = summary.toSuppress();
    if (candidates.isEmpty() || job.suppressionFile.isEmpty()) {
        ui.messageBox(told);
        return fetched;
    }
    QStringList lines;
    for (const BounceFinding &finding : candidates.mid(0, ListedAddresses))
        lines.append(says.suppressLine.arg(bare(finding.line->address), cut(finding.recipient.reason())));
    if (candidates.size() > ListedAddresses)
        lines.append(says.moreAddresses.arg(candidates.size() - ListedAddresses));
    const QString listed = lines.join(u'\n');
    const QString question = told + QStringLiteral("\n\n")
                             + (candidates.size() == 1 ? says.suppressQuestionOne.arg(listed)
                                                       : says.suppressQuestion.arg(candidates.size()).arg(listed));
    const Answer answer = ui.askYesNoCancel(question, says.suppressYes, says.suppressNo, says.suppressCancel);
    if (answer != Answer::Yes)
        return fetched;
    const QStringList added = SuppressBounces(job.suppressionFile, candidates, QDate::currentDate());
    const QString file = QDir::toNativeSeparators(job.suppressionFile);
    ui.messageBox(added.size() == 1 ? says.suppressedWindowOne.arg(file) : says.suppressedWindow.arg(added.size()).arg(file));
    return fetched;
}
