#include "sending/run/RunRowStates.h"

#include "recipients/Recipient.h"
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientList.h"
#include "window/WindowOps.h"

namespace {

// The sentence of an error line "Type: sentence".
QString sentenceOf(const QString &error)
{
    const qsizetype colon = error.indexOf(QStringLiteral(": "));
    return colon < 0 ? error : error.mid(colon + 2);
}

} // namespace

void RunRowStates::note(int index, int total, const Recipient &recipient, RowState state, const QString &reason)
{
    if (!m_started) {
        m_started = true;
        const int first = recipient.row - index + 1;
        for (int row = qMax(first, 1); row <= qMin(first + total - 1, m_list.size()); ++row) {
            m_list.setState(row, RowState::None);
            showRowState(m_ui, m_list, row, m_language);
        }
    }
    if (!m_list.holds(recipient.row))
        return;
    m_done.insert(recipient.row);
    m_list.setState(recipient.row, state, reason);
    showRowState(m_ui, m_list, recipient.row, m_language);
}

void RunRowStates::mailSent(int index, int total, const Recipient &recipient)
{
    note(index, total, recipient, RowState::Sent);
    if (m_next)
        m_next->mailSent(index, total, recipient);
}

void RunRowStates::mailFailed(int index, int total, const Recipient &recipient, const QString &error)
{
    note(index, total, recipient, RowState::Failed, sentenceOf(error));
    if (m_next)
        m_next->mailFailed(index, total, recipient, error);
}

void RunRowStates::mailUnknown(int index, int total, const Recipient &recipient, const QString &error)
{
    note(index, total, recipient, RowState::Unsure, sentenceOf(error));
    if (m_next)
        m_next->mailUnknown(index, total, recipient, error);
}

void RunRowStates::mailSkipped(int index, int total, const Recipient &recipient)
{
    note(index, total, recipient, RowState::Skipped);
    if (m_next)
        m_next->mailSkipped(index, total, recipient);
}

void RunRowStates::mailSuppressed(int index, int total, const Recipient &recipient)
{
    note(index, total, recipient, RowState::Suppressed);
    if (m_next)
        m_next->mailSuppressed(index, total, recipient);
}

void RunRowStates::mailWaiting(int index, int total, const Recipient &recipient, int nextTry, quint32 waitMs,
                               const QString &error)
{
    if (m_next)
        m_next->mailWaiting(index, total, recipient, nextTry, waitMs, error);
}

void RunRowStates::runEnded(const SendResult &result)
{
    using End = SendResult::End;
    // A run that reached its rows: the rows of its range it did not get to are left.
    const bool reachedRows = m_started || result.end == End::Finished || result.end == End::Stopped
                             || result.end == End::DailyLimit;
    if (reachedRows) {
        for (int row = qMax(result.first, 1); row <= qMin(result.last, m_list.size()); ++row) {
            if (m_done.contains(row))
                continue;
            m_list.setState(row, RowState::Left);
            showRowState(m_ui, m_list, row, m_language);
        }
    }
    if (m_next)
        m_next->runEnded(result);
}
