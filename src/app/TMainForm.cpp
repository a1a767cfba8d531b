#include "app/TMainForm.h"

#include "app/Languages.h"
#include "app/MailTextInputs.h"
#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "platform/oauth/OAuthErrors.h"
#include "platform/system/Error.h"
#include "recipients/AddressImport.h"
#include "recipients/HeadingSort.h"
#include "recipients/RecipientTypes.h"
#include "sending/MailPreview.h"
#include "sending/SendRun.h"
#include "window/Texts.h"

#include <QDir>

#include <exception>

TMainForm::TMainForm(WindowOps &ui, ProgramState &st, ProgramPaths paths, MailTransports transports)
    : m_ui(ui), m_st(st), m_paths(std::move(paths)), m_transports(transports)
{
}

template<typename Fn> void TMainForm::guarded(Fn &&handler)
{
    try {
        handler();
    } catch (const PostelloError &e) {
        m_ui.errorBox(e.message());
    } catch (const std::exception &e) {
        m_ui.errorBox(QString::fromUtf8(e.what()));
    }
}

void TMainForm::Erzeugung()
{
    guarded([&] {
        m_st.LanguageIsEnglish = false;
        m_st.MemoIsCleared = false;
        ShowSettingsHints(m_ui, Language::German);
        ::LoadConfig(m_ui, m_st, m_paths);
        ::ShowConfig(m_ui, m_st);
        ShowSignInState(m_ui, m_st, m_st.language());

        // Surname black, address maroon, display name navy; all three left-justified.
        m_ui.setFontStyle(RecipientColumn::LastName, 0);
        m_ui.setFontStyle(RecipientColumn::Email, 1);
        m_ui.setFontStyle(RecipientColumn::DisplayName, 2);
        for (int col : {RecipientColumn::LastName, RecipientColumn::Email, RecipientColumn::DisplayName})
            m_ui.setJustStyle(col, 0);

        const Texts &german = textsFor(Language::German);
        for (int col = 0; col < RecipientColumn::Count; ++col)
            m_ui.setCell(col, 0, german.heading(col));
    });
}

void TMainForm::Gestartet()
{
    guarded([&] {
        if (!m_st.unreadablePassword.isEmpty())
            m_ui.messageBox(textsFor(m_st.language()).unreadablePassword);
    });
}

void TMainForm::Importieren() { guarded([&] { ::Importieren(m_ui, m_st, m_st.language(), m_paths.firstNamesFile()); }); }
void TMainForm::SendAll()
{
    guarded([&] {
        ::SendAll(m_ui, SendRunContext{m_st.language(), m_st, m_st, m_transports, m_observer, m_st.AddressFile,
                                       m_paths.sendLogFile()});
    });
}
void TMainForm::Anhalten() { guarded([&] { ::Anhalten(m_ui, m_st); }); }
void TMainForm::AnhangSelektieren() { guarded([&] { ::AnhangSelektieren(m_ui, m_st); }); }
void TMainForm::AnredeClick() { guarded([&] { ::AnredeClick(m_ui, m_st); }); }
void TMainForm::MemoEinKlick() { guarded([&] { ::MemoEinKlick(m_ui, m_st); }); }
void TMainForm::MemoDoppelKlick() { guarded([&] { ::MemoDoppelKlick(m_ui, m_st); }); }
void TMainForm::GoBritish()
{
    guarded([&] {
        ::GoBritish(m_ui, m_st);
        ShowSignInState(m_ui, m_st, m_st.language());
    });
    // An open preview follows the language, salutation included.
    if (m_ui.isVisible(Control::Vorschau))
        Vorschau(m_previewRow);
}
void TMainForm::GoGerman()
{
    guarded([&] {
        ::GoGerman(m_ui, m_st);
        ShowSignInState(m_ui, m_st, m_st.language());
    });
    if (m_ui.isVisible(Control::Vorschau))
        Vorschau(m_previewRow);
}
void TMainForm::ConfigureIt() { guarded([&] { ::ConfigureIt(m_ui, m_st); }); }
void TMainForm::SaveConfig()
{
    guarded([&] {
        ::SaveConfig(m_ui, m_st, m_paths);
        ShowSignInState(m_ui, m_st, m_st.language());
        m_ui.messageBox(textsFor(m_st.language()).configSaved.arg(QDir::toNativeSeparators(m_paths.configFile)));
        if (m_st.smtpSettings.usesOAuth() && !m_st.oauth.isSignedIn())
            SignInNow();
    });
}

