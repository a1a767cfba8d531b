// OAuth 2.0 end to end on this machine: the tests' own provider (PKCE, token, refresh, device
// code, expired and revoked tokens) and a real aiosmtpd whose XOAUTH2/OAUTHBEARER check asks
// it which access tokens are good. Nothing here reaches the internet.
#include "window/ErrorSentence.h"
#include "app/ProgramState.h"
#include "platform/oauth/BrowserSignIn.h"
#include "platform/system/PostelloError.h"
#include "platform/oauth/OAuthSession.h"
#include "recipients/RecipientTypes.h"
#include "sending/run/SendLog.h"
#include "sending/transport/SmtpTransport.h"
#include "support/OAuthTestServer.h"
#include "support/ProgramHarness.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"
#include "window/HeadlessWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

const QString Account = QStringLiteral("anna@example.test");

class OAuthSendTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApplication();
        TestCertificates::trustTestCaInProcess();
    }

    // An implicit-TLS aiosmtpd that takes the provider's access tokens with `mechanisms`.
    std::unique_ptr<SmtpTestServer> smtpServer(const QStringList &mechanisms)
    {
        const TestCertificates &certs = TestCertificates::instance();
        return std::make_unique<SmtpTestServer>(SmtpTestServer::Options{
            .tls = SmtpTestServer::Tls::Implicit, .certFile = certs.server().cert, .keyFile = certs.server().key,
            .auth = mechanisms, .oauthTokens = provider->tokensFile()});
    }

    // A headless window with `rows` recipients, the own SMTP client on `port` with OAuth as the
    // login type, signed in through the browser step.
    void prepare(int rows, quint16 port)
    {
        ui.setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r)
            putRecipient(ui, st.recipients, r,
                         recipientOf({}, {}, {}, {}, QStringLiteral("empfaenger%1@example.org").arg(r)));
        ui.type(Control::VonEd, QStringLiteral("1"));
        ui.type(Control::BisED, QString::number(rows));
        ui.type(Control::edtSubject, QStringLiteral("Einladung"));
        ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
        ui.setChosenItem(Control::SSLTYP, 1);
        ui.setEnabled(Control::SendBut, true);
        SmtpSettings &s = st.config.smtpSettings;
        s.ServerName = QStringLiteral("localhost");
        s.ServerPort = port;
        s.ServerUser = Account;
        s.ServerPassword = QStringLiteral("nie-gesendet");
        s.SMTPAuthenticationType = static_cast<int>(LoginType::OAuth);
        BrowserStandIn browser;
        const OAuthTokens tokens = signInByBrowser(provider->config(), browser);
        st.config.oauth.setSignIn(provider->config(), tokens.refreshToken);
        st.config.oauth.adopt(tokens);
    }

    std::unique_ptr<OAuthTestServer> provider = std::make_unique<OAuthTestServer>();
    HeadlessWindow ui;
    ProgramState st;
};

// Stop ends a renewal of the access token whose provider does not answer, as it ends a
// connection to the mail server: the mail ends as stopped.
TEST_F(OAuthSendTest, StopEndsARenewalUnderWay)
{
    QTcpServer silent; // takes the request and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    OAuthConfig config = provider->config();
    config.tokenUrl = QStringLiteral("http://127.0.0.1:%1/token").arg(silent.serverPort());
    OAuthSession session;
    session.setSignIn(config, QStringLiteral("rt-stehen-geblieben"));
    putRecipient(ui, st.recipients, 1, recipientOf({}, {}, {}, {}, QStringLiteral("empfaenger1@example.org")));
    ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    SmtpSettings &s = st.config.smtpSettings;
    s.ServerName = QStringLiteral("localhost");
    s.ServerPort = 465;
    s.ServerUser = Account;
    s.SMTPAuthenticationType = static_cast<int>(LoginType::OAuth);

    struct StopSoon : HandOverWatch
    {
        bool stop = false;
        void handingOver() override {}
        void accepted(const QString &) override {}
        [[nodiscard]] bool stopRequested() const override { return stop; }
    } watch;
    QTimer::singleShot(200, [&watch] { watch.stop = true; });
    SmtpTransport transport(st.config.smtpSettings, &session);
    SendProgress progress(ui, &watch);
    testing::internal::CaptureStdout();
    std::optional<ErrorKind> failure;
    try {
        transport.send(MailJob{st.recipients.list.at(1), draftShownIn(ui, st), QString()}, progress);
    } catch (const PostelloError &e) {
        failure = e.kind();
    }
    (void)testing::internal::GetCapturedStdout();
    EXPECT_EQ(failure, ErrorKind::Stopped);
}

