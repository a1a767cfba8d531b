/*
 * Tests an IMAP client in three layers: the parser of server answers and the folder name coding
 * without a connection, the client against a scripted server on the loopback address, and the
 * client against Dovecot. The scripted tests set the server's answers first, run the client's
 * steps inside errorOf, and then judge the kind of error and often what was sent or whether the
 * connection is still open. The Dovecot tests share one server, so mail stored by one test is
 * still there for the next. A session runs in a fixed order: connect, log in, select a folder,
 * then work with UIDs, which count only within that folder.
 */
#include "platform/mail/ImapClient.h"
#include "platform/mail/ImapMailboxName.h"
#include "platform/mail/ImapResponse.h"
#include "platform/mail/SaslLogin.h"
#include "platform/mail/SaslOAuth.h"
#include "platform/mail/SaslPlain.h"

#include "support/ImapTestServer.h"
#include "support/ScriptedImapServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"

#include "MailTestHelpers.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Reading responses: what each form of answer becomes.
TEST(ImapResponseTest, ReadsStatusDataAndLiterals)
{
    ImapBudget budget;
    // The parser gets the lines and the literal contents separately. The {5} here stands in the
    // free text of a status answer, so no literal is passed for it and it has to survive as plain
    // text.
    const ImapResponse status =
        ImapResponseReader::parse({"* OK [UIDVALIDITY 1712] UIDs valid (so {5} is no literal)"}, {}, budget);
    EXPECT_EQ(status.status, "OK");
    EXPECT_EQ(status.codeName(), "UIDVALIDITY");
    EXPECT_EQ(status.text, "UIDs valid (so {5} is no literal)");

    // The answer is cut where the literal stood: the first line ends with {5}, the five bytes a,
    // b, CR, LF, c come in the second list, and the next line goes on after them. The inner list
    // then has ten items, with the literal as item 5. A section name such as BODY[HEADER.FIELDS
    // (MESSAGE-ID)] stays one item although it contains a space and parentheses.
    const ImapResponse fetch = ImapResponseReader::parse(
        {"* 3 FETCH (UID 17 FLAGS (\\Seen $Forwarded) BODY[HEADER.FIELDS (MESSAGE-ID)] {5}", " BODY[2]<0> \"a\\\"b\" X NIL)"},
        {"ab\r\nc"}, budget);
    ASSERT_EQ(fetch.data.size(), 3);
    // The answer says FETCH and the test asks for "fetch", so atoms are compared without regard to
    // case.
    EXPECT_TRUE(fetch.data[1].isAtom("fetch"));
    const QList<ImapValue> &items = fetch.data[2].items;
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[1].number(), 17u);
    EXPECT_EQ(items[3].items.size(), 2);
    EXPECT_EQ(items[4].text, "BODY[HEADER.FIELDS (MESSAGE-ID)]");
    EXPECT_EQ(items[5].text, "ab\r\nc");
    EXPECT_EQ(items[6].text, "BODY[2]<0>");
    EXPECT_EQ(items[7].text, "a\"b");
    EXPECT_EQ(items[9].kind, ImapValue::Kind::Nil);

    const ImapResponse tagged = ImapResponseReader::parse({"P0001 NO [TRYCREATE] No such folder"}, {}, budget);
    EXPECT_EQ(tagged.kind, ImapResponse::Kind::Tagged);
    EXPECT_EQ(tagged.tag, "P0001");
    // The text form leaves out the tag and keeps the status, the code and the sentence.
    EXPECT_EQ(tagged.toString(), "NO [TRYCREATE] No such folder");
}

// One answer that breaks the grammar, in the form the parser takes it.
struct MalformedCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char *name;
    // The answer's lines, cut after each literal marker; `literals` holds the bytes that belong to
    // the markers.
    QList<QByteArray> lines;
    QList<QByteArray> literals;
};

class ImapMalformedTest : public ::testing::TestWithParam<MalformedCase>
{};

TEST_P(ImapMalformedTest, IsRefusedAsNoImap)
{
    ImapBudget budget;
    const PostelloError error = errorOf([&] { (void)ImapResponseReader::parse(GetParam().lines, GetParam().literals, budget); });
    EXPECT_EQ(error.kind(), ErrorKind::Protocol);
}

