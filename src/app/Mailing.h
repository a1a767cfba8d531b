#pragma once

#include "window/Language.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class WindowOps;
struct ProgramState;

// One mailing as the window holds it: the list, the mail and the run's options. The window
// keeps the current one in the user's configuration folder as it changes, and it can be saved
// to and opened from a file, also by postello-send (--mailing).
//
// The file is UTF-8 text: the line "Postello-Mailing: 1", then one "Key: value" line per
// field (Adressen, Betreff, Anhang, Anrede, Titel, Prioritaet, Empfangsbestaetigung, Erster,
// Letzter, Pause; the kept mailing also Zustand), an empty line, and the mail text as typed,
// one paragraph a line. In values a backslash, a CR and an LF are written \\, \r and \n.
// Unknown keys are left alone, so a newer program's file still opens.
struct Mailing
{
    QString addressFile;   // the imported list; empty: none
    QString subject;       // edtSubject
    QString attachment;    // FName as it stands
    int form = 0;          // AnredeWahl
    bool title = false;    // chkTitel
    int priority = 2;      // cboPriority
    bool receipt = false;  // chkReturnReceipt
    QString first;         // VonEd as typed
    QString last;          // BisED as typed
    QString pause;         // Pause as typed
    QStringList text;      // Memo1's paragraphs; empty: the memo still holds its sample
    bool operator==(const Mailing &) const = default;
};

// Where the kept mailing stands: being edited, in a run, or left by a program that closed
// (Kept: with edits that were never saved to a file, so the next start offers it back). A
// kept mailing that is Editing or Sending at the next start was left by a program that ended
// without closing (a crash, a kill), Sending in the middle of a run.
enum class MailingState { Editing, Sending, Closed, Kept };

struct MailingFile
{
    Mailing mailing;
    std::optional<MailingState> state; // the kept mailing's; empty in a saved one
};

[[nodiscard]] QByteArray formatMailing(const Mailing &mailing, std::optional<MailingState> state = {});
// Nullopt when the bytes are no mailing (the first line is not the format's).
[[nodiscard]] std::optional<MailingFile> parseMailing(const QByteArray &bytes);

// Writes the file atomically (a temporary file, then renamed over it). Raises PostelloError
// naming the file when it cannot be written.
void writeMailingFile(const QString &path, const Mailing &mailing, Language language,
                      std::optional<MailingState> state = {});
// Raises PostelloError naming the file when it cannot be read or is no mailing.
[[nodiscard]] MailingFile readMailingFile(const QString &path, Language language);

// The mailing the window holds now.
[[nodiscard]] Mailing mailingOfWindow(const WindowOps &ui, const ProgramState &st);

// Puts a mailing into the window: imports its list (when it names one) as the import button
// does, then subject, text, attachment, form, title, priority, receipt, range and pause.
// A list that cannot be imported raises as the import does, after all the other fields.
void ShowMailing(WindowOps &ui, ProgramState &st, const Mailing &mailing, const QString &firstNamesFile);
