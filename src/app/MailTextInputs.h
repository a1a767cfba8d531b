#pragma once

class QString;
class WindowOps;
struct ProgramState;

// Click into `Memo1`: the first click clears the memo (the sample text and anything typed
// before it); later clicks leave it alone.
void MemoEinKlick(WindowOps &ui, ProgramState &st);

// Double click into `Memo1`: replaces the memo's content by a text file chosen in
// `OpenDialog3` (LoadMailText). Cancelling changes nothing.
void MemoDoppelKlick(WindowOps &ui, ProgramState &st);

// Replaces the memo's content by the text file at `path`. The memo is cleared before the
// file is opened. Lines end at LF or CR LF, a lone CR is dropped, Ctrl+Z ends the file. The
// file is read as UTF-8 when it carries a byte-order mark (which is removed) or is valid
// UTF-8 as a whole, otherwise as Windows-1252. Throws PostelloError naming the file when it
// cannot be opened or read; the memo then keeps the lines appended so far.
void LoadMailText(WindowOps &ui, ProgramState &st, const QString &path);


// Click on `SelectBut`: puts the full path of the file chosen in `OpenDialog2` into `FName`;
// cancelling keeps what `FName` held. Nothing checks the file.
void AnhangSelektieren(WindowOps &ui, ProgramState &st);

// An item of `AnredeWahl` chosen: `chkTitel` is enabled for the formal form (item 1) only.
// Its checked state never changes here.
void AnredeClick(WindowOps &ui, ProgramState &st);
