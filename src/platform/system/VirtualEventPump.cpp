#include "platform/system/VirtualEventPump.h"

void VirtualEventPump::sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    m_now += static_cast<quint32>(milliseconds);
    m_slept += static_cast<quint64>(milliseconds);
}

void VirtualEventPump::processEvents()
{
    ++m_passes;
    m_now += m_quantum;
    if (m_everyPass)
        m_everyPass();
    // Actions may schedule further actions; run only those due now.
    while (!m_due.empty() && m_due.begin()->first <= m_now) {
        auto action = std::move(m_due.begin()->second);
        m_due.erase(m_due.begin());
        action();
    }
}

void VirtualEventPump::schedule(quint32 atTick, std::function<void()> action)
{
    m_due.emplace(atTick, std::move(action));
}

