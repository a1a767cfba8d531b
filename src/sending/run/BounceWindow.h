#pragma once

#include "sending/run/BounceFetch.h"
#include "window/Language.h"

#include <QString>

#include <optional>

class RecipientList;
class WindowOps;
struct RunFlags;

// The sentence of a refusal before any connection (empty for BounceRefusal::None).
[[nodiscard]] QString BounceRefusalText(BounceRefusal refusal, Language language);

// What the window fetches: the fetch itself, the suppression list the person may put the
// bounced addresses on (empty: none is offered), and, at a run's end, the copies it kept.
struct BounceWindowJob
{
    BounceFetchJob fetch;
    QString suppressionFile;
    std::optional<int> copiesKept;
};

// The window's "Fetch bounces", also at a run's end: the sending window says that the bounces
// are fetched, Stop ends the session at once, and the send, import and settings controls are
// locked as during a run; the window stays responsive meanwhile (the session pumps events).
// Then the bounced rows of the list show "bounced" with their reason, `Status` counts sent,
// bounced and delayed, and a box shows the summary (sent, bounced, delayed, without a row).
// With bounced addresses and a suppression list, that box is the question whether to put them
// on the list, each address with its reason; only "yes" puts them there (with the day and the
// reason), "no" and closing put none. A session that fails (no connection, a refused login)
// gives a message that names the server, why, and the server's reply; a stopped one says
// nothing more. Returns the summary when the mailbox was read.
std::optional<BounceSummary> FetchBouncesInWindow(WindowOps &ui, RunFlags &flags, RecipientList &list,
                                                  Language language, const BounceWindowJob &job);

// The wait before a run's end fetches the bounces: `Sendlab` counts down the minutes, Stop
// ends the wait. True when the time came, false when stopped.
[[nodiscard]] bool WaitBeforeFetchingBounces(WindowOps &ui, RunFlags &flags, Language language, int minutes);

// Shows the rows of `list` whose address bounced for good as RowState::Bounced with the
// reason, in the list and in the grid; returns how many rows.
int ShowBouncedRows(WindowOps &ui, RecipientList &list, const QList<BounceFinding> &findings, Language language);

// The same for the addresses that the send log at `sendLog` shows bounced (an imported list
// shows at once which of its addresses came back before); a log that cannot be read shows
// none, since the run says so itself. Returns how many rows.
int ShowLoggedBounces(WindowOps &ui, RecipientList &list, const QString &sendLog, Language language);