void TMainForm::SignInNow()
{
    if (!m_signIn)
        throw PostelloError(OAuthError::Settings,
                            QStringLiteral("This program cannot open a browser for the sign-in; run postello-send --sign-in."));
    const OAuthConfig &provider = m_st.oauth.config();
    if (provider.clientId.isEmpty() || provider.authorizationUrl.isEmpty() || provider.tokenUrl.isEmpty())
        throw PostelloError(OAuthError::Settings, textsFor(m_st.language()).oauthRegistrationMissing.arg(m_paths.configFile));
    const OAuthTokens tokens = m_signIn(provider);
    if (tokens.refreshToken.isEmpty())
        throw PostelloError(OAuthError::Provider,
                            QStringLiteral("The provider gave no refresh token; the scopes need offline access "
                                           "(offline_access) for a lasting sign-in."));
    m_st.smtpSettings.OAuthRefreshToken = tokens.refreshToken;
    StoreSignIn(m_st, m_paths);
    m_st.oauth.adopt(tokens);
    ShowSignInState(m_ui, m_st, m_st.language());
}

void TMainForm::AuthTypeChosen() { guarded([&] { ShowSignInState(m_ui, m_st, m_st.language()); }); }
void TMainForm::SetzeSSL() { guarded([&] { ::SetzeSSL(m_ui, m_st); }); }
void TMainForm::Schliessen()
{
    guarded([&] {
        if (m_st.SendRunActive)
            ::Anhalten(m_ui, m_st);
    });
}

void TMainForm::MausLos(MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    guarded([&] { HeadingSort(m_ui, m_st).MausLos(button, shift, x, y); });
}

void TMainForm::KontextMenue(int x, int y)
{
    guarded([&] {
        const int row = GibZeile(x, y);
        if (row == 0)
            return;
        const QStringList items{textsFor(m_st.language()).previewMenuItem.str()};
        if (m_ui.runContextMenu(Control::Adressen, items, x, y) == 0)
            Vorschau(row);
    });
}

void TMainForm::Vorschau(int row)
{
    guarded([&] {
        if (row < 1 || row > m_st.RecipientCount)
            return;
        if (ShowPreview(m_ui, m_st.language(), m_st, row, m_st.RecipientCount))
            m_previewRow = row;
    });
}

void TMainForm::VorschauZurueck() { Vorschau(m_previewRow - 1); }
void TMainForm::VorschauWeiter() { Vorschau(m_previewRow + 1); }

int TMainForm::GibSpalte(int x, int y) const
{
    return HeadingSort(m_ui, m_st).GibSpalte(x, y);
}

int TMainForm::GibZeile(int x, int y) const
{
    return HeadingSort(m_ui, m_st).GibZeile(x, y);
}

void TMainForm::controlEvent(Control control, UserEvent event)
{
    using C = Control;
    using E = UserEvent;
    switch (control) {
    case C::ImportBut: if (event == E::Click) Importieren(); break;
    case C::SendBut: if (event == E::Click) SendAll(); break;
    case C::StopBut: if (event == E::Click) Anhalten(); break;
    case C::SelectBut: if (event == E::Click) AnhangSelektieren(); break;
    case C::AnredeWahl: if (event == E::ItemChosen) AnredeClick(); break;
    case C::Memo1:
        if (event == E::Click)
            MemoEinKlick();
        else if (event == E::DoubleClick)
            MemoDoppelKlick();
        break;
    case C::ImageBrit: if (event == E::Click) GoBritish(); break;
    case C::ImageDeut: if (event == E::Click) GoGerman(); break;
    case C::ConfigBut: if (event == E::Click) ConfigureIt(); break;
    case C::SConfigBut: if (event == E::Click) SaveConfig(); break;
    case C::SSLTYP: if (event == E::ItemChosen) SetzeSSL(); break;
    case C::cboAuthType: if (event == E::ItemChosen) AuthTypeChosen(); break;
    case C::MainForm: if (event == E::Close) Schliessen(); break;
    case C::VorschauZurueck: if (event == E::Click) VorschauZurueck(); break;
    case C::VorschauWeiter: if (event == E::Click) VorschauWeiter(); break;
    default: break;
    }
}

void TMainForm::gridMouseUp(MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    MausLos(button, modifiers, x, y);
    if (button == MouseButton::Right)
        KontextMenue(x, y);
}
