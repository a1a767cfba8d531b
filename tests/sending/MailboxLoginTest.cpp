// The login to the sender's mailbox with an OAuth 2.0 sign-in, between real peers: the tests'
// own provider hands out the tokens and the scopes granted, and a real Dovecot checks each
// token at the provider's introspection endpoint (its oauth2 passdb), taking it only when it
// holds the mailbox scope. Nothing here reaches the internet.
#include "platform/mail/ImapClient.h"
#include "platform/oauth/BrowserSignIn.h"
#include "platform/oauth/OAuthSession.h"
#include "platform/system/PostelloError.h"
#include "sending/run/BounceFetch.h"
#include "sending/run/MailboxLogin.h"
#include "window/ErrorSentence.h"

#include "support/ImapTestServer.h"
#include "support/OAuthTestServer.h"
#include "support/ScriptedImapServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Account = QStringLiteral("anna@example.test");

QByteArray bounceOf(const QString &recipient)
{
    return QStringLiteral("From: Mail Delivery System <MAILER-DAEMON@mx.example.org>\r\n"
                          "To: %1\r\nSubject: Undelivered Mail Returned to Sender\r\nMIME-Version: 1.0\r\n"
                          "Content-Type: multipart/report; report-type=delivery-status; boundary=\"R\"\r\n\r\n"
                          "--R\r\nContent-Type: text/plain\r\n\r\nThe mail could not be delivered.\r\n"
                          "--R\r\nContent-Type: message/delivery-status\r\n\r\nReporting-MTA: dns; mx.example.org\r\n\r\n"
                          "Final-Recipient: rfc822; %2\r\nAction: failed\r\nStatus: 5.1.1\r\n"
                          "Diagnostic-Code: smtp; 550 5.1.1 User unknown\r\n"
                          "--R\r\nContent-Type: text/rfc822-headers\r\n\r\nMessage-ID: <row.1@example.test>\r\n"
                          "To: %2\r\n\r\n--R--\r\n")
        .arg(Account, recipient)
        .toUtf8();
}

// A provider and a Dovecot that asks it about each token and wants the scope "imap".
class MailboxLoginTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApplication();
        TestCertificates::trustTestCaInProcess();
    }

    void start(const OAuthTestServer::Options &options = {})
    {
        provider = std::make_unique<OAuthTestServer>(options);
        dovecot = std::make_unique<ImapTestServer>(ImapTestServer::Options{
            .user = Account, .oauthIntrospectionUrl = provider->url(QStringLiteral("/introspect")),
            .oauthScope = QStringLiteral("imap")});
    }

    // Signs in through the browser step with `config` and takes the sign-in as the program
    // does: the refresh token with the scopes granted.
    void signIn(const OAuthConfig &config) { signInInto(session, config); }

    [[nodiscard]] ImapAccount account() const
    {
        ImapAccount account;
        account.host = QStringLiteral("localhost");
        account.port = dovecot->tlsPort();
        account.security = ImapSecurity::ImplicitTls;
        account.user = Account;
        account.oauth = true;
        return account;
    }

    [[nodiscard]] std::unique_ptr<ImapClient> client() const
    {
        auto client = std::make_unique<ImapClient>();
        TlsHandler tls;
        tls.addCaCertificates(TestCertificates::instance().ca());
        client->setTlsHandler(tls);
        client->setReadTimeout(20000);
        return client;
    }

    [[nodiscard]] int stat(const char *name) { return provider->stats().value(QLatin1String(name)).toInt(); }

    std::unique_ptr<OAuthTestServer> provider;
    std::unique_ptr<ImapTestServer> dovecot;
    OAuthSession session;
};

