#pragma once

#include "config/ConfigState.h"
#include "recipients/RecipientState.h"
#include "sending/RunFlags.h"
#include "window/Language.h"

// The program-wide state that lives as long as the program, composed of the parts each module
// owns; a routine takes only the parts it uses. Everything starts zero, false or empty.
struct ProgramState : LanguageState, RecipientState, RunFlags, ConfigState
{
    bool MemoIsCleared = false;   // the sample text has left the memo (mail-text inputs)
};