TEST_F(OAuthSendTest, BrowserSignInFollowsTheLoopbackRedirectWithPkce)
{
    BrowserStandIn browser;
    const OAuthTokens tokens = signInByBrowser(provider->config(), browser);
    EXPECT_EQ(browser.redirectedTo().host(), "127.0.0.1");
    EXPECT_TRUE(QUrlQuery(browser.redirectedTo()).hasQueryItem(QStringLiteral("state")));
    EXPECT_EQ(browser.statusOfRedirect(), 200);
    EXPECT_TRUE(tokens.accessToken.startsWith("at-"));
    EXPECT_TRUE(tokens.refreshToken.startsWith("rt-"));
    EXPECT_GT(tokens.expiresAt, QDateTime::currentDateTimeUtc().addSecs(3000));
    EXPECT_EQ(provider->stats().value("codes").toInt(), 1);
}

TEST_F(OAuthSendTest, TheProviderRefusesACodeWithTheWrongVerifier)
{
    // The browser step with the challenge of one verifier ...
    const QByteArray verifier = newCodeVerifier();
    ASSERT_GE(verifier.size(), 43);
    QUrl authorize(provider->url(QStringLiteral("/authorize")));
    const QString redirect = QStringLiteral("http://127.0.0.1:9/");
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), provider->config().clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirect);
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(codeChallengeS256(verifier)));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    authorize.setQuery(query);
    BrowserStandIn browser;
    browser.open(authorize);
    QElapsedTimer clock;
    clock.start();
    while (browser.redirectedTo().isEmpty() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const QString code = QUrlQuery(browser.redirectedTo()).queryItemValue(QStringLiteral("code"));
    ASSERT_FALSE(code.isEmpty());
    // ... exchanged with another: refused, and the code is gone for the right one too.
    for (const QByteArray &tried : {newCodeVerifier(), verifier}) {
        const auto [status, body] = provider->post(
            QStringLiteral("/token"), "grant_type=authorization_code&client_id=postello-test-client&code=" + code.toLatin1()
                                          + "&redirect_uri=" + QUrl::toPercentEncoding(redirect) + "&code_verifier=" + tried);
        EXPECT_EQ(status, 400);
        EXPECT_EQ(body.value("error").toString(), "invalid_grant");
    }
    EXPECT_EQ(provider->stats().value("codes").toInt(), 0);
}

