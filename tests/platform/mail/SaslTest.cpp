// The SASL mechanisms: their answers (RFC test vectors), their order on the wire, the
// readiness rules, and real logins at aiosmtpd.
#include "window/ErrorSentence.h"
#include "MailTestHelpers.h"

#include "platform/system/PostelloError.h"
#include "platform/mail/OneTimePassword.h"
#include "platform/mail/SaslCram.h"
#include "platform/mail/SaslLogin.h"
#include "platform/mail/SaslOAuth.h"
#include "platform/mail/SaslOtp.h"
#include "platform/mail/SaslPlain.h"
#include "platform/mail/SaslSKey.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSmtpServer.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

// ---- One-time passwords: RFC 2289 appendix C ----

struct OtpVector
{
    QCryptographicHash::Algorithm algorithm;
    const char *passPhrase;
    const char *seed;
    int count;
    const char *hex;
};

class OneTimePasswordTest : public testing::TestWithParam<OtpVector>
{};

TEST_P(OneTimePasswordTest, MatchesTheRfcVector)
{
    const OtpVector &v = GetParam();
    const QByteArray key = OneTimePassword::compute(v.algorithm, QByteArray(v.seed).toLower(), v.passPhrase, v.count);
    EXPECT_EQ(key.toHex().toUpper(), QByteArray(v.hex).replace(' ', ""));
}

constexpr auto Md4 = QCryptographicHash::Md4;
constexpr auto Md5 = QCryptographicHash::Md5;
constexpr auto Sha1 = QCryptographicHash::Sha1;

INSTANTIATE_TEST_SUITE_P(
    Rfc2289, OneTimePasswordTest,
    testing::Values(OtpVector{Md4, "This is a test.", "TeSt", 0, "D185 4218 EBBB 0B51"},
                    OtpVector{Md4, "This is a test.", "TeSt", 1, "6347 3EF0 1CD0 B444"},
                    OtpVector{Md4, "This is a test.", "TeSt", 99, "C5E6 1277 6E6C 237A"},
                    OtpVector{Md4, "AbCdEfGhIjK", "alpha1", 0, "5007 6F47 EB1A DE4E"},
                    OtpVector{Md4, "AbCdEfGhIjK", "alpha1", 99, "D150 C82C CE6F 62D1"},
                    OtpVector{Md4, "OTP's are good", "correct", 1, "8C09 92FB 2508 47B1"},
                    OtpVector{Md5, "This is a test.", "TeSt", 0, "9E87 6134 D904 99DD"},
                    OtpVector{Md5, "This is a test.", "TeSt", 1, "7965 E054 36F5 029F"},
                    OtpVector{Md5, "This is a test.", "TeSt", 99, "50FE 1962 C496 5880"},
                    OtpVector{Md5, "AbCdEfGhIjK", "alpha1", 1, "7CD3 4C10 40AD D14B"},
                    OtpVector{Md5, "OTP's are good", "correct", 99, "B203 E28F A525 BE47"},
                    OtpVector{Sha1, "This is a test.", "TeSt", 0, "BB9E 6AE1 979D 8FF4"},
                    OtpVector{Sha1, "This is a test.", "TeSt", 1, "63D9 3663 9734 385B"},
                    OtpVector{Sha1, "This is a test.", "TeSt", 99, "87FE C776 8B73 CCF9"},
                    OtpVector{Sha1, "AbCdEfGhIjK", "alpha1", 0, "AD85 F658 EBE3 83C9"},
                    OtpVector{Sha1, "OTP's are good", "correct", 1, "82AE B52D 9437 74E4"},
                    OtpVector{Sha1, "OTP's are good", "correct", 99, "4F29 6A74 FE15 67EC"}));

// ---- Each mechanism's words ----

std::shared_ptr<const UserPassProvider> credentials(const char *user, const char *password)
{
    return std::make_shared<UserPassProvider>(QString::fromUtf8(user), QString::fromUtf8(password));
}

TEST(SaslMechanismTest, CramMd5AnswersTheRfc2195Example)
{
    auto cram = SaslCram::md5(credentials("tim", "tanstaaftanstaaf"));
    EXPECT_EQ(cram->start(), std::nullopt);
    EXPECT_EQ(cram->answerChallenge("<1896.697170952@postoffice.reston.mci.net>"),
              QByteArray("tim b913a602c7eda7a495b4e6e7334d3890"));
}

