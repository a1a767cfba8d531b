#pragma once

#include "config/SmtpSettings.h"
#include "platform/oauth/OAuthSession.h"

// What the settings block owns: the loaded settings and whether a real password is set.
struct ConfigState
{
    SmtpSettings smtpSettings;     // load at creation, save
    bool PasswordIsSet = false;    // the loaded password is not the placeholder
    bool unlocked = false;         // ConfigBut opened the settings block, SConfigBut not yet closed it
    // The file's protected password when it could not be turned back (another machine or
    // user, a lost key): the window tells the user, and saves write it back unchanged until
    // a new password is typed. Empty when the password was read.
    QString unreadablePassword;
    // The OAuth sign-in of the saved settings: provider, refresh token and the access token
    // in memory. LoadConfig, SaveConfig and StoreSignIn keep it in step with the file.
    OAuthSession oauth;
};
