#pragma once

#include <QByteArray>

#include <functional>

class QObject;

// SIGINT (Ctrl+C) and SIGTERM as the user's request to stop, for both programs. The signal
// handler only notes the signal; the program hears of it from its event loop (also from the
// local loop a network wait runs), so the request reaches the send run from the same place
// a click on the Stop button would, whatever the run is waiting for.
namespace StopSignals {

// Installs the handlers of SIGINT and SIGTERM. Each is one-shot: after the first signal the
// default action is back, so a second signal ends the process at once.
void install();

// True once a stop signal came.
[[nodiscard]] bool received();

// Calls `handler` once, from the event loop of the calling thread, as soon as a stop signal
// came (at once when one came before). The watch lives as long as `context`. Needs a
// QCoreApplication.
void onSignal(QObject *context, std::function<void()> handler);

// While one lives, a stop signal ends the process at once, from the signal handler, with
// `status`, after writing `note` to standard error: for work that sends nothing and leaves
// nothing half-written (reading the list and the mail text), which a long read would
// otherwise finish first. A signal that came before it was made ends the process when it is
// made. Not nested.
class ExitAtOnce
{
public:
    ExitAtOnce(int status, const QByteArray &note);
    ~ExitAtOnce();
    ExitAtOnce(const ExitAtOnce &) = delete;
    ExitAtOnce &operator=(const ExitAtOnce &) = delete;
};

} // namespace StopSignals