TEST_F(MailboxLoginTest, AGrantWithTheMailboxScopeFetchesTheBounces)
{
    start();
    signIn(provider->mailboxConfig());
    EXPECT_EQ(session.grantedScopes(), u"mail imap"_qs);
    dovecot->deliver(bounceOf(QStringLiteral("weg@example.org")));

    const auto imap = client();
    OpenMailbox(*imap, account(), &session);
    EXPECT_EQ(imap->loggedInWith(), "XOAUTH2");
    const FetchedReports fetched = FetchBounceReports(*imap, QDate::currentDate().addDays(-1));
    imap->logout();
    ASSERT_EQ(fetched.reports.size(), 1) << dovecot->log().toStdString();
    EXPECT_GE(stat("introspections"), 1); // Dovecot asked the provider about the token
    EXPECT_EQ(stat("refreshes"), 0);      // the sign-in's token was still good
}

// The token ran out at the provider: Dovecot refuses it, the login renews it once and goes in.
TEST_F(MailboxLoginTest, ATokenThatRanOutIsRenewedOnce)
{
    start();
    signIn(provider->mailboxConfig());
    provider->expireAccessTokens();

    const auto imap = client();
    OpenMailbox(*imap, account(), &session);
    EXPECT_TRUE(imap->isConnected());
    EXPECT_EQ(stat("refreshes"), 1);
    // The renewal asks for what was granted.
    EXPECT_EQ(provider->stats().value(u"refresh_scopes"_qs).toArray().last().toString(), u"mail imap offline_access"_qs);
    imap->logout();
}

// Where the login ends with "sign in again", and what reached the mailbox server before.
struct RefusedCase
{
    const char *name;
    QString withheldScope;   // what the provider does not grant
    bool mailboxScopeKnown;  // the configuration names the scope the mailbox needs (as the presets)
    PostelloError::Sentence sentence;
    bool tokenSent;          // Dovecot was asked about a token
    int refreshes;
};

class MailboxRefusalTest : public MailboxLoginTest, public testing::WithParamInterface<RefusedCase>
{};

