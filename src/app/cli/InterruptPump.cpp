/*
 * Polls for a stop signal once the wrapped pump's work is done and turns it into one ordinary
 * callback.
 */
#include "app/cli/InterruptPump.h"

#include "platform/system/StopSignals.h"

void installInterruptHandler()
{
    StopSignals::install();
}

bool interruptRequested()
{
    return StopSignals::received();
}

InterruptPump::InterruptPump(EventPump &inner, std::function<void()> onInterrupt)
    : m_inner(inner), m_onInterrupt(std::move(onInterrupt))
{}

void InterruptPump::sleep(int milliseconds)
{
    m_inner.sleep(milliseconds);
    check();
}

void InterruptPump::processEvents()
{
    m_inner.processEvents();
    check();
}

void InterruptPump::check()
{
    if (m_seen || !interruptRequested())
        return;
    // Set before the callback runs, so a check() reached from inside it returns instead of calling
    // it again.
    m_seen = true;
    if (m_onInterrupt)
        m_onInterrupt();
}
