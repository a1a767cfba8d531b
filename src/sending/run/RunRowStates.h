#pragma once

#include "sending/run/SendRun.h"
#include "window/Language.h"

#include <QSet>

class RecipientList;
class WindowOps;

// Keeps what a run does with each row of its range in the list (RecipientList::setState) and
// shows it in the grid as the run goes: sent, failed with the reason, maybe sent, left out (as
// sent before, or for the suppression list); at the end the rows of the range the run did not
// get to are left. Rows outside the range keep what an earlier run left them in. Everything it
// is told goes on to `next` (when given), such as the window's report.
class RunRowStates : public SendObserver
{
public:
    RunRowStates(RecipientList &list, WindowOps &ui, Language language, SendObserver *next = nullptr)
        : m_list(list), m_ui(ui), m_language(language), m_next(next)
    {}

    void mailSent(int index, int total, const Recipient &recipient) override;
    void mailFailed(int index, int total, const Recipient &recipient, const QString &error) override;
    void mailUnknown(int index, int total, const Recipient &recipient, const QString &error) override;
    void mailSkipped(int index, int total, const Recipient &recipient) override;
    void mailSuppressed(int index, int total, const Recipient &recipient) override;
    void mailWaiting(int index, int total, const Recipient &recipient, int nextTry, quint32 waitMs,
                     const QString &error) override;
    void runEnded(const SendResult &result) override;

private:
    // The first mail of the run clears the states of its range (told by the mail's place in it).
    void note(int index, int total, const Recipient &recipient, RowState state, const QString &reason = QString());

    RecipientList &m_list;
    WindowOps &m_ui;
    Language m_language;
    SendObserver *m_next;
    bool m_started = false;
    QSet<int> m_done; // the rows this run told of
};
