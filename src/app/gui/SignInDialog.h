#pragma once

#include "app/SignInSetup.h"
#include "platform/system/ProgramPaths.h"
#include "window/Language.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ConfigState;

// The OAuth 2.0 sign-in of the settings, opened from the sign-in state beside the login type:
// the provider (Microsoft 365, Google, own), the client ID and client secret of the user's
// own app registration, for an own provider its endpoints and scopes, the account; a short
// note where the client ID comes from; buttons to sign in (the system browser, the provider
// returning to 127.0.0.1), to cancel a sign-in under way, to sign out, and to close. A sign-in
// stores the settings and the sign-in at once (signInWith); closing keeps the edited choice
// in memory for the next "save configuration" (takeSignInChoice). Every text in the
// interface's language; an error stands in the dialog in that language, never with a token
// or the secret.
class SignInDialog : public QDialog
{
public:
    // `openBrowser` shows the provider's sign-in page (the system browser in the program).
    SignInDialog(ConfigState &st, ProgramPaths paths, Language language, const QString &account,
                 std::function<void(const QUrl &)> openBrowser, QWidget *parent = nullptr);

    // The account the dialog signed in with last, or the one it was given.
    [[nodiscard]] QString account() const;

    void done(int result) override;

private:
    void showProvider();
    void showState();
    [[nodiscard]] SignInChoice choice() const;
    void signIn();
    void signOut();
    void setBusy(bool busy);
    void say(const QString &text);

    ConfigState &m_st;
    ProgramPaths m_paths;
    Language m_language;
    std::function<void(const QUrl &)> m_openBrowser;
    bool m_busy = false;
    bool m_cancelled = false;

    QComboBox *m_provider;
    QLabel *m_help;
    QLineEdit *m_clientId;
    QLineEdit *m_clientSecret;
    QLineEdit *m_authorizationUrl;
    QLineEdit *m_tokenUrl;
    QLineEdit *m_deviceUrl;
    QLineEdit *m_scopes;
    QLineEdit *m_account;
    QLabel *m_state;
    QLabel *m_message;
    QPushButton *m_signIn;
    QPushButton *m_signOut;
    QPushButton *m_close;
};