TEST(SaslMechanismTest, PlainAndLoginSendUserAndPassword)
{
    SaslPlain plain(credentials("anna", "geheim"));
    EXPECT_EQ(plain.start(), QByteArray("\0anna\0geheim", 12));
    SaslLogin login(credentials("anna", "geheim"));
    EXPECT_EQ(login.start(), std::nullopt);
    EXPECT_EQ(login.answerChallenge("Username:"), "anna");
    EXPECT_EQ(login.answerChallenge("Password:"), "geheim");
    EXPECT_THROW((void)login.answerChallenge("More:"), PostelloError);
}

// The bearer-token logins: initial response, readiness, and the answer to an error challenge
// (the JSON detail is kept for the message, the token never).
struct BearerCase
{
    const char *name;
    const char *user;
    QByteArray initial;
    QByteArray errorAnswer;
    bool readyWithoutUser;
};

class BearerTest : public testing::TestWithParam<BearerCase>
{};

TEST_P(BearerTest, SendsTheTokenAndAnswersTheErrorChallenge)
{
    const BearerCase &c = GetParam();
    const auto provider = credentials(c.user, "ya29.token");
    std::unique_ptr<SaslMechanism> mechanism;
    if (QByteArray(c.name) == "XOAUTH2")
        mechanism = std::make_unique<SaslXOAuth2>(provider);
    else
        mechanism = std::make_unique<SaslOAuthBearer>(provider);
    EXPECT_EQ(mechanism->name(), c.name);
    EXPECT_TRUE(mechanism->isReadyToStart());
    EXPECT_EQ(mechanism->start(), c.initial);
    EXPECT_EQ(mechanism->answerChallenge(R"({"status":"401","schemes":"bearer"})"), c.errorAnswer);
    EXPECT_EQ(mechanism->failureDetail(), R"({"status":"401","schemes":"bearer"})");
    EXPECT_FALSE(mechanism->failureDetail().contains(u"ya29"_qs));
    // Anything else is neither echoed nor described in one language: the refusal names the
    // method and the server's reply.
    mechanism->answerChallenge("<html>token ya29.token</html>");
    EXPECT_TRUE(mechanism->failureDetail().isEmpty());

    const auto noUser = credentials("", "ya29.token");
    const bool readyWithoutUser = QByteArray(c.name) == "XOAUTH2" ? SaslXOAuth2(noUser).isReadyToStart()
                                                                  : SaslOAuthBearer(noUser).isReadyToStart();
    EXPECT_EQ(readyWithoutUser, c.readyWithoutUser);
    const auto noToken = credentials(c.user, "");
    EXPECT_FALSE(SaslXOAuth2(noToken).isReadyToStart() || SaslOAuthBearer(noToken).isReadyToStart());
}