TEST_F(OAuthSendTest, ARedirectWithoutCodeOrWithAnotherStateEndsTheSignInWithAReason)
{
    // Another page, or an old browser tab, calls the loopback listener instead of the provider.
    for (const QString &answer : {QStringLiteral("code=c-1&state=forged"), QStringLiteral("state=forged")}) {
        QNetworkAccessManager manager;
        BrowserSignInOptions options;
        options.openBrowser = [&](const QUrl &url) {
            QUrl redirect(QUrlQuery(url).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            redirect.setQuery(answer);
            manager.get(QNetworkRequest(redirect));
        };
        options.timeLimitMs = 60000;
        try {
            (void)signInWithBrowser(provider->config(), options);
            ADD_FAILURE() << "signed in with " << answer.toStdString();
        } catch (const PostelloError &e) {
            // Ended by the redirect, not by the time limit.
            EXPECT_EQ(e.kind(), ErrorKind::OAuthProvider) << ErrorSentence(e, Language::English).toStdString();
            EXPECT_TRUE(ErrorSentence(e, Language::English).contains(u"answer to the sign-in"_qs))
                << ErrorSentence(e, Language::English).toStdString();
        }
    }
    EXPECT_EQ(provider->stats().value("codes").toInt(), 0);
}

TEST_F(OAuthSendTest, TheSignInSilencesTheLibraryButLeavesTheProgramsLoggingRules)
{
    QLoggingCategory::setFilterRules(QStringLiteral("postello.test.debug=false"));
    BrowserSignInOptions options;
    options.cancelled = [] { return true; };
    EXPECT_THROW((void)signInWithBrowser(provider->config(), options), PostelloError);

    const QLoggingCategory own("postello.test");
    const QLoggingCategory library("qt.networkauth");
    EXPECT_FALSE(own.isDebugEnabled());
    EXPECT_FALSE(library.isDebugEnabled());
    EXPECT_FALSE(library.isWarningEnabled());
    // Rules the program sets later still apply.
    QLoggingCategory::setFilterRules(QStringLiteral("postello.test.debug=true"));
    EXPECT_TRUE(own.isDebugEnabled());
    EXPECT_FALSE(library.isDebugEnabled());
    QLoggingCategory::setFilterRules(QString());
}

TEST_F(OAuthSendTest, DeviceCodeSignInWaitsForTheApproval)
{
    const DeviceAuthorization device = TokenClient::startDeviceAuthorization(provider->config());
    EXPECT_TRUE(device.verificationUri.startsWith(provider->url(QString())));
    int polls = 0;
    const OAuthTokens tokens = TokenClient::pollDeviceTokens(provider->config(), device, [&] {
        // The user approves on the other device while the program waits.
        if (++polls == 10)
            provider->approveDevice(device.userCode);
        return false;
    });
    EXPECT_TRUE(tokens.refreshToken.startsWith("rt-"));
}

// A provider that behaves as Google's is documented to: no device sign-in for the mail scope,
// a client secret at the token endpoint, a refresh token that is kept and expires after 7 days.
TEST_F(OAuthSendTest, AGoogleLikeProviderSignsInByBrowserWithTheClientSecret)
{
    const QString secret = QStringLiteral("GOCSPX-test-secret-of-the-app");
    provider = std::make_unique<OAuthTestServer>(OAuthTestServer::Options{.clientSecret = secret, .google = true});
    const OAuthConfig withSecret = provider->config();
    ASSERT_EQ(withSecret.clientSecret, secret);
    OAuthConfig withoutSecret = withSecret;
    withoutSecret.clientSecret.clear();
    OAuthConfig wrongSecret = withSecret;
    wrongSecret.clientSecret = QStringLiteral("GOCSPX-not-this-one");
    const auto said = [](const PostelloError &e) {
        return ErrorSentence(e, Language::English) + ErrorSentence(e, Language::German) + e.detail();
    };

    // The Google preset therefore has no device endpoint: its sign-in goes through the browser.
    EXPECT_TRUE(oauthPreset(OAuthProviderKind::Google).config.deviceUrl.isEmpty());
    try {
        (void)TokenClient::startDeviceAuthorization(withSecret);
        ADD_FAILURE() << "device sign-in for the mail scope";
    } catch (const PostelloError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::OAuthProvider);
        EXPECT_TRUE(e.detail().contains(u"invalid_scope"_qs)) << said(e).toStdString();
    }

    // The code exchange without the secret, or with a wrong one, is refused with the reason.
    const struct
    {
        const OAuthConfig &config;
        const char *reason;
    } refusals[] = {{withoutSecret, "client_secret is missing"}, {wrongSecret, "invalid_client"}};
    for (const auto &refusal : refusals) {
        BrowserStandIn browser;
        try {
            (void)signInByBrowser(refusal.config, browser);
            ADD_FAILURE() << "signed in with " << refusal.reason;
        } catch (const PostelloError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::OAuthProvider);
            EXPECT_TRUE(ErrorSentence(e, Language::English).contains(QLatin1String(refusal.reason)))
                << said(e).toStdString();
        }
        // The secret never goes into the browser's address.
        EXPECT_FALSE(browser.redirectedTo().toString().contains(u"GOCSPX"_qs));
    }

    // With it: signed in; a refresh needs it too, and keeps the refresh token.
    BrowserStandIn browser;
    const OAuthTokens tokens = signInByBrowser(withSecret, browser);
    ASSERT_TRUE(tokens.refreshToken.startsWith("rt-"));
    for (const auto &refusal : refusals)
        EXPECT_THROW((void)TokenClient::refresh(refusal.config, tokens.refreshToken), PostelloError) << refusal.reason;
    OAuthSession session;
    session.setSignIn(withSecret, tokens.refreshToken);
    EXPECT_TRUE(session.renew().startsWith("at-"));
    EXPECT_EQ(session.refreshToken(), tokens.refreshToken);

    // Seven days later the refresh token has expired: sign in again; no message names the
    // secret or the token.
    provider->advanceClock(7 * 24 * 3600 + 60);
    try {
        (void)session.renew();
        ADD_FAILURE() << "refresh after expiry";
    } catch (const PostelloError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::SignInNeeded);
        EXPECT_TRUE(e.detail().contains(u"Token has been expired or revoked."_qs)) << said(e).toStdString();
        EXPECT_FALSE(said(e).contains(secret));
        EXPECT_FALSE(said(e).contains(tokens.refreshToken));
    }
}

