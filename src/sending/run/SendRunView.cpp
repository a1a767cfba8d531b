#include "sending/run/SendRunView.h"

#include "sending/run/ScheduleWait.h"
#include "sending/run/SentCopies.h"

#include "recipients/Recipient.h"
#include "sending/compose/MailMerge.h"
#include "sending/run/RunFlags.h"
#include "sending/run/SendRun.h"
#include "sending/run/WindowRunReport.h"
#include "window/MainFormDesign.h"
#include "window/Texts.h"

#include <QDir>

void SendRunView::clearErrorList()
{
    m_ui.memoClear(Control::FehlForm_Memo1);
}

void SendRunView::message(const QString &text)
{
    m_ui.messageBox(text);
}

Answer SendRunView::ask(const QString &question, const QString &yes, const QString &no, const QString &cancel)
{
    return m_ask ? m_ask(question, yes, no, cancel) : m_ui.askYesNoCancel(question, yes, no, cancel);
}

void ShowRunRefusal(WindowOps &ui, const RunRefusal &refusal)
{
    for (const QString &line : refusal.listed)
        ui.memoAppendLine(Control::FehlForm_Memo1, line);
    if (!refusal.listed.isEmpty())
        ui.showWindow(Control::FehlForm);
    ui.messageBox(refusal.message);
}

void SendRunView::refuse(const RunRefusal &refusal)
{
    ShowRunRefusal(m_ui, refusal);
}

void SendRunView::allowStop(bool allowed)
{
    m_ui.setEnabled(Control::StopBut, allowed);
}

void SendRunView::startRows(int mails)
{
    m_mails = mails;
    m_reached = 0;
    m_ui.setText(Control::Status, designOf(Control::Status).text);
    m_ui.setProgressRange(Control::Gauge, 0, mails);
    m_ui.setProgressStep(Control::Gauge, 1);
    m_ui.setProgressPosition(Control::Gauge, 0);
    m_ui.repaint(Control::Gauge);
}

void SendRunView::rowReached(int row, const QString &email)
{
    m_ui.setSelectedRow(row);
    m_ui.repaint(Control::Adressen);
    if (row % 5 == 0)
        m_ui.setTopRow(row);
    m_ui.setText(Control::edtTo, email);
    ++m_reached;
    m_ui.setText(Control::Status, textsFor(m_language).listState.runPosition.arg(m_reached).arg(m_mails));
}

void SendRunView::connecting()
{
    m_ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Connecting));
    m_progress.show(0);
    m_ui.repaint(Control::MainForm);
}

void SendRunView::mailStarting()
{
    m_progress.show(0);
    m_ui.repaint(Control::MainForm);
}

void SendRunView::connectingAgain()
{
    m_ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Connecting));
    m_progress.show(0);
}

void SendRunView::retryWait(quint32 secondsLeft)
{
    m_ui.setText(Control::Sendlab,
                 textsFor(m_language).retryWait.arg(QStringLiteral("%1:%2").arg(secondsLeft / 60).arg(
                     secondsLeft % 60, 2, 10, QLatin1Char('0'))));
    m_progress.show();
}

void SendRunView::mailHandled()
{
    m_ui.repaint(Control::MainForm);
}

void SendRunView::rowDone(bool repaintMainWindow)
{
    m_ui.setProgressPosition(Control::Gauge, m_ui.progressPosition(Control::Gauge) + 1);
    m_ui.repaint(Control::Gauge);
    if (repaintMainWindow)
        m_ui.repaint(Control::MainForm);
}

void SendRunView::listFailedRow(const Recipient &recipient, const QString &reason, const QString &sendLog)
{
    ListFailedMail(m_ui, recipient, reason, sendLog, m_language);
}

void SendRunView::listCopyFailures(const QList<SentCopyFailure> &failures, const QString &sendLog)
{
    const Texts &texts = textsFor(m_language);
    for (const SentCopyFailure &failure : failures)
        m_ui.memoAppendLine(Control::FehlForm_Memo1,
                            texts.mailbox.copyFailedLine.arg(failure.row).arg(failure.address, failure.reason));
    if (!sendLog.isEmpty())
        noteSendLog(sendLog);
    m_ui.showWindow(Control::FehlForm);
}

void SendRunView::noteSendLog(const QString &sendLog)
{
    m_ui.memoAppendLine(Control::FehlForm_Memo1, textsFor(m_language).sendLogNote.arg(QDir::toNativeSeparators(sendLog)));
}

void SendRunView::minuteWait(quint32 secondsLeft)
{
    m_ui.setText(Control::Sendlab, textsFor(m_language).rules.minuteWait.arg(secondsLeft));
    m_progress.show();
}

void SendRunView::scheduleWait(const QDateTime &until, qint64 secondsLeft)
{
    const Texts &texts = textsFor(m_language);
    m_ui.setText(Control::Sendlab, texts.schedule.waiting.arg(until.toLocalTime().toString(texts.timeFormat.str()),
                                                              CountdownText(secondsLeft)));
    m_progress.show();
}

void SendRunView::showEnd(RunEnd end, const RunCounts &counts)
{
    const Texts &texts = textsFor(m_language);
    QString status = counts.left ? texts.rules.keepGoingCounts.arg(counts.sent)
                                       .arg(counts.failed)
                                       .arg(counts.skipped)
                                       .arg(*counts.left)
                                 : texts.runCounts.arg(counts.sent).arg(counts.failed).arg(counts.skipped);
    if (counts.copiesKept)
        status += QStringLiteral(". ") + texts.bounces.copiesKept.arg(*counts.copiesKept);
    m_ui.setText(Control::Status, status);
    switch (end) {
    case RunEnd::Finished:
        m_ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Finished));
        m_ui.setProgressPosition(Control::ProgressBar1, 100);
        break;
    case RunEnd::Failed:
    case RunEnd::LogFailed:
    case RunEnd::TooManyRefusals:
        m_ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Failed));
        break;
    case RunEnd::DailyLimit:
        m_ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::DailyLimit));
        break;
    case RunEnd::Stopped:
        // The sending window is not brought up again.
        m_ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Stopped));
        allowStop(false);
        return;
    case RunEnd::PauseError:
        // The error box tells; the label keeps the last mail's text and Stop stays until then.
        return;
    }
    allowStop(false);
    m_progress.show();
}

RunLock::RunLock(WindowOps &ui, RunFlags &flags) : m_ui(ui), m_flags(flags)
{
    for (size_t i = 0; i < Locked.size(); ++i) {
        m_wasEnabled[i] = ui.isEnabled(Locked[i]);
        ui.setEnabled(Locked[i], false);
    }
    flags.SendRunActive = true;
}

RunLock::~RunLock()
{
    for (size_t i = 0; i < Locked.size(); ++i)
        m_ui.setEnabled(Locked[i], m_wasEnabled[i]);
    m_flags.SendRunActive = false;
}
