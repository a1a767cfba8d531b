#include "app/cli/InterruptPump.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void onSigint(int)
{
    interrupted = 1;
}

} // namespace

void installInterruptHandler()
{
#ifdef _WIN32
    // The C runtime resets the handler before each call: the next Ctrl+C ends the program.
    std::signal(SIGINT, onSigint);
#else
    struct sigaction action {};
    action.sa_handler = onSigint;
    sigemptyset(&action.sa_mask);
    // One-shot: the second Ctrl+C gets the default action and ends the process.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
#endif
}

bool interruptRequested()
{
    return interrupted != 0;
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
    m_seen = true;
    if (m_onInterrupt)
        m_onInterrupt();
}
