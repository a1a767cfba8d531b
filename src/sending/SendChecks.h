#pragma once

class WindowOps;
struct ProgramState;

// What the send run checks before it sends: the sender setting once before the first mail,
// each row's address before that row's mail.

// True when `SenderAdr` holds exactly one mail address. Otherwise shows a message box, in
// the interface language, that says which setting to fix (the sender address of the
// settings block), and returns false; the run then sends nothing.
[[nodiscard]] bool CheckSenderAddress(WindowOps &ui, const ProgramState &st);

// Raises PostelloError (ERecipientError), after writing the mail's diagnostic line, when the
// e-mail field of grid row `row` does not hold exactly one address; nothing is sent for the
// row then, whichever mailer is chosen.
void CheckRecipientRow(const WindowOps &ui, int row);
