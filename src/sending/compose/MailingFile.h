#pragma once

#include "sending/compose/Mailing.h"
#include "window/Language.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// Where the kept mailing stands: being edited, in a run, or left by a program that closed
// (Kept: with edits that were never saved to a file, so the next start offers it back). A
// kept mailing that is Editing or Sending at the next start was left by a program that ended
// without closing (a crash, a kill), Sending in the middle of a run.
enum class MailingState { Editing, Sending, Closed, Kept };

// A mailing file: UTF-8 text, the line "Postello-Mailing: 2", then one "Key: value" line per
// field (repeated keys for several attachments and column choices), an empty line, and the
// mail text, one paragraph a line (a formatted text: its source). In values a backslash, a CR
// and an LF are written \\, \r and \n. The key "Textzeilen" counts the text's lines, so that a
// file cut short is told from a whole one. Keys of a newer program are kept on rewrite.
// Files of the first format ("Postello-Mailing: 1", the window's fields only) still open.
struct MailingFile
{
    Mailing mailing;
    std::optional<MailingState> state; // the kept mailing's; empty in a saved one
};

// The newest format this program writes and reads.
inline constexpr int MailingFormatVersion = 2;

// Why bytes are no mailing this program can open: not a mailing file at all, one of a newer
// format, or one whose line `line` (from 1) is wrong: a value out of range, or the file ends early.
struct MailingFileFault
{
    enum class Kind { NotAMailing, NewerFormat, BadValue, Truncated };
    Kind kind = Kind::NotAMailing;
    int line = 0;
    QString key;   // the key of a bad value
    QString value; // the value as written, or the newer format's number
};

[[nodiscard]] QByteArray formatMailing(const Mailing &mailing, std::optional<MailingState> state = {});
[[nodiscard]] std::variant<MailingFile, MailingFileFault> parseMailing(const QByteArray &bytes);

// The fault's message naming the file, in `language`.
[[nodiscard]] QString mailingFileFaultText(const MailingFileFault &fault, const QString &path, Language language);

// Writes the file atomically (a temporary file, then renamed over it). Raises PostelloError
// naming the file when it cannot be written.
void writeMailingFile(const QString &path, const Mailing &mailing, Language language,
                      std::optional<MailingState> state = {});
// Raises PostelloError naming the file (and the line) when it cannot be read or is no
// mailing this program can open; a formatted text gets its plain form.
[[nodiscard]] MailingFile readMailingFile(const QString &path, Language language);

// A mailing file from elsewhere (opened by the person, given to postello-send) names the folder
// its formatted text takes pictures from, and the pictures picked for it: both are outside
// input that could reach any image on the machine. They are kept only where they lie in the
// mailing file's own folder (`path`'s) or below it; the text's folder is that folder otherwise.
// The kept mailing, which the program writes into the user's own folder, needs none of this.
void confineToFolderOf(Mailing &mailing, const QString &path);
