#pragma once

#include "platform/system/EventPump.h"

#include <functional>

// Ctrl+C and SIGTERM for the command line. The signal handler only sets a flag; the pump
// looks at it after every pass of event processing and every sleep, and the event loop
// hears of it at once (StopSignals::onSignal), so the stop request reaches the run from the
// same place a click on the Stop button would, also in the middle of a network wait.

// Installs the handlers of SIGINT and SIGTERM. The first signal sets the flag; the handler
// then returns to the default, so a second one ends the process at once.
void installInterruptHandler();
[[nodiscard]] bool interruptRequested();

// Forwards to another pump and calls `onInterrupt` once, at the first check that finds
// the flag set.
class InterruptPump : public EventPump
{
public:
    InterruptPump(EventPump &inner, std::function<void()> onInterrupt);

    quint32 tickCount() override { return m_inner.tickCount(); }
    void sleep(int milliseconds) override;
    void processEvents() override;

    // Looks at the flag now (also for callers between two steps of their own).
    void check();

private:
    EventPump &m_inner;
    std::function<void()> m_onInterrupt;
    bool m_seen = false;
};