class OAuthMechanismTest : public OAuthSendTest, public testing::WithParamInterface<const char *>
{};

TEST_P(OAuthMechanismTest, AMailGoesOutWithTheAccessTokenAndNeverThePassword)
{
    const auto smtp = smtpServer({QString::fromLatin1(GetParam())});
    prepare(1, smtp->port());
    const SendResult result = SendAll(ui, st);
    EXPECT_EQ(result.end, SendResult::End::Finished) << result.failure.toStdString();
    const QList<ReceivedMail> mails = smtp->messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authMechanism, GetParam());
    EXPECT_EQ(mails[0].authUser, Account);
    EXPECT_EQ(provider->stats().value("refreshes").toInt(), 0); // the token of the sign-in was still good
}

INSTANTIATE_TEST_SUITE_P(Mechanisms, OAuthMechanismTest, testing::Values("XOAUTH2", "OAUTHBEARER"));

TEST_F(OAuthSendTest, AnAccessTokenThatStopsWorkingDuringARunIsRenewedOnce)
{
    const auto smtp = smtpServer({QStringLiteral("XOAUTH2"), QStringLiteral("OAUTHBEARER")});
    prepare(2, smtp->port());
    // The first mail with the sign-in's token, then the server no longer takes it: the
    // second mail's login is refused (error challenge, 535), a new token is fetched once.
    struct ExpireAfterFirst : SendObserver
    {
        OAuthTestServer *provider;
        void mailSent(int index, int, const Recipient &) override
        {
            if (index == 1)
                provider->expireAccessTokens();
        }
    } observer;
    observer.provider = provider.get();
    const SendResult result = SendAll(ui, st, {}, &observer);
    EXPECT_EQ(result.end, SendResult::End::Finished) << result.failure.toStdString();
    EXPECT_EQ(smtp->messages().size(), 2);
    EXPECT_EQ(provider->stats().value("refreshes").toInt(), 1);
}

TEST_F(OAuthSendTest, AShortLivedAccessTokenIsRenewedBeforeItExpires)
{
    provider = std::make_unique<OAuthTestServer>(OAuthTestServer::Options{.accessLifetime = 30});
    const auto smtp = smtpServer({QStringLiteral("XOAUTH2")});
    prepare(2, smtp->port());
    const SendResult result = SendAll(ui, st);
    EXPECT_EQ(result.end, SendResult::End::Finished) << result.failure.toStdString();
    EXPECT_EQ(smtp->messages().size(), 2);
    // 30 s is inside the renewal margin: each mail took a fresh token, none was refused.
    EXPECT_EQ(provider->stats().value("refreshes").toInt(), 2);
}

class RevokedSignInTest : public OAuthSendTest, public testing::WithParamInterface<bool>
{};

