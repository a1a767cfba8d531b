#include "platform/system/StopSignals.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifndef _WIN32
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t stopSignal = 0;

// ExitAtOnce: while set, the handler ends the process with exitStatus after the note.
volatile std::sig_atomic_t exitAtOnce = 0;
int exitStatus = 0;
char exitNote[512];
std::size_t exitNoteSize = 0;

void exitNow()
{
#ifndef _WIN32
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, exitNote, exitNoteSize);
    ::_exit(exitStatus);
#else
    std::fwrite(exitNote, 1, exitNoteSize, stderr);
    std::_Exit(exitStatus);
#endif
}

#ifndef _WIN32
// The self-pipe: the handler writes a byte, a socket notifier wakes the event loop.
int wakePipe[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    stopSignal = 1;
    if (exitAtOnce)
        exitNow();
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        // Nothing to do when the pipe is full: a byte already waits.
        [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    }
}
#else
extern "C" void onStopSignal(int)
{
    stopSignal = 1;
    if (exitAtOnce)
        exitNow();
}
#endif

} // namespace

void StopSignals::install()
{
#ifdef _WIN32
    // The C runtime resets the handler before each call: the next signal ends the program.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
#else
    if (wakePipe[0] < 0 && ::pipe(wakePipe) == 0) {
        for (int fd : wakePipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // One-shot: the second signal gets the default action and ends the process.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

bool StopSignals::received()
{
    return stopSignal != 0;
}

void StopSignals::onSignal(QObject *context, std::function<void()> handler)
{
    auto fired = std::make_shared<bool>(false);
    auto once = [fired, handler = std::move(handler)] {
        if (*fired || !received())
            return;
        *fired = true;
        handler();
    };
#ifndef _WIN32
    if (wakePipe[0] >= 0) {
        auto *notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, context);
        // The byte stays in the pipe, so every watch hears of it; each then goes quiet.
        QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, once] {
            notifier->setEnabled(false);
            once();
        });
        QTimer::singleShot(0, context, once);
        return;
    }
#endif
    // No pipe: look at the flag a few times a second.
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, once);
    poll->start(100);
}

StopSignals::ExitAtOnce::ExitAtOnce(int status, const QByteArray &note)
{
    exitStatus = status;
    exitNoteSize = std::min(static_cast<std::size_t>(note.size()), sizeof exitNote);
    std::memcpy(exitNote, note.constData(), exitNoteSize);
    exitAtOnce = 1;
    if (received())
        exitNow();
}

StopSignals::ExitAtOnce::~ExitAtOnce()
{
    exitAtOnce = 0;
}