// Each case breaks one rule. The 200 nested lists are properly closed, so only their depth can be
// the reason for the refusal. A literal marker has to end its line, and a further line must follow
// it: {3} with text behind it fails the first rule, {2} at the end of the only line fails the
// second. A tagged line must carry a status, which "1 EXISTS" is not.
INSTANTIATE_TEST_SUITE_P(
    Answers, ImapMalformedTest,
    ::testing::Values(MalformedCase{"quoteWithoutEnd", {"* LIST () \"/\" \"INBOX"}, {}},
                      MalformedCase{"listWithoutEnd", {"* 1 FETCH (UID 1 FLAGS (\\Seen)"}, {}},
                      MalformedCase{"listsTooDeep", {"* X " + QByteArray(200, '(') + QByteArray(200, ')')}, {}},
                      MalformedCase{"bracketWithoutEnd", {"* 1 FETCH (BODY[HEADER {3}"}, {}},
                      MalformedCase{"taggedData", {"P0001 1 EXISTS"}, {}},
                      MalformedCase{"noTag", {"HELLO"}, {}},
                      MalformedCase{"literalInMidLine", {"* 1 FETCH (BODY[] {3} UID 1)"}, {"abc"}},
                      MalformedCase{"literalOnTheLastLine", {"* 1 FETCH (BODY[] {2}"}, {"ab"}},
                      MalformedCase{"literalSizeOfThirteenDigits", {"* 1 FETCH (BODY[] {1234567890123}"}, {"x"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ImapResponseTest, ItemsBeyondTheBudgetAreRefused)
{
    // The line built below carries 100 numbers against the 50 items allowed, so parsing has to
    // stop partway although the line itself is well formed.
    ImapBudget budget{.items = 50, .allowedItems = 50};
    QByteArray line = "* SEARCH";
    for (int i = 0; i < 100; ++i)
        line += ' ' + QByteArray::number(i + 1);
    const PostelloError error = errorOf([&] { (void)ImapResponseReader::parse({line}, {}, budget); });
    // Compares the address of the text, not its wording, so the sentence can be reworded or
    // translated without touching the test.
    EXPECT_EQ(error.sentence(), &ErrorTexts::imapTooLarge);
}

struct NameCase
{
    const char *name;
    QString decoded;
    QByteArray wire;
};

class ImapMailboxNameTest : public ::testing::TestWithParam<NameCase>
{};

// Both directions are checked, since a folder name read from the server has to go back to it in
// exactly the same bytes.
TEST_P(ImapMailboxNameTest, TravelsAsModifiedUtf7)
{
    EXPECT_EQ(ImapMailboxName::encode(GetParam().decoded), GetParam().wire);
    EXPECT_EQ(ImapMailboxName::decode(GetParam().wire), GetParam().decoded);
}

// Characters outside ASCII travel as UTF-16 in base64 between & and -. For ü, U+00FC, the bits
// 000000 001111 110000 give APw, hence &APw-. A plain ampersand becomes &-. The base64 form uses a
// comma where the usual one has a slash, as in &U,BTFw-, so the slashes in the last case can only
// be folder separators.
INSTANTIATE_TEST_SUITE_P(
    Folders, ImapMailboxNameTest,
    ::testing::Values(NameCase{"ascii", QStringLiteral("Sent Items"), "Sent Items"},
                      NameCase{"ampersand", QStringLiteral("Rock & Roll"), "Rock &- Roll"},
                      NameCase{"umlaut", QStringLiteral("Entwürfe"), "Entw&APw-rfe"},
                      NameCase{"french", QStringLiteral("Éléments envoyés"), "&AMk-l&AOk-ments envoy&AOk-s"},
                      NameCase{"cjk", QStringLiteral("~peter/mail/台北/日本語"), "~peter/mail/&U,BTFw-/&ZeVnLIqe-"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ImapClientTest, UidSetsAreRanges)
{
    // The input is unsorted and holds 3 twice. Sorted and without the repeat it is 1, 2, 3, 7, 9,
    // 10, and neighbours join into ranges.
    EXPECT_EQ(ImapClient::uidSet({7, 1, 2, 3, 9, 10, 3}), "1:3,7,9:10");
}

// Gives a client that is set up but not yet connected, so a test can still change its settings.
// The server must outlive the steps run on it.
std::unique_ptr<ImapClient> scriptedClient(const ScriptedImapServer &server, int readTimeout = 10000)
{
    auto client = std::make_unique<ImapClient>();
    client->setHost(QStringLiteral("127.0.0.1"));
    client->setPort(server.port());
    // Without encryption the login works here only because the client accepts a plain login to the
    // loopback address; one test below turns that off.
    client->setSecurity(ImapSecurity::None);
    client->setUsername(QStringLiteral("anna"));
    client->setPassword(QStringLiteral("geheim-passwort"));
    client->setConnectTimeout(10000);
    client->setReadTimeout(readTimeout);
    // A budget of 256 KiB and 5000 items lets the tests reach the limit with little traffic.
    client->setBudget({.bytes = 256 * 1024, .items = 5000, .allowedBytes = 256 * 1024, .allowedItems = 5000});
    return client;
}

// A hostile or broken server: the command fails with the error named, the connection is
// closed, and nothing grows past the budget.
struct HostileCase
{
    // Also read by the test body, which expects an open connection for "refused" alone; renaming
    // that case changes the outcome.
    const char *name;
    // The command at which the server gives `reply`; the steps before it get ordinary answers.
    QByteArray command;
    QByteArray reply;
    ErrorKind kind;
};

class ImapHostileServerTest : public ::testing::TestWithParam<HostileCase>
{
protected:
    // The sockets of Qt need an application object before they are used.
    void SetUp() override { ensureCoreApplication(); }
};

TEST_P(ImapHostileServerTest, FailsWithinItsBounds)
{
    ScriptedImapServer server;
    server.script(GetParam().command, GetParam().reply);
    // A silent server costs the full read timeout, so 700 ms replaces the default of ten seconds.
    auto client = scriptedClient(server, 700);
    // All steps run in one block because the case decides which of them fails: SELECT in some, UID
    // FETCH in others. The steps after the failing one are skipped by the exception.
    const PostelloError error = errorOf([&] {
        client->connectToServer();
        client->login();
        (void)client->select(QStringLiteral("INBOX"));
        (void)client->uidFetch({1}, "BODY.PEEK[]");
    });
    EXPECT_EQ(error.kind(), GetParam().kind) << error.what();
    // A plain refusal leaves the session usable; everything else ends it.
    EXPECT_EQ(client->isConnected(), std::string(GetParam().name) == "refused");
    // 64 MiB is 256 times the client's budget, so this shows that the flood was cut off, not at
    // which byte.
    EXPECT_LT(server.flooded(), 64LL * 1024 * 1024);
}

// The literal of 2000000 bytes is over the budget of 262144 and must fail on its announced size:
// only 1000 bytes follow, so a client waiting for the rest would report ReadTimeout instead. The
// literal of 100 bytes fits the budget, so there the wait is right and the time limit ends it.
// ErrorKind::SmtpReply also covers refusals by an IMAP server, both BYE and NO, but only NO leaves
// the session open.
INSTANTIATE_TEST_SUITE_P(
    Misbehaviour, ImapHostileServerTest,
    ::testing::Values(
        HostileCase{"endlessResponses", "SELECT", ScriptedImapServer::Flood, ErrorKind::Protocol},
        HostileCase{"endlessLiteral", "UID FETCH", "* 1 FETCH (UID 1 BODY[] {2000000}\r\n" + QByteArray(1000, 'x'), ErrorKind::Protocol},
        HostileCase{"hugeLiteral", "UID FETCH", "* 1 FETCH (UID 1 BODY[] {999999999999}", ErrorKind::Protocol},
        HostileCase{"silentAfterLogin", "SELECT", ScriptedImapServer::Silence, ErrorKind::ReadTimeout},
        HostileCase{"literalNeverComes", "UID FETCH", "* 1 FETCH (UID 1 BODY[] {100}\r\nabc", ErrorKind::ReadTimeout},
        HostileCase{"hangupInFetch", "UID FETCH", ScriptedImapServer::Hangup, ErrorKind::Socket},
        HostileCase{"garbage", "SELECT", "\x01\x02 garbage", ErrorKind::Protocol},
        HostileCase{"otherTag", "SELECT", "X999 OK done", ErrorKind::Protocol},
        HostileCase{"continuationUnasked", "SELECT", "+ send more", ErrorKind::Protocol},
        HostileCase{"byeInCommand", "SELECT", "* BYE going away", ErrorKind::SmtpReply},
        HostileCase{"refused", "SELECT", "$TAG NO [NONEXISTENT] Unknown folder", ErrorKind::SmtpReply}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ImapClientTest, SilentGreetingEndsAtTheTimeLimit)
{
    ensureCoreApplication();
    ScriptedImapServer server;
    server.setGreeting(ScriptedImapServer::Silence);
    auto client = scriptedClient(server, 500);
    // Connecting includes waiting for the greeting, so the time limit strikes here and not at the
    // login.
    EXPECT_EQ(errorOf([&] { client->connectToServer(); }).kind(), ErrorKind::ReadTimeout);
    EXPECT_FALSE(client->isConnected());
}

TEST(ImapClientTest, ByeGreetingIsARefusal)
{
    ensureCoreApplication();
    ScriptedImapServer server;
    server.setGreeting("* BYE too many connections");
    auto client = scriptedClient(server);
    const PostelloError error = errorOf([&] { client->connectToServer(); });
    // The sentence is the general one for a refused session; the server's own words are kept in
    // the detail.
    EXPECT_EQ(error.sentence(), &ErrorTexts::sessionRefused);
    EXPECT_TRUE(error.detail().contains(QStringLiteral("too many")));
}

TEST(ImapClientTest, NoPasswordOverAPlainConnectionWithoutStartTls)
{
    ensureCoreApplication();
    ScriptedImapServer server;
    auto client = scriptedClient(server);
    // Takes away the exception for the loopback address, so the client treats this server like a
    // distant one.
    client->setPlainLoginToLoopbackAllowed(false);
    client->connectToServer();
    EXPECT_EQ(errorOf([&] { client->login(); }).kind(), ErrorKind::UnencryptedLogin);
    // The error alone would not show that the password stayed back, so the commands the server
    // received are searched for its first part.
    for (const QByteArray &command : server.commands())
        EXPECT_FALSE(command.contains("geheim")) << command.constData();
}

TEST(ImapClientTest, StartTlsRequiredButNotOffered)
{
    ensureCoreApplication();
    ScriptedImapServer server;
    auto client = scriptedClient(server);
    client->setSecurity(ImapSecurity::StartTls);
    // The failure has to come from connecting, before a login could send anything unencrypted.
    EXPECT_EQ(errorOf([&] { client->connectToServer(); }).kind(), ErrorKind::Tls);
}

TEST(ImapClientTest, PasswordWithQuotesAndUmlautsGoesAsLiteral)
{
    ensureCoreApplication();
    ScriptedImapServer server;
    auto client = scriptedClient(server);
    // A quoted string cannot carry CR or LF, so this password needs a literal. In UTF-8 it has 19
    // bytes: ö takes two, and each of the other 17 characters takes one.
    client->setPassword(QStringLiteral("sch\"ön\\\r\nA1 LOGOUT"));
    client->connectToServer();
    client->login();
    ASSERT_GE(server.commands().size(), 2);
    // The login is the second command the client sends. The server records commands without their
    // tag and writes <literal> for the literal's content.
    const QByteArray login = server.commands()[1];
    EXPECT_EQ(login, "LOGIN \"anna\" {19}<literal>") << login.constData();
    // Had the line break in the password ended the command, the server would have read "A1 LOGOUT"
    // as a command of its own.
    for (const QByteArray &command : server.commands())
        EXPECT_FALSE(command.startsWith("LOGOUT")) << command.constData();
}

TEST(ImapClientTest, BearerTokenRefusalIsReported)
{
    ensureCoreApplication();
    ScriptedImapServer server;
    server.setCapabilities("IMAP4rev1 SASL-IR AUTH=XOAUTH2 AUTH=OAUTHBEARER");
    const QByteArray json = R"({"status":"401","schemes":"bearer","scope":"https://mail.google.com/"})";
    // With XOAUTH2 a refusal comes in two steps: the reason arrives as base64 in a continuation,
    // the client has to answer it, and only then does the tagged NO follow. The second script
    // entry is given for that answer. A client that stopped at the continuation would not report
    // the login as refused.
    server.script("AUTHENTICATE", "+ " + json.toBase64());
    server.script(ScriptedImapServer::Answer, "$TAG NO [AUTHENTICATIONFAILED] Invalid credentials");
    auto client = scriptedClient(server);
    auto credentials = std::make_shared<UserPassProvider>(QStringLiteral("anna@example.org"), QStringLiteral("ya29.token"));
    client->addSaslMechanism(std::make_unique<SaslXOAuth2>(credentials));
    client->connectToServer();
    const PostelloError error = errorOf([&] { client->login(); });
    EXPECT_EQ(error.sentence(), &ErrorTexts::loginRefused) << error.what();
}

// Against Dovecot: the whole round of what the program does with a mailbox.
class DovecotTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite. The application object has to exist before the server is
    // created.
    static void SetUpTestSuite()
    {
        ensureCoreApplication();
        server = new ImapTestServer();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // Hides the free function of the same name in MailTestHelpers.h, which makes an SMTP client;
    // within this fixture the name means this one.
    std::unique_ptr<ImapClient> clientFor(ImapSecurity security, const QString &host = QStringLiteral("localhost"))
    {
        auto client = std::make_unique<ImapClient>();
        client->setHost(host);
        client->setSecurity(security);
        // Implicit TLS has a port of its own, while StartTls begins on the plain port and switches
        // to encryption there.
        client->setPort(security == ImapSecurity::ImplicitTls ? server->tlsPort() : server->plainPort());
        TlsHandler tls;
        // Makes the test certificates verifiable for this client; without it the handshake would
        // have no known issuer to rely on.
        tls.addCaCertificates(TestCertificates::instance().ca());
        client->setTlsHandler(tls);
        client->setUsername(QStringLiteral("anna"));
        client->setPassword(QStringLiteral("geheim"));
        client->setReadTimeout(10000);
        return client;
    }
    static ImapTestServer *server;
};

ImapTestServer *DovecotTest::server = nullptr;

TEST_F(DovecotTest, LogsInByEachWay)
{
    struct Way
    {
        ImapSecurity security;
        // When set, SASL mechanisms are added and one of them must be used; otherwise the client
        // falls back to the LOGIN command.
        bool sasl;
        QByteArray method;
    };
    for (const Way &way : {Way{ImapSecurity::ImplicitTls, false, "LOGIN"}, Way{ImapSecurity::StartTls, true, "PLAIN"},
                           Way{ImapSecurity::ImplicitTls, true, "PLAIN"}}) {
        auto client = clientFor(way.security);
        if (way.sasl) {
            auto credentials = std::make_shared<UserPassProvider>(QStringLiteral("anna"), QStringLiteral("geheim"));
            // SaslLogin is added first, yet PLAIN is expected, so the choice must not simply
            // follow the order of adding.
            client->addSaslMechanism(std::make_unique<SaslLogin>(credentials));
            client->addSaslMechanism(std::make_unique<SaslPlain>(credentials));
        }
        client->connectToServer();
        EXPECT_TRUE(client->isEncrypted());
        client->login();
        EXPECT_EQ(client->loggedInWith(), way.method);
        EXPECT_TRUE(client->hasCapability("UIDPLUS"));
        client->logout();
    }
}

TEST_F(DovecotTest, WrongPasswordIsRefused)
{
    auto client = clientFor(ImapSecurity::ImplicitTls);
    client->setPassword(QStringLiteral("falsch"));
    client->connectToServer();
    const PostelloError error = errorOf([&] { client->login(); });
    EXPECT_EQ(error.sentence(), &ErrorTexts::loginRefused);
}

TEST_F(DovecotTest, CertificateForAnotherHostIsRefused)
{
    ImapTestServer other({.wrongHostCertificate = true});
    for (const ImapSecurity security : {ImapSecurity::ImplicitTls, ImapSecurity::StartTls}) {
        auto client = clientFor(security);
        // clientFor chose a port of the shared server, so it is replaced by the matching port of
        // the second one. The host name stays localhost.
        client->setPort(security == ImapSecurity::ImplicitTls ? other.tlsPort() : other.plainPort());
        EXPECT_EQ(errorOf([&] { client->connectToServer(); }).kind(), ErrorKind::Tls);
    }
}

TEST_F(DovecotTest, AppendsSearchesFetchesAndMoves)
{
    auto client = clientFor(ImapSecurity::StartTls);
    client->connectToServer();
    client->login();
    // The folder is found by its role, not by its name, since servers name it differently.
    const std::optional<ImapFolder> sent = client->specialFolder(QStringLiteral("\\Sent"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->name, QStringLiteral("Sent"));

    // The literal is split before the last e because a hex escape takes in all hex digits that
    // follow, and \x9fe would be one value. The line with a single dot would end a message in
    // SMTP; in IMAP it must come back unchanged.
    const QByteArray mail = "From: anna@example.org\r\nTo: bernd@example.org\r\nSubject: Gr\xc3\xbc\xc3\x9f"
                            "e\r\nMessage-ID: <abc.1@postello>\r\n\r\nHallo Bernd,\r\n.\r\nbis bald.\r\n";
    const std::optional<quint32> uid = client->append(sent->name, mail, {QStringLiteral("\\Seen")});
    ASSERT_TRUE(uid);
    const ImapFolderState state = client->select(sent->name);
    // At least one, not exactly one, because the mailbox is shared by the suite.
    EXPECT_GE(state.exists, 1u);
    EXPECT_GT(state.uidValidity, 0u);
    const QList<quint32> found = client->uidSearch("HEADER Message-ID " + ImapClient::quoted("<abc.1@postello>"));
    EXPECT_EQ(found, QList<quint32>{*uid});
    // SINCE compares whole days; starting from yesterday keeps the test right when midnight passes
    // between storing and searching.
    EXPECT_TRUE(client->uidSearchSince(QDate::currentDate().addDays(-1)).contains(*uid));
    EXPECT_EQ(client->fetchMessage(*uid), mail);
    EXPECT_TRUE(client->fetchHeader(*uid)->contains("Message-ID: <abc.1@postello>"));
    const QList<ImapFetched> flags = client->uidFetch({*uid}, "FLAGS");
    ASSERT_EQ(flags.size(), 1);
    EXPECT_EQ(flags[0].items.value("FLAGS").items.first().text, "\\Seen");

    client->uidMove({*uid}, QStringLiteral("Bounces"));
    EXPECT_TRUE(client->uidSearch("ALL").isEmpty() || !client->uidSearch("ALL").contains(*uid));
    (void)client->select(QStringLiteral("Bounces"), ImapClient::Access::ReadOnly);
    // The move gives the message a new UID in the target folder, so it is looked up by its
    // Message-ID.
    EXPECT_EQ(client->uidSearch("HEADER Message-ID " + ImapClient::quoted("<abc.1@postello>")).size(), 1);

    const PostelloError error = errorOf([&] { (void)client->append(QStringLiteral("Entwürfe"), mail); });
    EXPECT_EQ(error.kind(), ErrorKind::SmtpReply);
    // A refused append must leave the session usable, as the logout that follows needs it.
    EXPECT_TRUE(client->isConnected());
    client->logout();
}

TEST_F(DovecotTest, ReadsWhatDeliveryPutInTheInbox)
{
    server->deliver("From: MAILER-DAEMON@example.org\r\nSubject: Undelivered\r\nMessage-ID: <dsn.1@example.org>\r\n\r\nx\r\n");
    auto client = clientFor(ImapSecurity::ImplicitTls);
    client->connectToServer();
    client->login();
    (void)client->select(QStringLiteral("INBOX"));
    const QList<quint32> uids = client->uidSearch("ALL");
    ASSERT_FALSE(uids.isEmpty());
    const QList<ImapFetched> headers = client->uidFetch(uids, "BODY.PEEK[HEADER.FIELDS (MESSAGE-ID)]");
    ASSERT_EQ(headers.size(), uids.size());
    // The request says BODY.PEEK, which leaves the message unread, but the server answers with the
    // name BODY, so the value is looked up under that name.
    EXPECT_TRUE(headers.last().bytes("BODY[HEADER.FIELDS (MESSAGE-ID)]").contains("<dsn.1@example.org>"));
    client->logout();
}

} // namespace