INSTANTIATE_TEST_SUITE_P(
    Mechanisms, BearerTest,
    testing::Values(BearerCase{"XOAUTH2", "anna@example.org",
                               QByteArray("user=anna@example.org\x01" "auth=Bearer ya29.token\x01\x01"), QByteArray(), false},
                    BearerCase{"OAUTHBEARER", "a,b=c@example.org",
                               QByteArray("n,a=a=2Cb=3Dc@example.org,\x01" "auth=Bearer ya29.token\x01\x01"),
                               QByteArray("\x01"), true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SaslMechanismTest, SKeyAndOtpAnswerTheirChallenges)
{
    SaslSKey skey(credentials("anna", "This is a test."));
    EXPECT_EQ(skey.start(), QByteArray("anna"));
    EXPECT_EQ(skey.answerChallenge("99 test").toHex(), "c5e612776e6c237a");
    EXPECT_THROW((void)skey.answerChallenge("otp-md4 99 test"), PostelloError);

    SaslOtp otp(credentials("anna", "This is a test."));
    EXPECT_EQ(otp.start(), QByteArray("\0anna", 5));
    EXPECT_EQ(otp.answerChallenge("otp-md5 99 TeSt ext"), "hex:50fe1962c4965880");
    EXPECT_EQ(otp.answerChallenge("otp-sha1 1 TeSt ext"), "hex:63d936639734385b");
    EXPECT_EQ(otp.answerChallenge("otp-md4 0 TeSt"), "hex:d1854218ebbb0b51");
    EXPECT_THROW((void)otp.answerChallenge("otp-sha256 1 test ext"), PostelloError);
}

struct ReadinessCase
{
    const char *user;
    const char *password;
    const char *ready; // names of the ready mechanisms
};

class ReadinessTest : public testing::TestWithParam<ReadinessCase>
{};

TEST_P(ReadinessTest, FollowsTheUserNameRule)
{
    const auto provider = credentials(GetParam().user, GetParam().password);
    std::vector<std::unique_ptr<SaslMechanism>> all;
    all.push_back(SaslCram::sha1(provider));
    all.push_back(SaslCram::md5(provider));
    all.push_back(std::make_unique<SaslSKey>(provider));
    all.push_back(std::make_unique<SaslOtp>(provider));
    all.push_back(std::make_unique<SaslLogin>(provider));
    all.push_back(std::make_unique<SaslPlain>(provider));
    QStringList ready;
    for (const auto &mechanism : all) {
        if (mechanism->isReadyToStart())
            ready.append(QString::fromLatin1(mechanism->name()));
    }
    EXPECT_EQ(ready.join(u' '), QString::fromLatin1(GetParam().ready));
}

INSTANTIATE_TEST_SUITE_P(Credentials, ReadinessTest,
                         testing::Values(ReadinessCase{"anna", "geheim", "CRAM-SHA1 CRAM-MD5 SKEY OTP LOGIN PLAIN"},
                                         ReadinessCase{"", "geheim", "CRAM-MD5 SKEY"},
                                         ReadinessCase{"anna", "", "CRAM-SHA1 CRAM-MD5 SKEY OTP LOGIN PLAIN"}));

// ---- The login of a session ----

class SaslLoginTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }

    // A SASL client with the six mechanisms registered in the program's order.
    static std::unique_ptr<SmtpClient> saslClient(quint16 port, const char *user, const char *password)
    {
        auto client = clientFor(port);
        client->setAuthType(satSASL);
        const auto provider = credentials(user, password);
        client->addSaslMechanism(SaslCram::sha1(provider));
        client->addSaslMechanism(SaslCram::md5(provider));
        client->addSaslMechanism(std::make_unique<SaslSKey>(provider));
        client->addSaslMechanism(std::make_unique<SaslOtp>(provider));
        client->addSaslMechanism(std::make_unique<SaslLogin>(provider));
        client->addSaslMechanism(std::make_unique<SaslPlain>(provider));
        return client;
    }

    static QStringList authCommands(const ScriptedSmtpServer &server)
    {
        QStringList names;
        for (const QByteArray &line : server.commands()) {
            if (line.startsWith("AUTH "))
                names.append(QString::fromLatin1(line.split(' ').value(1)));
        }
        return names;
    }
};

struct RealLoginCase
{
    const char *name;
    QStringList offered;
    const char *expectedMechanism;
};

class RealLoginTest : public SaslLoginTest, public testing::WithParamInterface<RealLoginCase>
{};

TEST_P(RealLoginTest, LogsInWithTheFirstOfferedMechanism)
{
    SmtpTestServer server({.auth = GetParam().offered, .user = "anna", .password = "geheim"});
    auto client = saslClient(server.port(), "anna", "geheim");
    sendOnce(*client);
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].authMechanism, GetParam().expectedMechanism);
    EXPECT_EQ(mails[0].authUser, "anna");
}