TEST_P(MailboxRefusalTest, EndsWithSignInAgainAndSendsNoPassword)
{
    const RefusedCase &c = GetParam();
    start({.withheldScope = c.withheldScope});
    OAuthConfig config = provider->mailboxConfig();
    if (!c.mailboxScopeKnown)
        config.mailboxScope.clear();
    signIn(config);

    const auto imap = client();
    std::optional<PostelloError> failure;
    try {
        OpenMailbox(*imap, account(), &session);
    } catch (const PostelloError &e) {
        failure = e;
    }
    ASSERT_TRUE(failure.has_value()) << "logged in with " << imap->loggedInWith().constData();
    EXPECT_EQ(failure->kind(), ErrorKind::SignInNeeded);
    EXPECT_EQ(failure->sentence(), c.sentence) << failure->what();
    for (const Language language : {Language::German, Language::English}) {
        const QString said = ErrorSentence(*failure, language);
        EXPECT_TRUE(said.startsWith(language == Language::German ? u"Die Anmeldung erlaubt keinen Zugriff auf das Postfach"_qs
                                                                 : u"The sign-in does not allow access to the mailbox"_qs))
            << said.toStdString();
        EXPECT_TRUE(said.contains(language == Language::German ? u"Bitte melden Sie sich neu an"_qs : u"Please sign in again"_qs))
            << said.toStdString();
        EXPECT_FALSE(said.contains(u"at-"_qs)) << said.toStdString(); // no token in the message
    }
    EXPECT_EQ(stat("introspections") > 0, c.tokenSent) << dovecot->log().toStdString();
    EXPECT_EQ(stat("refreshes"), c.refreshes);
    // No LOGIN or PLAIN: Dovecot saw no password login at all.
    for (const char *method : {"method=PLAIN", "method=LOGIN"})
        EXPECT_FALSE(dovecot->log().contains(QLatin1String(method))) << dovecot->log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MailboxRefusalTest,
    testing::Values(
        // The user (or the organisation) did not grant the mailbox: nothing goes to the server.
        RefusedCase{"grantWithoutTheMailboxScope", QStringLiteral("imap"), true, &ErrorTexts::mailboxScopeMissing, false, 0},
        // An own provider whose mailbox scope the program cannot know: the server refuses the
        // token, and a renewed one as well.
        RefusedCase{"serverRefusesTheToken", QStringLiteral("imap"), false, &ErrorTexts::mailboxTokenRefused, true, 1}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

// A sign-in made before the program asked for the mailbox scope was granted sending alone. Its
// renewal asks for no more (the provider refuses a renewal beyond the grant, and sending would
// stop), and the mailbox is not tried with it.
TEST_F(MailboxLoginTest, ASignInFromBeforeTheMailboxScopeKeepsSendingAndIsNotTriedAtTheMailbox)
{
    start();
    signIn(provider->config()); // "mail offline_access": sending alone
    const OAuthConfig now = provider->mailboxConfig();
    session.setSignIn(now, session.refreshToken(), QStringLiteral("mail"));
    EXPECT_FALSE(session.accessToken().isEmpty());
    EXPECT_EQ(provider->stats().value(u"refresh_scopes"_qs).toArray().last().toString(), u"mail offline_access"_qs);

    const auto imap = client();
    try {
        OpenMailbox(*imap, account(), &session);
        ADD_FAILURE() << "logged in";
    } catch (const PostelloError &e) {
        EXPECT_EQ(e.sentence(), &ErrorTexts::mailboxScopeMissing) << e.what();
    }
    EXPECT_FALSE(imap->isConnected());
    EXPECT_EQ(stat("introspections"), 0);
}

// The mechanism follows CAPABILITY, and a token never goes where a password would: a server
// that offers no bearer login gets no LOGIN with the token.
TEST(MailboxLoginScriptedTest, ATokenNeverGoesToLogin)
{
    ensureCoreApplication();
    struct Offer
    {
        QByteArray capabilities;
        QByteArray method; // what the login used; empty: none
    };
    for (const Offer &offer : {Offer{"IMAP4rev1 AUTH=PLAIN", ""}, Offer{"IMAP4rev1 AUTH=PLAIN AUTH=OAUTHBEARER", "OAUTHBEARER"},
                               Offer{"IMAP4rev1 AUTH=XOAUTH2 AUTH=OAUTHBEARER SASL-IR", "XOAUTH2"}}) {
        ScriptedImapServer server;
        server.setCapabilities(offer.capabilities);
        OAuthConfig config;
        config.provider = OAuthProviderKind::Custom;
        config.tokenUrl = QStringLiteral("http://127.0.0.1:1/token");
        OAuthSession session;
        session.setSignIn(config, QStringLiteral("rt-stored"));
        session.adopt(OAuthTokens{QStringLiteral("at-good-for-an-hour"), {}, QDateTime::currentDateTimeUtc().addSecs(3600), {}});
        ImapClient client;
        ImapAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = server.port();
        account.security = ImapSecurity::None;
        account.user = Account;
        account.oauth = true;
        account.password = QStringLiteral("nie-gesendet");
        client.setReadTimeout(5000);
        std::optional<PostelloError> failure;
        try {
            OpenMailbox(client, account, &session);
        } catch (const PostelloError &e) {
            failure = e;
        }
        EXPECT_EQ(client.loggedInWith(), offer.method) << offer.capabilities.constData();
        if (offer.method.isEmpty()) {
            ASSERT_TRUE(failure.has_value()) << offer.capabilities.constData();
            EXPECT_EQ(failure->sentence(), &ErrorTexts::mailboxNoTokenLogin);
        }
        for (const QByteArray &command : server.commands()) {
            EXPECT_FALSE(command.startsWith("LOGIN")) << command.constData();
            EXPECT_FALSE(command.contains("nie-gesendet")) << command.constData();
        }
    }
}

// Stop ends a renewal of the token whose provider does not answer, before any connection to
// the mailbox: the login ends as stopped.
TEST(MailboxLoginScriptedTest, StopEndsARenewalUnderWay)
{
    ensureCoreApplication();
    QTcpServer silent; // takes the request and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ScriptedImapServer server;
    server.setCapabilities("IMAP4rev1 AUTH=XOAUTH2");
    OAuthConfig config;
    config.provider = OAuthProviderKind::Custom;
    config.tokenUrl = QStringLiteral("http://127.0.0.1:%1/token").arg(silent.serverPort());
    OAuthSession session;
    session.setSignIn(config, QStringLiteral("rt-stehen-geblieben"));
    ImapAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = server.port();
    account.security = ImapSecurity::None;
    account.user = Account;
    account.oauth = true;
    bool stop = false;
    QTimer::singleShot(200, [&stop] { stop = true; });
    ImapClient client;
    std::optional<ErrorKind> failure;
    try {
        OpenMailbox(client, account, &session, [&stop] { return stop; });
    } catch (const PostelloError &e) {
        failure = e.kind();
    }
    EXPECT_EQ(failure, ErrorKind::Stopped);
    EXPECT_TRUE(server.commands().isEmpty());
}

// What a grant allows at the mailbox and what its renewal asks for, per provider.
struct GrantCase
{
    const char *name;
    OAuthProviderKind provider;
    QString granted; // as stored; empty: a sign-in stored before the scopes were kept
    bool mailbox;
    QString renewal;
};

class GrantTest : public testing::TestWithParam<GrantCase>
{};

TEST_P(GrantTest, AllowsTheMailboxAndRenewsWithinTheGrant)
{
    const GrantCase &c = GetParam();
    OAuthConfig stored;
    stored.provider = c.provider;
    stored.scopes = QStringLiteral("mail offline_access"); // an own provider's
    OAuthSession session;
    session.setSignIn(effectiveOAuthConfig(stored), QStringLiteral("rt-stored"), c.granted);
    EXPECT_EQ(session.allowsMailbox(), c.mailbox) << session.grantedScopes().toStdString();
    EXPECT_EQ(renewalScopes(session.config(), session.grantedScopes()), c.renewal);
}

const QString Smtp = QStringLiteral("https://outlook.office.com/SMTP.Send");
const QString Imap = QStringLiteral("https://outlook.office.com/IMAP.AccessAsUser.All");

INSTANTIATE_TEST_SUITE_P(
    Cases, GrantTest,
    testing::Values(
        GrantCase{"microsoftBoth", OAuthProviderKind::Microsoft365, Imap + u' ' + Smtp, true,
                  Smtp + u' ' + Imap + u" offline_access"_qs},
        // Microsoft may name a scope without its resource, in its own case.
        GrantCase{"microsoftShortNames", OAuthProviderKind::Microsoft365, u"imap.accessasuser.all SMTP.Send"_qs, true,
                  Smtp + u' ' + Imap + u" offline_access"_qs},
        GrantCase{"microsoftSendingAlone", OAuthProviderKind::Microsoft365, Smtp, false, Smtp + u" offline_access"_qs},
        GrantCase{"microsoftStoredBefore", OAuthProviderKind::Microsoft365, QString(), false, Smtp + u" offline_access"_qs},
        GrantCase{"googleStoredBefore", OAuthProviderKind::Google, QString(), true, u"https://mail.google.com/"_qs},
        // An own provider: the program cannot know its mailbox scope; the server's answer tells.
        GrantCase{"ownProvider", OAuthProviderKind::Custom, u"mail"_qs, true, u"mail offline_access"_qs},
        GrantCase{"ownProviderOtherWords", OAuthProviderKind::Custom, u"openid email"_qs, true, u"mail offline_access"_qs}),
    [](const testing::TestParamInfo<GrantCase> &info) { return std::string(info.param.name); });

} // namespace
