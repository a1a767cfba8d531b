#pragma once

#include "config/ConfigState.h"
#include "recipients/RecipientState.h"
#include "sending/compose/Mailing.h"
#include "sending/run/RunFlags.h"
#include "window/Language.h"

// The program-wide state that lives as long as the program: one part per module that owns
// it; a routine takes only the parts it uses. Everything starts zero, false or empty.
struct ProgramState
{
    LanguageState interfaceLanguage; // the flags write it
    RecipientState recipients;       // the import, the sort and the language switch write it
    RunFlags run;                    // the send run and Stop
    ConfigState config;              // the settings block
    bool MemoIsCleared = false;      // the sample text has left the memo (mail-text inputs)
    // The mailing the window holds: handlers change it as the person edits, ShowMailing puts
    // it into the window, and the run, the preview and the test mail take it as it stands.
    Mailing mailing; // the main form gives it its id when the window is made

    [[nodiscard]] Language language() const { return interfaceLanguage.language(); }
};
