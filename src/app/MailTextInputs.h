#pragma once

#include "sending/compose/FormattedText.h"
#include "sending/compose/Mailing.h"

#include <QStringList>

#include "window/Language.h"

#include <optional>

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
// A file named *.html / *.htm or *.md is a formatted text (HTML or Markdown, its pictures
// beside it): it becomes the mailing's formatted text and the memo shows its plain form; any
// other file is plain text and ends a formatted text.
void LoadMailText(WindowOps &ui, ProgramState &st, const QString &path);

// A mail-text file as LoadMailText reads it: its lines (a formatted text's plain form) and,
// for a formatted text, its source.
struct MailTextFile
{
    QStringList lines;
    std::optional<FormattedSource> formatted;
};
[[nodiscard]] MailTextFile ReadMailTextFile(const QString &path);

// Makes `source` the mailing's formatted text and shows its plain form in the memo. Typing
// into the memo afterwards makes the mail plain again (readMailDraft).
void ShowFormattedText(WindowOps &ui, ProgramState &st, const FormattedSource &source);

// The formatted kind a mail-text file's name gives; nullopt: plain text.
[[nodiscard]] std::optional<FormattedSource::Kind> formattedKindOf(const QString &path);


// Click on `SelectBut`: puts the full path of the file chosen in `OpenDialog2` into `FName`;
// cancelling keeps what `FName` held. Nothing checks the file.
void AnhangSelektieren(WindowOps &ui, ProgramState &st);

// An item of `AnredeWahl` chosen: `chkTitel` is enabled for the formal form (item 1) only.
// Its checked state never changes here.
void AnredeClick(WindowOps &ui, ProgramState &st);

// Takes over what the attachments dialog chose (`choice`: the mailing with its attachments,
// copies and size limit changed): all of them, the copies and the limit into the mailing;
// `FName` shows them (ShowAttachments).
void applyMailingChoice(WindowOps &ui, ProgramState &st, const Mailing &choice);

// What `FName` shows of a mailing: its first attachment, how many more it has, and its
// copies ("/p/Einladung.pdf (+1 weitere); Kopien: Cc 2"); one attachment alone is its path.
[[nodiscard]] QString attachmentSummary(const Mailing &mailing, Language language);
void ShowAttachments(WindowOps &ui, const ProgramState &st);
