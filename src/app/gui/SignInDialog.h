#pragma once

#include "app/SignInSetup.h"
#include "platform/system/ProgramPaths.h"
#include "window/Language.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
struct ConfigState;
struct Texts;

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
    // The controls and their captions; the buttons; the stored choice in the controls.
    [[nodiscard]] QFormLayout *makeForm(const Texts &texts);
    [[nodiscard]] QHBoxLayout *makeButtons(const Texts &texts);
    void showChoice(const SignInChoice &stored, const QString &account);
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

    QComboBox *m_provider = nullptr;
    QLabel *m_help = nullptr;
    QLineEdit *m_clientId = nullptr;
    QLineEdit *m_clientSecret = nullptr;
    QLineEdit *m_authorizationUrl = nullptr;
    QLineEdit *m_tokenUrl = nullptr;
    QLineEdit *m_deviceUrl = nullptr;
    QLineEdit *m_scopes = nullptr;
    QLineEdit *m_account = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_signIn = nullptr;
    QPushButton *m_signOut = nullptr;
    QPushButton *m_close = nullptr;
};