TEST_P(RevokedSignInTest, ARevokedRefreshTokenEndsTheRunAskingToSignInAgain)
{
    const auto smtp = smtpServer({QStringLiteral("XOAUTH2")});
    prepare(2, smtp->port());
    st.interfaceLanguage.LanguageIsEnglish = GetParam();
    const QString accessToken = st.config.oauth.accessToken();
    const QString refreshToken = st.config.oauth.refreshToken();
    provider->expireAccessTokens();
    provider->revokeRefreshTokens();
    const SendResult result = SendAll(ui, st);
    EXPECT_EQ(result.end, SendResult::End::MailFailed);
    EXPECT_EQ(result.failedRow, 1);
    EXPECT_TRUE(smtp->messages().isEmpty());
    EXPECT_TRUE(result.failure.contains(GetParam() ? QStringLiteral("Please sign in again")
                                                   : QStringLiteral("Bitte melden Sie sich neu an")))
        << result.failure.toStdString();
    EXPECT_TRUE(result.failure.contains(QStringLiteral("invalid_grant")));
    // It says the provider revoked it (or it expired), not that none was stored.
    EXPECT_TRUE(result.failure.contains(GetParam() ? QStringLiteral("it was revoked or has expired")
                                                   : QStringLiteral("Sie wurde widerrufen oder ist abgelaufen")))
        << result.failure.toStdString();
    // The message names the buttons as the window shows them in its language.
    EXPECT_TRUE(result.failure.contains(GetParam() ? QStringLiteral("\"Configuration\", then the button beside \"Sign-in:\"")
                                                   : QStringLiteral("„Konfiguration“, dann den Knopf neben „Anmeldung:“")))
        << result.failure.toStdString();
    EXPECT_EQ(result.failure.contains(QStringLiteral("Konfiguration")), !GetParam());
    // The row is listed in the error window; no token anywhere in what the user sees.
    const QString listed = ui.memoText(Control::FehlForm_Memo1);
    EXPECT_TRUE(listed.contains(QStringLiteral("empfaenger1@example.org"))) << listed.toStdString();
    for (const QString &shown : {result.failure, listed}) {
        EXPECT_FALSE(shown.contains(accessToken));
        EXPECT_FALSE(shown.contains(refreshToken));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RevokedSignInTest, testing::Values(false, true));

TEST(SignInAgainMessage, SaysWhetherTheProviderRefusedItAndForGoogleTheSevenDays)
{
    const struct
    {
        QString reason;
        OAuthProviderKind provider;
        const char *says;
        bool sevenDays;
    } cases[] = {
        {u"invalid_grant (Token has been expired or revoked.)"_qs, OAuthProviderKind::Google, "revoked or has expired", true},
        {u"invalid_grant (AADSTS700082)"_qs, OAuthProviderKind::Microsoft365, "revoked or has expired", false},
        {QString(), OAuthProviderKind::Custom, "No OAuth 2.0 sign-in is stored.", false},
    };
    for (const auto &c : cases) {
        const QString english = signInAgainMessage(Language::English, c.reason, c.provider);
        EXPECT_TRUE(english.contains(QLatin1String(c.says))) << english.toStdString();
        EXPECT_TRUE(english.contains(c.reason)) << english.toStdString();
        EXPECT_EQ(english.contains(u"\"Testing\" loses its sign-in after 7 days"_qs), c.sevenDays) << english.toStdString();
        const QString german = signInAgainMessage(Language::German, c.reason, c.provider);
        EXPECT_TRUE(german.contains(u"Bitte melden Sie sich neu an"_qs)) << german.toStdString();
        EXPECT_EQ(german.contains(u"„Testing“ verliert ihre Anmeldung nach 7 Tagen"_qs), c.sevenDays) << german.toStdString();
    }
}

// Providers that misbehave on purpose: redirects to another port of this machine, an error
// description that echoes the refresh token, a token type other than Bearer.
class HostileProviderTest : public OAuthSendTest
{
protected:
    // The message of what `request` raised; fails the test when it raised nothing.
    static QString refusal(const std::function<void()> &request)
    {
        try {
            request();
        } catch (const PostelloError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::OAuthProvider) << ErrorSentence(e, Language::English).toStdString();
            return ErrorSentence(e, Language::English);
        }
        ADD_FAILURE() << "the request was not refused";
        return {};
    }
};

TEST_F(HostileProviderTest, NoTokenRequestFollowsARedirectToAnotherPort)
{
    struct Request
    {
        const char *name;
        std::function<void(const OAuthConfig &)> send;
    };
    const Request requests[] = {
        {"refresh", [](const OAuthConfig &c) { (void)TokenClient::refresh(c, QStringLiteral("rt-held-by-postello")); }},
        {"device authorization", [](const OAuthConfig &c) { (void)TokenClient::startDeviceAuthorization(c); }},
        {"code exchange", [](const OAuthConfig &c) {
             BrowserStandIn browser;
             (void)signInByBrowser(c, browser);
         }},
    };
    for (const char *status : {"307", "302"}) {
        for (const Request &request : requests) {
            SCOPED_TRACE(std::string(request.name) + " " + status);
            provider = std::make_unique<OAuthTestServer>();
            OAuthTestServer elsewhere; // another port of 127.0.0.1
            provider->misbehave("status=" + QByteArray(status) + "&redirect="
                                + QUrl::toPercentEncoding(elsewhere.url(QStringLiteral("/token"))));
            const QString message = refusal([&] { request.send(provider->config()); });
            EXPECT_TRUE(message.contains(u"redirected"_qs)) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::number(elsewhere.port()))) << message.toStdString();
            EXPECT_EQ(elsewhere.stats().value("requests").toInt(), 0);
        }
    }
}

