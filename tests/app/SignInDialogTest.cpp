// The sign-in dialog, offscreen, against the tests' own provider behaving as Google's is
// documented to (a client secret at the token endpoint), with a stand-in browser that follows
// the sign-in address to the dialog's loopback listener.
#include "app/gui/SignInDialog.h"
#include "config/ConfigState.h"
#include "config/Configuration.h"
#include "support/GuiTestApp.h"
#include "support/OAuthTestServer.h"
#include "support/ProgramHarness.h"
#include "support/RecordingSink.h"
#include "window/HeadlessWindow.h"
#include "window/Texts.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString Secret = QStringLiteral("GOCSPX-secret-of-the-desktop-app");

class SignInDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        guiTestApp();
        ASSERT_TRUE(m_dir.isValid());
        m_paths = pathsIn(m_dir.path());
    }

    // The settings as LoadConfig reads them from `ini`.
    void load(const QByteArray &ini)
    {
        QFile f(m_paths.configFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        HeadlessWindow ui;
        LoadConfig(ui, m_st, m_paths);
    }

    [[nodiscard]] QByteArray iniBytes() const
    {
        QFile f(m_paths.configFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<SignInDialog> open(Language language, const QString &account = QStringLiteral("anna@example.test"))
    {
        auto dialog = std::make_unique<SignInDialog>(m_st, m_paths, language, account,
                                                     [this](const QUrl &url) { m_browser.open(url); });
        dialog->show();
        return dialog;
    }

    template<typename W> static W *child(QWidget &dialog, const char *name)
    {
        W *w = dialog.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString message(QWidget &dialog) { return child<QLabel>(dialog, "message")->text(); }
    static QString state(QWidget &dialog) { return child<QLabel>(dialog, "state")->text(); }

    QTemporaryDir m_dir;
    ProgramPaths m_paths;
    ConfigState m_st;
    BrowserStandIn m_browser;
};

TEST_F(SignInDialogTest, SignsInWithTheClientSecretStoresBothProtectedAndSignsOut)
{
    OAuthTestServer provider(OAuthTestServer::Options{.clientSecret = Secret, .google = true});
    load("[Smtp0]\nSSL=1\nSMTPAuthenticationType=2\n");
    const auto dialog = open(Language::German);

    // An own provider: its endpoints and scopes typed in, the client secret first a wrong one.
    child<QComboBox>(*dialog, "provider")->setCurrentIndex(2);
    const OAuthConfig c = provider.config();
    child<QLineEdit>(*dialog, "clientId")->setText(c.clientId);
    child<QLineEdit>(*dialog, "clientSecret")->setText(QStringLiteral("GOCSPX-not-this-one"));
    child<QLineEdit>(*dialog, "authorizationUrl")->setText(c.authorizationUrl);
    child<QLineEdit>(*dialog, "tokenUrl")->setText(c.tokenUrl);
    child<QLineEdit>(*dialog, "scopes")->setText(c.scopes);
    auto *signIn = child<QPushButton>(*dialog, "signIn");
    QTest::mouseClick(signIn, Qt::LeftButton);
    EXPECT_TRUE(message(*dialog).contains(u"hat die Anmeldung abgelehnt"_qs)) << message(*dialog).toStdString();
    EXPECT_TRUE(message(*dialog).contains(u"invalid_client"_qs)) << message(*dialog).toStdString();
    EXPECT_EQ(state(*dialog), u"nicht angemeldet"_qs);
    EXPECT_FALSE(iniBytes().contains("OAuthClientId")) << "a failed sign-in stores nothing";

    child<QLineEdit>(*dialog, "clientSecret")->setText(Secret);
    QTest::mouseClick(signIn, Qt::LeftButton);
    EXPECT_EQ(m_browser.statusOfRedirect(), 200);
    EXPECT_EQ(message(*dialog), QString());
    EXPECT_EQ(state(*dialog), u"angemeldet als anna@example.test"_qs);
    EXPECT_TRUE(child<QPushButton>(*dialog, "signOut")->isEnabled());
    QByteArray ini = iniBytes();
    EXPECT_TRUE(ini.contains("\nOAuthProvider=2\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nServerUser=anna@example.test\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nOAuthClientSecret=aes256gcm:")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nOAuthRefreshToken=aes256gcm:")) << ini.toStdString();
    // Neither the secret nor a token in the clear, in the file or in the dialog.
    for (const QByteArray &hidden : {Secret.toUtf8(), QByteArray("rt-"), QByteArray("at-")}) {
        EXPECT_FALSE(ini.contains(hidden)) << hidden.toStdString();
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            EXPECT_FALSE(label->text().toUtf8().contains(hidden)) << hidden.toStdString();
    }
    EXPECT_EQ(child<QLineEdit>(*dialog, "clientSecret")->echoMode(), QLineEdit::Password);

    // The stored sign-in works: the provider renews the access token with the secret.
    EXPECT_TRUE(m_st.oauth.renew().startsWith(u"at-"_qs));

    QTest::mouseClick(child<QPushButton>(*dialog, "signOut"), Qt::LeftButton);
    EXPECT_EQ(state(*dialog), u"nicht angemeldet"_qs);
    EXPECT_FALSE(m_st.oauth.isSignedIn());
    ini = iniBytes();
    EXPECT_TRUE(ini.contains("\nOAuthRefreshToken=\n") || ini.endsWith("\nOAuthRefreshToken=")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nOAuthClientSecret=aes256gcm:")) << "the registration stays";
}

TEST_F(SignInDialogTest, ClosingKeepsTheChoiceAndAnotherClientForgetsTheSignIn)
{
    load("[Smtp0]\nSSL=1\nSMTPAuthenticationType=2\nOAuthProvider=0\nOAuthClientId=app-1\n"
         "OAuthRefreshToken=rt-plain-from-older-file\n");
    ASSERT_TRUE(m_st.oauth.isSignedIn());
    {
        const auto dialog = open(Language::English);
        EXPECT_EQ(state(*dialog), u"signed in as "_qs) << "no account stored";
        QTest::mouseClick(child<QPushButton>(*dialog, "close"), Qt::LeftButton);
    }
    EXPECT_TRUE(m_st.oauth.isSignedIn()) << "nothing changed";
    {
        const auto dialog = open(Language::English);
        child<QComboBox>(*dialog, "provider")->setCurrentIndex(1);
        child<QLineEdit>(*dialog, "clientId")->setText(u"app-2.apps.googleusercontent.com"_qs);
        QTest::mouseClick(child<QPushButton>(*dialog, "close"), Qt::LeftButton);
    }
    EXPECT_EQ(m_st.smtpSettings.OAuthProvider, 1);
    EXPECT_EQ(m_st.smtpSettings.OAuthClientId, u"app-2.apps.googleusercontent.com"_qs);
    EXPECT_FALSE(m_st.oauth.isSignedIn()) << "the old sign-in belongs to another registration";
    EXPECT_EQ(m_st.oauth.config().tokenUrl, u"https://oauth2.googleapis.com/token"_qs);
}

TEST_F(SignInDialogTest, ShowsAnOwnProvidersEndpointsOnlyAndSpeaksTheInterfaceLanguage)
{
    load("[Smtp0]\nSSL=1\nSMTPAuthenticationType=2\n");
    for (const Language language : {Language::German, Language::English}) {
        const Texts &texts = textsFor(language);
        const auto dialog = open(language, QString());
        EXPECT_EQ(dialog->windowTitle(), texts.signInDialogTitle.str());
        EXPECT_EQ(child<QPushButton>(*dialog, "signIn")->text(), texts.signInButton.str());
        auto *provider = child<QComboBox>(*dialog, "provider");
        for (int index = 0; index < 3; ++index) {
            provider->setCurrentIndex(index);
            EXPECT_EQ(provider->currentText(), texts.signInProviderNames[index].str());
            EXPECT_EQ(child<QLabel>(*dialog, "help")->text(), texts.signInClientIdHelp[index].str());
            for (const char *own : {"authorizationUrl", "tokenUrl", "deviceUrl", "scopes"})
                EXPECT_EQ(child<QLineEdit>(*dialog, own)->isVisible(), index == 2) << own << index;
        }
        // Without an account the sign-in does not start.
        QTest::mouseClick(child<QPushButton>(*dialog, "signIn"), Qt::LeftButton);
        EXPECT_EQ(message(*dialog), texts.signInNeedsAccount.str());
        EXPECT_FALSE(child<QPushButton>(*dialog, "signOut")->isEnabled());
    }
}

TEST_F(SignInDialogTest, CancelStopsTheWaitForTheBrowserAndClosingWaitsForIt)
{
    OAuthTestServer provider;
    const OAuthConfig c = provider.config();
    load(QStringLiteral("[Smtp0]\nSSL=1\nSMTPAuthenticationType=2\nOAuthProvider=2\nOAuthClientId=%1\n"
                        "OAuthAuthorizationUrl=%2\nOAuthTokenUrl=%3\nOAuthScopes=%4\n")
             .arg(c.clientId, c.authorizationUrl, c.tokenUrl, c.scopes)
             .toUtf8());
    // A browser that never comes back.
    SignInDialog dialog(m_st, m_paths, Language::English, u"anna@example.test"_qs, [](const QUrl &) {});
    dialog.show();
    auto *signIn = child<QPushButton>(dialog, "signIn");
    bool wasCancelButton = false;
    bool stayedOpen = false;
    QTimer::singleShot(300, &dialog, [&] {
        wasCancelButton = signIn->text() == u"Cancel"_qs && !child<QPushButton>(dialog, "close")->isEnabled();
        dialog.reject(); // closing while it waits: the wait ends, the dialog stays
        stayedOpen = dialog.isVisible();
        QTest::mouseClick(signIn, Qt::LeftButton);
    });
    QTest::mouseClick(signIn, Qt::LeftButton);
    EXPECT_TRUE(wasCancelButton);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(message(dialog), u"The sign-in was cancelled."_qs);
    EXPECT_EQ(signIn->text(), u"Sign in"_qs);
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
