#pragma once

#include "config/SmtpSettings.h"
#include "recipients/RecipientTypes.h"

#include <QHash>
#include <QString>
#include <vector>

// The program-wide state that lives as long as the program. Each item has one writer:
// the comments name it. Everything starts zero, false or empty.
struct ProgramState
{
    SmtpSettings smtpSettings;        // configuration: load at creation, save

    bool LanguageIsEnglish = false;   // interface language (languages; creation sets false)
    bool PasswordIsSet = false;       // the loaded password is not the placeholder (config load)
    bool StopRequested = false;       // the user asked the send run to stop (send run)
    bool MemoIsCleared = false;       // the sample text has left the memo (mail-text inputs)

    QString MaleCode;                 // current salutation codes (import; switch to German)
    QString FemaleCode;
    QString UndecidedCode;

    qint32 RecipientCount = 0;        // recipient rows placed by the last import (import)

    // First-name table (import reloads it). Entries from VornamenAnzahl on are never
    // consulted. The index maps a name, without ASCII case, to the first entry bearing it.
    std::vector<TVorname> Vornamen;
    qint32 VornamenAnzahl = 0;
    FirstNameIndex VornamenIndex;

    qint32 LastSortCol = 0;           // heading sort state (grid mouse handling)
    bool SortDescending = false;

    // True while a send run is under way; the window locks send, import and settings then.
    bool SendRunActive = false;
};