TEST_F(HostileProviderTest, ARedirectToTheSameSchemeHostAndPortIsFollowed)
{
    BrowserStandIn browser;
    const OAuthTokens signedIn = signInByBrowser(provider->config(), browser);
    provider->misbehave("status=307&redirect=/token/moved");
    const OAuthTokens renewed = TokenClient::refresh(provider->config(), signedIn.refreshToken);
    EXPECT_TRUE(renewed.accessToken.startsWith("at-"));
    EXPECT_EQ(provider->stats().value("refreshes").toInt(), 1);
}

TEST_F(HostileProviderTest, ATokenTheProviderEchoesIsNeitherShownNorLogged)
{
    const auto smtp = smtpServer({QStringLiteral("XOAUTH2")});
    prepare(1, smtp->port());
    const QString refreshToken = st.config.oauth.refreshToken();
    provider->expireAccessTokens();
    provider->revokeRefreshTokens();
    provider->misbehave("echo=1");
    // The provider's own text names the token ...
    const auto [status, body] = provider->post(
        QStringLiteral("/token"), "grant_type=refresh_token&client_id=postello-test-client&refresh_token=" + refreshToken.toLatin1());
    ASSERT_TRUE(body.value("error_description").toString().contains(refreshToken));
    // ... and reaches the user and the send log without it.
    QTemporaryDir dir;
    const ProgramPaths paths = pathsIn(dir.path());
    st.config.oauth.forgetAccessToken();
    const SendResult result = SendAll(ui, st, paths);
    EXPECT_EQ(result.end, SendResult::End::MailFailed);
    EXPECT_TRUE(result.failure.contains(u"bad token"_qs)) << result.failure.toStdString();
    QFile log(paths.sendLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(u"bad token"_qs)) << logged.toStdString();
    for (const QString &text : {result.failure, ui.memoText(Control::FehlForm_Memo1), logged})
        EXPECT_FALSE(text.contains(refreshToken)) << text.toStdString();
    // Also when the refresh is asked for directly.
    const QString message = [&] {
        try {
            (void)TokenClient::refresh(provider->config(), refreshToken);
        } catch (const PostelloError &e) {
            return ErrorSentence(e, Language::English) + ErrorSentence(e, Language::German) + e.detail()
                   + QString::fromUtf8(e.what());
        }
        return QString();
    }();
    EXPECT_TRUE(message.contains(u"bad token"_qs)) << message.toStdString();
    EXPECT_FALSE(message.contains(refreshToken)) << message.toStdString();
}

TEST_F(HostileProviderTest, OnlyBearerTokensAreTaken)
{
    struct Case
    {
        QByteArray type;
        bool taken;
    };
    for (const Case &c : {Case{"MAC", false}, Case{"bearer", true}, Case{"BEARER", true}, Case{"Bearerx", false}}) {
        SCOPED_TRACE(c.type.toStdString());
        provider = std::make_unique<OAuthTestServer>();
        BrowserStandIn browser;
        const OAuthTokens signedIn = signInByBrowser(provider->config(), browser); // a Bearer token
        provider->misbehave("token_type=" + c.type);
        const auto renew = [&] { (void)TokenClient::refresh(provider->config(), signedIn.refreshToken); };
        const auto signIn = [&] {
            BrowserStandIn again;
            (void)signInByBrowser(provider->config(), again);
        };
        for (const auto &request : {std::function<void()>(renew), std::function<void()>(signIn)}) {
            if (c.taken) {
                EXPECT_NO_THROW(request());
                continue;
            }
            const QString message = refusal(request);
            EXPECT_TRUE(message.contains(u"Bearer"_qs)) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromLatin1(c.type))) << message.toStdString();
        }
    }
}

} // namespace
