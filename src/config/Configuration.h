#pragma once

#include <QString>

#include "platform/oauth/OAuthConfig.h"
#include "window/Language.h"

class WindowOps;
struct ConfigState;
struct SmtpSettings;
struct ProgramPaths;

// The configuration file (ProgramPaths::configFile, "Postello.ini" beside the executable),
// section "Smtp0", and the handlers of the settings block. They reach the window only through WindowOps; errors
// propagate to the caller's error box.

inline const QString ConfigFileName = QStringLiteral("Postello.ini");
inline const QString ConfigSection = QStringLiteral("Smtp0");
// The password placeholder: a loaded password equal to it means "no password set".
inline const QString PasswordPlaceholder = QStringLiteral("Ihr Passwort");

// Reads the file into st.smtpSettings (missing file or keys: the defaults), turns a
// protected password back (one that cannot be: empty, its stored form kept in
// st.unreadablePassword), enables the six server labels when
// SSL is 1 and disables them otherwise, and sets st.PasswordIsSet. A ServerPort text that
// is no whole number loads as 110, the port SaveConfig keeps in memory for such a text, so
// the program after a restart behaves as it did when the text was saved. Never raises.
void LoadConfig(WindowOps &ui, ConfigState &st, const ProgramPaths &paths);

// Copies st.smtpSettings into the controls. Setting the mailer choice raises SetzeSSL
// through the window's event when the choice changes; an SSL above 1 chooses item 1, a
// negative one leaves no item chosen.
void ShowConfig(WindowOps &ui, ConfigState &st);

// Click handler of SSLTYP: item 1 enables the server labels, the priority and the
// read-receipt option, anything else disables them; st.smtpSettings.SSL follows the choice.
void SetzeSSL(WindowOps &ui, ConfigState &st);

// Click handler of ConfigBut: unlocks the settings block (the server fields only for
// mailer item 1).
void ConfigureIt(WindowOps &ui, ConfigState &st);

// Click handler of SConfigBut: writes the nine keys in the file's order (the password
// protected in the file; while the loaded one was unreadable and edtPassword stays empty,
// its stored form again) with one replacement of the file, copies them into
// st.smtpSettings, then locks the block. A failure raises PostelloError ("In <path> kann
// nicht geschrieben werden", or PasswordProtectionError); the file and st.smtpSettings then
// hold every old value and the block stays unlocked. PasswordIsSet is not touched.
void SaveConfig(WindowOps &ui, ConfigState &st, const ProgramPaths &paths);

// While OAuth 2.0 is the chosen login type, the password edit gives way to the state of
// the sign-in ("angemeldet als <user>" / "signed in as <user>", or "nicht angemeldet" /
// "not signed in"); any other login type shows the password edit as always.
void ShowSignInState(WindowOps &ui, const ConfigState &st, Language language);

// The provider configuration the settings stand for (a preset's endpoints, or the custom ones).
[[nodiscard]] OAuthConfig oauthConfigOf(const SmtpSettings &cfg);

// Brings st.oauth in step with st.smtpSettings (provider, client ID, refresh token).
void syncOAuthSession(ConfigState &st);

// After a sign-in (st.smtpSettings.OAuthRefreshToken holding the new token): writes the user,
// the login type OAuth and the OAuth keys, the refresh token protected exactly like the password, in one
// replacement of the file; then st.oauth follows. Raises as SaveConfig does.
void StoreSignIn(ConfigState &st, const ProgramPaths &paths);

// Writes a refresh token that the provider rotated during a renewal (protected) and keeps it
// in st.smtpSettings. Raises as SaveConfig does.
void StoreRefreshToken(ConfigState &st, const ProgramPaths &paths, const QString &refreshToken);
