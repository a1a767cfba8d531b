#pragma once

#include "config/SmtpSettings.h"

// What the settings block owns: the loaded settings and whether a real password is set.
struct ConfigState
{
    SmtpSettings smtpSettings;     // load at creation, save
    bool PasswordIsSet = false;    // the loaded password is not the placeholder
};
