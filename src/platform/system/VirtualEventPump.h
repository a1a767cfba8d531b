#pragma once

#include "platform/system/EventPump.h"

#include <functional>
#include <map>

// A virtual clock: time moves only when the program sleeps or pumps. Each pass of event
// processing advances it by `quantum` ms and runs the actions that fell due, so a test can
// "click Stop at 2.5 s" and a ten-row send run takes milliseconds.
class VirtualEventPump : public EventPump
{
public:
    quint32 tickCount() override { return m_now; }
    void sleep(int milliseconds) override;
    void processEvents() override;

    // Runs `action` at the first pass of event processing at or after `atTick`.
    void schedule(quint32 atTick, std::function<void()> action);
    // Runs `action` at every pass of event processing (e.g. to count passes).
    void onEveryPass(std::function<void()> action) { m_everyPass = std::move(action); }
    void setQuantum(quint32 ms) { m_quantum = ms; }
    void setNow(quint32 now) { m_now = now; }

    [[nodiscard]] quint64 passes() const { return m_passes; }
    [[nodiscard]] quint64 sleptMs() const { return m_slept; }

private:
    quint32 m_now = 0;
    quint32 m_quantum = 10;
    quint64 m_passes = 0;
    quint64 m_slept = 0;
    std::multimap<quint32, std::function<void()>> m_due;
    std::function<void()> m_everyPass;
};
