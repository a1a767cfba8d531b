#pragma once

class WindowOps;
struct ProgramState;

// The texts the run puts into `Sendlab` (the same in both interface languages).
namespace SendRunText {
inline constexpr const char *Connecting = "Verbinde mit Mail Server";
inline constexpr const char *Finished = "... Finished / Fertig !!!";
inline constexpr const char *Failed = "... Error / Fehler !!!";
inline constexpr const char *Stopped = "Break / Abbruch";
}

// Click handler of `SendBut`: clears StopRequested and runs SendRange. While the run is under
// way the send and import buttons and the settings block are locked; they are unlocked
// whatever way the run ends.
void SendAll(WindowOps &ui, ProgramState &st);

// Click handler of `StopBut`: asks the run to stop at its next check between two mails.
void Anhalten(WindowOps &ui, ProgramState &st);

// Sends one mail per row from `VonEd` to `BisED`, waiting between mails, stopping at the
// first failed mail (listed in the error window) or when the user pressed Stop. Like an
// empty subject, a sender address that is not one valid address stops the run before the
// first mail with a message box; a row whose e-mail field is not one valid address fails
// like a refused mail, before anything is sent for it. Raises a
// PostelloError for a range whose last row lies more than one below the first, and for a
// pause text that is not a whole number (after the mail that was just sent).
void SendRange(WindowOps &ui, ProgramState &st);
