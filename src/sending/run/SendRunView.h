#pragma once

#include "sending/run/RunLog.h"
#include "sending/transport/MailTransport.h"
#include "window/Language.h"
#include "window/WindowOps.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

struct Recipient;
struct RunFlags;
struct RunRefusal;
struct SentCopyFailure;

// How a send run that reached its rows ended, as the window shows it.
enum class RunEnd {
    Finished,   // through the last row of the range
    Failed,     // a mail failed or may have gone out: the run stopped at it
    Stopped,    // the user pressed Stop
    LogFailed,  // the send log could not be written: no further mail
    PauseError, // the pause text is no whole number (the error box says so)
    DailyLimit, // the day's limit of recipients was reached
    TooManyRefusals, // the server refused so many recipients in a row that it may refuse all
};

// What a run did with its rows.
struct RunCounts
{
    int sent = 0;
    int failed = 0;
    int skipped = 0;
    // A run that goes on past refused recipients: the rows it did not get to (none: the
    // counts as always).
    std::optional<int> left;
    // A run that keeps a copy of each mail in the mailbox: the copies kept.
    std::optional<int> copiesKept;
};

// Every window write of a send run: its message boxes and its question, the grid's
// highlight, the gauge, the sending window, the error list, Stop and the end. The
// transports write their own progress through the SendProgress they are given (progress()).
class SendRunView
{
public:
    // `ask` answers the question about rows sent before; empty: the window asks the user.
    SendRunView(WindowOps &ui, Language language, RunQuestion ask = {})
        : m_ui(ui), m_language(language), m_ask(std::move(ask)), m_progress(ui)
    {}

    [[nodiscard]] SendProgress &progress() { return m_progress; }
    // The progress of one try of a mail, told to `watch` when the mail is handed over.
    [[nodiscard]] SendProgress progress(HandOverWatch *watch) { return SendProgress(m_ui, watch); }
    // The clock and the waits of the run.
    [[nodiscard]] EventPump &pump() { return m_ui.pump(); }

    // Before the run's checks: the error list is emptied, also when the run goes no further.
    void clearErrorList();
    void message(const QString &text);
    [[nodiscard]] Answer ask(const QString &question, const QString &yes, const QString &no, const QString &cancel);
    // The check before the first mail refused the run: the refused rows in the error list,
    // which is shown, then the message box.
    void refuse(const RunRefusal &refusal);
    void allowStop(bool allowed);

    // The rows start: the gauge counts the range's mails; the end's counts are cleared.
    void startRows(int mails);
    // The run reached `row`: highlighted (and every fifth row scrolled to the top), its
    // address in `edtTo`, and `Status` tells which of the range's mails is under way
    // ("7 von 20").
    void rowReached(int row, const QString &email);
    // The row's mail is about to be handed to the transport.
    void connecting();
    // A mail over a kept connection starts: the bar from nought, without "connecting"; the
    // transport says so when it opens a connection.
    void mailStarting();
    // Another try of the row's mail starts.
    void connectingAgain();
    // The tries wait before the next one (%1 m:ss left).
    void retryWait(quint32 secondsLeft);
    // The transport returned (whatever it did).
    void mailHandled();
    // The gauge moves on by one row sent or skipped; after a sent mail the main window too.
    void rowDone(bool repaintMainWindow);
    // The row whose mail failed, in the error window, with the send log's path when there is one.
    void listFailedRow(const Recipient &recipient, const QString &reason, const QString &sendLog);
    // The mails whose copy in "Sent" could not be kept, each with why, in the error window
    // (shown), with the send log's path when there is one.
    void listCopyFailures(const QList<SentCopyFailure> &failures, const QString &sendLog);
    // Where the send log is, once under the refused rows of a run that went on past them.
    void noteSendLog(const QString &sendLog);
    // `Sendlab` while the run waits for the minute's limit (%1 seconds left).
    void minuteWait(quint32 secondsLeft);
    // `Sendlab` while the run waits for its start, its sending hours or the next day.
    void scheduleWait(const QDateTime &until, qint64 secondsLeft);
    // The end of the rows, written once: the sending window's label and bar, Stop, and how
    // many mails were sent, failed and skipped.
    void showEnd(RunEnd end, const RunCounts &counts);

private:
    WindowOps &m_ui;
    Language m_language;
    RunQuestion m_ask;
    SendProgress m_progress;
    int m_mails = 0;   // the range's mails
    int m_reached = 0; // the rows reached so far
};

// Shows a refusal of the check before the first mail outside a run (the test mail) as the
// run does.
void ShowRunRefusal(WindowOps &ui, const RunRefusal &refusal);

// The controls a run locks, so that a click during a pumped wait cannot start a second run
// inside the first, re-import the list under it, or change the settings it sends with.
// Unlocked as they were when the lock ends, whatever way the run ends.
class RunLock
{
public:
    RunLock(WindowOps &ui, RunFlags &flags);
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

private:
    static constexpr std::array Locked = {
        Control::SendBut,     Control::ImportBut,  Control::ConfigBut, Control::SConfigBut, Control::SSLTYP,
        Control::SMTPServer,  Control::SMTPPort,   Control::edtAccount, Control::edtPassword, Control::cboAuthType,
        Control::ReplyName,   Control::SenderAdr,  Control::SenderName, Control::BounceBut,  Control::MailboxBut,
    };
    WindowOps &m_ui;
    RunFlags &m_flags;
    std::array<bool, Locked.size()> m_wasEnabled{};
};
