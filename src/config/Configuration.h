#pragma once

#include <QString>

#include "platform/oauth/OAuthConfig.h"
#include "window/Language.h"
#include "window/WindowOps.h"

class WindowOps;
struct ConfigState;
struct SmtpSettings;
struct ProgramPaths;

// The configuration file (ProgramPaths::configFile, "Postello.ini" beside the executable),
// section "Smtp0", and the handlers of the settings block. They reach the window only through WindowOps; errors
// propagate to the caller's error box.

inline const QString ConfigFileName = QStringLiteral("Postello.ini");
inline const QString ConfigSection = QStringLiteral("Smtp0");
// The grey hint of a settings edit (SenderName, SenderAdr, ReplyName, SMTPServer,
// edtAccount, edtPassword) in a language; empty for other controls.
[[nodiscard]] QString settingsHint(Control c, Language language);
// Shows the hints of the six settings edits in a language. They are hints only: never the
// edits' texts, never saved.
void ShowSettingsHints(WindowOps &ui, Language language);

// Reads the file into st.smtpSettings (missing file or keys: empty), turns a
// protected password back (one that cannot be: empty, its stored form kept in
// st.unreadablePassword), enables the six server labels when
// SSL is 1 and disables them otherwise, and sets st.PasswordIsSet (a password is stored).
// A stored value that is one of the hints the settings edits showed, which earlier versions
// kept as the edit's text and saved, loads as empty. A ServerPort text that
// is no whole number loads as 110, the port SaveConfig keeps in memory for such a text, so
// the program after a restart behaves as it did when the text was saved. Never raises.
void LoadConfig(WindowOps &ui, ConfigState &st, const ProgramPaths &paths);

// Copies st.smtpSettings into the controls. Setting the mailer choice raises SetzeSSL
// through the window's event when the choice changes; an SSL above 1 chooses item 1, a
// negative one leaves no item chosen.
void ShowConfig(WindowOps &ui, ConfigState &st);

// Click handler of SSLTYP: item 1 enables the server labels, the priority and the
// read-receipt option, anything else disables them; while the block is unlocked the server
// fields follow the choice too. st.smtpSettings.SSL follows the choice.
void SetzeSSL(WindowOps &ui, ConfigState &st);

// Click handler of ConfigBut: unlocks the settings block (the server fields only for
// mailer item 1, and again whenever the mailer is chosen until the block is saved).
void ConfigureIt(WindowOps &ui, ConfigState &st);

// Click handler of SConfigBut: writes the nine keys in the file's order, then the security
// choice (only when it is not by the port, or the file holds it already) (the password
// protected in the file; while the loaded one was unreadable and edtPassword stays empty,
// its stored form again) with one replacement of the file, copies them into
// st.smtpSettings, then locks the block. A failure raises PostelloError ("In <path> kann
// nicht geschrieben werden", or ErrorKind::PasswordProtection); the file and st.smtpSettings then
// hold every old value and the block stays unlocked. PasswordIsSet is not touched.
void SaveConfig(WindowOps &ui, ConfigState &st, const ProgramPaths &paths);

// The first item of the security choice in a language: what the port in SMTPPort decides
// (25 plain, 587 STARTTLS, any other TLS), so the window shows the security of every choice;
// and the last one, plain on any port.
void ShowSecurity(WindowOps &ui, Language language);

// While OAuth 2.0 is the chosen login type, the password edit gives way to the state of
// the sign-in ("angemeldet als <user>" / "signed in as <user>", or "nicht angemeldet" /
// "not signed in"); any other login type shows the password edit as always.
void ShowSignInState(WindowOps &ui, const ConfigState &st, Language language);

// The OAuth keys of the settings as they are stored, before a preset fills in its own.
[[nodiscard]] OAuthConfig storedOAuthConfig(const SmtpSettings &cfg);
// The provider configuration the settings stand for (a preset's endpoints, or the custom ones).
[[nodiscard]] OAuthConfig oauthConfigOf(const SmtpSettings &cfg);

// Brings st.oauth in step with st.smtpSettings (provider, client ID, refresh token).
void syncOAuthSession(ConfigState &st);

// After a sign-in (st.smtpSettings.OAuthRefreshToken holding the new token): writes the user,
// the login type OAuth and the OAuth keys, the refresh token protected exactly like the password, in one
// replacement of the file; then st.oauth follows. Raises as SaveConfig does.
void StoreSignIn(ConfigState &st, const ProgramPaths &paths);

// The longest wait before a run's end fetches the bounces: a day.
inline constexpr int MostBounceWaitMinutes = 24 * 60;

// Writes the mailbox settings of `edited` (ImapServer, ImapPort, ImapSecurity,
// ImapBounceFolder, SentCopy, SentFolder, RuecklaeuferNachMinuten; an empty server or a port 0 as empty, standing for
// the provider's default) in one replacement of the file, then copies them into
// st.smtpSettings. Nothing else of the file changes. Raises as SaveConfig does; the file and
// st.smtpSettings then hold the old values.
void StoreMailboxSettings(ConfigState &st, const ProgramPaths &paths, const SmtpSettings &edited);

// Writes a refresh token that the provider rotated during a renewal (protected) and keeps it
// in st.smtpSettings. Raises as SaveConfig does.
void StoreRefreshToken(ConfigState &st, const ProgramPaths &paths, const QString &refreshToken);

// The folder each file dialog chose its last file in (section "Ordner" of the settings
// file), so that the next start opens the dialog there; empty when none is kept.
[[nodiscard]] QString LoadDialogFolder(const ProgramPaths &paths, Dialog dialog);
// Keeps the folder of a dialog's chosen file. Raises as SaveConfig does.
void StoreDialogFolder(const ProgramPaths &paths, Dialog dialog, const QString &folder);