INSTANTIATE_TEST_SUITE_P(Aiosmtpd, RealLoginTest,
                         testing::Values(RealLoginCase{"PlainFirst", {"PLAIN", "LOGIN", "CRAM-MD5"}, "PLAIN"},
                                         RealLoginCase{"LoginBeforeCram", {"LOGIN", "CRAM-MD5", "CRAM-SHA1"}, "LOGIN"},
                                         RealLoginCase{"CramMd5Only", {"CRAM-MD5"}, "CRAM-MD5"},
                                         RealLoginCase{"CramMd5BeforeSha1", {"CRAM-SHA1", "CRAM-MD5"}, "CRAM-MD5"},
                                         RealLoginCase{"CramSha1Only", {"CRAM-SHA1"}, "CRAM-SHA1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaslLoginTest, WrongPasswordRaisesTheFirstFailureAfterTryingAll)
{
    SmtpTestServer server({.auth = {"PLAIN", "LOGIN", "CRAM-MD5"}, .user = "anna", .password = "geheim"});
    auto client = saslClient(server.port(), "anna", "falsch-Passwort");
    const PostelloError error = errorOf([&] { sendOnce(*client); });
    EXPECT_EQ(error.kind(), ErrorKind::SmtpReply);
    EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QStringLiteral("PLAIN")))
        << ErrorSentence(error, Language::English).toStdString();
    EXPECT_TRUE(error.detail().startsWith(QStringLiteral("535"))) << error.detail().toStdString();
    EXPECT_FALSE(ErrorSentence(error, Language::English).contains(QStringLiteral("falsch")));
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(SaslLoginTest, OrderOnTheWireIsPlainLoginOtpSkeyCramMd5CramSha1)
{
    ScriptedSmtpServer server;
    server.setExtensions({"AUTH CRAM-SHA1 CRAM-MD5 SKEY OTP LOGIN PLAIN"});
    server.script("AUTH PLAIN", {"535 5.7.8 first refusal"});
    auto client = saslClient(server.port(), "anna", "geheim");
    const PostelloError error = errorOf([&] { sendOnce(*client); });
    EXPECT_EQ(authCommands(server), (QStringList{"PLAIN", "LOGIN", "OTP", "SKEY", "CRAM-MD5", "CRAM-SHA1"}));
    EXPECT_EQ(error.detail(), QStringLiteral("535 5.7.8 first refusal"));
}

TEST_F(SaslLoginTest, EmptyUserNameTriesOnlyCramMd5AndSkey)
{
    ScriptedSmtpServer server;
    server.setExtensions({"AUTH PLAIN LOGIN SKEY CRAM-MD5 CRAM-SHA1"});
    server.script("AUTH CRAM-MD5", {"334 PDEyMzRAc2NyaXB0ZWQudGVzdD4=", "235 2.7.0 Accepted"});
    auto client = saslClient(server.port(), "", "geheim");
    client->connectToServer();
    client->send(simpleMessage());
    EXPECT_EQ(authCommands(server), (QStringList{"SKEY", "CRAM-MD5"}));
    EXPECT_EQ(client->loggedInWith(), QByteArray("CRAM-MD5"));
}

struct NoMechanismCase
{
    const char *name;
    QList<QByteArray> extensions;
    const char *user;
    ErrorKind errorType;
};

class NoMechanismTest : public SaslLoginTest, public testing::WithParamInterface<NoMechanismCase>
{};

TEST_P(NoMechanismTest, FailsBeforeAnyAuthCommand)
{
    ScriptedSmtpServer server;
    server.setExtensions(GetParam().extensions);
    auto client = saslClient(server.port(), GetParam().user, "geheim");
    const PostelloError error = errorOf([&] { sendOnce(*client); });
    EXPECT_EQ(error.kind(), GetParam().errorType) << ErrorSentence(error, Language::English).toStdString();
    EXPECT_TRUE(authCommands(server).isEmpty());
    for (const QByteArray &line : server.commands())
        EXPECT_FALSE(line.startsWith("MAIL"));
}

INSTANTIATE_TEST_SUITE_P(
    Login, NoMechanismTest,
    testing::Values(NoMechanismCase{"NoneOffered", {"AUTH XOAUTH2 GSSAPI"}, "anna", ErrorKind::SaslNotSupported},
                    NoMechanismCase{"NoAuthAtAll", {"8BITMIME"}, "anna", ErrorKind::SaslNotSupported},
                    NoMechanismCase{"NoneReadyWithoutUserName", {"AUTH PLAIN LOGIN OTP CRAM-SHA1"}, "",
                                    ErrorKind::SaslNotReady}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaslLoginTest, CancelsAChallengeItCannotAnswerAndMovesOn)
{
    ScriptedSmtpServer server;
    server.setExtensions({"AUTH OTP LOGIN"});
    server.script("AUTH LOGIN", {"535 5.7.8 no"});
    server.script("AUTH OTP", {"334 " + QByteArray("otp-sha512 5 seed ext").toBase64()});
    auto client = saslClient(server.port(), "anna", "geheim");
    const PostelloError error = errorOf([&] { sendOnce(*client); });
    EXPECT_TRUE(server.commands().contains("*"));
    EXPECT_EQ(authCommands(server), (QStringList{"LOGIN", "OTP"}));
    EXPECT_EQ(error.detail(), QStringLiteral("535 5.7.8 no")); // the first failure
}

TEST_F(SaslLoginTest, SKeyExchangeSendsTheOneTimePassword)
{
    ScriptedSmtpServer server;
    server.setExtensions({"AUTH SKEY"});
    server.script("AUTH SKEY", {"334 " + QByteArray("99 test").toBase64(), "235 2.7.0 Accepted"});
    auto client = saslClient(server.port(), "anna", "This is a test.");
    client->connectToServer();
    client->send(simpleMessage());
    EXPECT_EQ(client->loggedInWith(), QByteArray("SKEY"));
    const QList<QByteArray> &lines = server.commands();
    const qsizetype auth = lines.indexOf("AUTH SKEY " + QByteArray("anna").toBase64());
    ASSERT_GE(auth, 0);
    EXPECT_EQ(QByteArray::fromBase64(lines.value(auth + 1)).toHex(), "c5e612776e6c237a");
}

} // namespace
