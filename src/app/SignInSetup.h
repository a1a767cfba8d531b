#pragma once

#include "platform/oauth/TokenClient.h"

#include <QString>

#include <functional>

struct ConfigState;
struct ProgramPaths;
struct SmtpSettings;

// What the sign-in dialog shows and edits: the provider and the user's own app registration
// with it, and for an own provider its endpoints and scopes (the presets bring their own),
// as the settings hold them.
using SignInChoice = OAuthConfig;

// The choice the settings hold.
[[nodiscard]] SignInChoice signInChoiceOf(const SmtpSettings &cfg);

// Takes the choice into the settings in memory (a later "save configuration" writes it).
// Another provider, client or endpoint belongs to another app registration: a stored sign-in
// no longer fits it and is forgotten in memory. Returns whether anything changed.
bool takeSignInChoice(ConfigState &st, const SignInChoice &choice);

// How a sign-in is run: the browser with the loopback redirect in the window.
using SignInRunner = std::function<OAuthTokens(const OAuthConfig &)>;

// Signs in for `account` with the chosen provider and registration through `run`, then writes
// the account, the login type OAuth 2.0 and the OAuth keys with the new sign-in (the client
// secret and the refresh token protected like the password) in one replacement of the file.
// Raises PostelloError when something the sign-in needs is missing, when it fails or ends
// without a refresh token, or when the file cannot be written; the file and the settings in
// memory then stay as they were.
void signInWith(ConfigState &st, const ProgramPaths &paths, const SignInChoice &choice, const QString &account,
                const SignInRunner &run);

// Forgets the sign-in on this machine: the file keeps no refresh token, memory no token.
// (The provider's own account page withdraws the app's access for good.)
void signOut(ConfigState &st, const ProgramPaths &paths);
