// One mail composed from a grid row and the window, sent to a real aiosmtpd and read back
// with Python's email package.
#include "support/OwnNetwork.h"
#include "support/ProgramHarness.h"
#include "support/PythonMailParser.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"

#include "app/ProgramState.h"
#include "config/SmtpSettings.h"
#include "platform/system/PostelloError.h"
#include "recipients/RecipientTypes.h"
#include "sending/transport/SmtpTransport.h"
#include "window/HeadlessWindow.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

class SmtpTransportTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApplication();
        TestCertificates::trustTestCaInProcess();
    }

    void SetUp() override
    {
        POSTELLO_SKIP_WITHOUT_OWN_NETWORK(); // the plain session goes to port 25
        ASSERT_TRUE(dir.isValid());
        attachment = dir.filePath(QStringLiteral("Anlage Übersicht.pdf"));
        attachmentBytes.clear();
        QFile f(attachment);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 4096; ++i)
            attachmentBytes.append(static_cast<char>(i * 7));
        f.write(attachmentBytes);
        f.close();

        putRecipient(ui, st.recipients, 1,
                     recipientOf(QStringLiteral("Herr"), QStringLiteral("Dr."), QStringLiteral("Klaus"),
                                 QStringLiteral("Weber"), QStringLiteral("klaus.weber@example.org")));
        ui.setChosenItem(Control::AnredeWahl, 1);
        ui.setChecked(Control::chkTitel, true);
        ui.type(Control::edtSubject, QStringLiteral("Grüße aus Köln"));
        ui.memoClear(Control::Memo1);
        for (const char *line : {"wir laden Sie ein.", ".Punkt am Zeilenanfang", "", "Viele Grüße"})
            ui.memoAppendLine(Control::Memo1, QString::fromUtf8(line));
        ui.type(Control::FName, attachment);
        ui.setChosenItem(Control::cboPriority, 0);
        ui.setChecked(Control::chkReturnReceipt, true);
        ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
        st.recipients.codes.MaleCode = QStringLiteral("Herr");
        st.recipients.codes.FemaleCode = QStringLiteral("Frau");
        st.config.smtpSettings.ServerName = QStringLiteral("localhost");
        st.config.smtpSettings.ServerPort = 25;
    }

    QJsonObject onlyMail(const SmtpTestServer &server)
    {
        const QList<ReceivedMail> mails = server.messages();
        EXPECT_EQ(mails.size(), 1);
        return mails.isEmpty() ? QJsonObject() : PythonMailParser::parseFile(mails.first().path);
    }

    QTemporaryDir dir;
    QString attachment;
    QByteArray attachmentBytes;
    HeadlessWindow ui;
    ProgramState st;

    // Sends grid row 1 with the program's own client, as a run does.
    void sendViaSmtp()
    {
        SmtpTransport transport(st.config.smtpSettings);
        sendRow(transport, ui, st, 1);
    }
};

TEST_F(SmtpTransportTest, PlainSessionOnPort25CarriesEveryItemOfTheWindow)
{
    SmtpTestServer server({.port = 25});
    sendViaSmtp();

    const QJsonObject mail = onlyMail(server);
    EXPECT_EQ(PythonMailParser::header(mail, "From"), "absender@example.org");
    EXPECT_EQ(PythonMailParser::header(mail, "To"), "Klaus Weber <klaus.weber@example.org>");
    EXPECT_EQ(PythonMailParser::header(mail, "Subject"), "Grüße aus Köln");
    EXPECT_TRUE(PythonMailParser::header(mail, "X-Priority").startsWith(QLatin1Char('1')));
    EXPECT_EQ(PythonMailParser::header(mail, "Disposition-Notification-To"), "absender@example.org");
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Reply-To"), 0);
    EXPECT_EQ(mail["text_charset"].toString(), "utf-8");
    EXPECT_EQ(mail["text"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              "Sehr geehrter Herr Dr. Weber,\nwir laden Sie ein.\n.Punkt am Zeilenanfang\n\nViele Grüße\n");
    const QJsonArray files = mail["attachments"].toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].toObject()["filename"].toString(), "Anlage Übersicht.pdf");
    EXPECT_EQ(QByteArray::fromBase64(files[0].toObject()["data_b64"].toString().toLatin1()), attachmentBytes);
    EXPECT_FALSE(server.messages().first().tls);

    EXPECT_EQ(ui.text(Control::Sendlab), DispatchText::Sent);
    EXPECT_EQ(ui.progressPosition(Control::ProgressBar1), 100);
    EXPECT_TRUE(ui.isVisible(Control::Sending));
}

// The sender's name in From, the recipient's in To, the settings' reply-to address in
// Reply-To; names outside ASCII as RFC 2047 words; a line break in a name starts no header.
struct HeaderCase
{
    const char *name;
    const char *senderName;
    const char *firstName;
    const char *lastName;
    const char *replyTo;
    const char *from; // as Python's email package reads them
    const char *to;
    const char *replyToHeader; // nullptr: none
};

void PrintTo(const HeaderCase &c, std::ostream *out) { *out << c.name; }

class HeaderTest : public SmtpTransportTest, public testing::WithParamInterface<HeaderCase>
{};

TEST_P(HeaderTest, NamesAndReplyToAsAReaderSeesThem)
{
    const HeaderCase &c = GetParam();
    ui.setText(Control::SenderName, QString::fromUtf8(c.senderName));
    changeRecipient(ui, st.recipients, 1, [&c](Recipient &r) {
        r.firstName = QString::fromUtf8(c.firstName);
        r.lastName = QString::fromUtf8(c.lastName);
    });
    ui.setText(Control::ReplyName, QString::fromUtf8(c.replyTo));
    SmtpTestServer server({.port = 25});
    sendViaSmtp();

    const QJsonObject mail = onlyMail(server);
    EXPECT_TRUE(mail["defects"].toArray().isEmpty());
    EXPECT_EQ(PythonMailParser::header(mail, "From"), QString::fromUtf8(c.from));
    EXPECT_EQ(PythonMailParser::header(mail, "To"), QString::fromUtf8(c.to));
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Reply-To"), c.replyToHeader ? 1 : 0);
    if (c.replyToHeader) {
        EXPECT_EQ(PythonMailParser::header(mail, "Reply-To"), QString::fromUtf8(c.replyToHeader));
    }
    for (const char *injected : {"Bcc", "X-Evil"}) {
        EXPECT_EQ(PythonMailParser::headerCount(mail, injected), 0) << injected;
    }
    const ReceivedMail received = server.messages().first();
    EXPECT_EQ(received.rcptTos, QStringList{"klaus.weber@example.org"});
    EXPECT_EQ(received.mailFrom, "absender@example.org");
    // Every header line of the raw mail is ASCII.
    const QByteArray head = received.raw.left(received.raw.indexOf("\r\n\r\n"));
    for (const char byte : head)
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << head.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    testing::Values(
        HeaderCase{"names", "Erika Muster", "Klaus", "Weber", "antwort@example.org", "Erika Muster <absender@example.org>",
                   "Klaus Weber <klaus.weber@example.org>", "antwort@example.org"},
        HeaderCase{"umlauts", "Jörg Groß", "Jürgen", "Müller", "", "Jörg Groß <absender@example.org>",
                   "Jürgen Müller <klaus.weber@example.org>", nullptr},
        HeaderCase{"particleAndApostrophe", "", "Michael", "O'Neill", " antwort@example.org ", "absender@example.org",
                   "Michael O'Neill <klaus.weber@example.org>", "antwort@example.org"},
        HeaderCase{"commaAndQuotes", "Muster, \"Erika\"", "Klaus", "Weber", "", "\"Muster, \\\"Erika\\\"\" <absender@example.org>",
                   "Klaus Weber <klaus.weber@example.org>", nullptr},
        HeaderCase{"placeholdersAreNoSetting", "Ihr Name", "Klaus", "Weber", "Ihre Mailadresse", "absender@example.org",
                   "Klaus Weber <klaus.weber@example.org>", nullptr},
        HeaderCase{"lineBreaksStartNoHeader", "Erika\r\nBcc: evil@example.org", "Klaus", "Weber\nX-Evil: 1",
                   "antwort@example.org\r\nBcc: evil@example.org", "\"Erika  Bcc: evil@example.org\" <absender@example.org>",
                   "\"Klaus Weber X-Evil: 1\" <klaus.weber@example.org>", nullptr}),
    [](const testing::TestParamInfo<HeaderCase> &info) { return info.param.name; });

// A text attachment names UTF-8 as its character set when its bytes are UTF-8, so that a mail
// program shows its umlauts; other bytes, and other types, get none.
TEST_F(SmtpTransportTest, ATextAttachmentInUtf8SaysSo)
{
    struct Case
    {
        QString name;
        QByteArray bytes;
        const char *contentType;
        QJsonValue charset; // null: none
    };
    const Case cases[] = {
        {QStringLiteral("Rechnung.txt"), "Rechnung f\xC3\xBCr Meier\n", "text/plain", QStringLiteral("utf-8")},
        {QStringLiteral("Liste.csv"), "Name;Ort\nM\xC3\xBCller;K\xC3\xB6ln\n", "text/csv", QStringLiteral("utf-8")},
        {QStringLiteral("Alt.txt"), "Rechnung f\xFCr Meier\n", "text/plain", QJsonValue()},
        {QStringLiteral("Plan.pdf"), "%PDF-1.4 f\xC3\xBCr", "application/pdf", QJsonValue()},
    };
    SmtpTestServer server({.port = 25});
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        ui.type(Control::FName, path);
        sendViaSmtp();
    }
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        const QJsonArray files = PythonMailParser::parseFile(mails[qsizetype(i)].path)["attachments"].toArray();
        ASSERT_EQ(files.size(), 1);
        const QJsonObject part = files[0].toObject();
        EXPECT_EQ(part["content_type"].toString(), cases[i].contentType);
        EXPECT_EQ(part["charset"], cases[i].charset);
        EXPECT_EQ(QByteArray::fromBase64(part["data_b64"].toString().toLatin1()), cases[i].bytes);
    }
}

TEST_F(SmtpTransportTest, EveryOtherPortGoesThroughTheSecureClient)
{
    const TestCertificates &certs = TestCertificates::instance();
    SmtpTestServer server({.tls = SmtpTestServer::Tls::Implicit, .certFile = certs.server().cert,
                           .keyFile = certs.server().key, .auth = {QStringLiteral("PLAIN")},
                           .user = QStringLiteral("anna"), .password = QStringLiteral("geheim")});
    st.config.smtpSettings.ServerPort = server.port();
    st.config.smtpSettings.ServerUser = QStringLiteral("anna");
    st.config.smtpSettings.ServerPassword = QStringLiteral("geheim");
    sendViaSmtp();
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_TRUE(server.messages().first().tls);
    EXPECT_EQ(server.messages().first().authMechanism, "PLAIN");
}

// The security chosen in the settings holds on any port: STARTTLS on 2525, TLS on 25, plain on
// 2525 (a local relay on the loopback address, which may take the password unencrypted). A
// server without STARTTLS fails a session that must have it, before any login; by the port
// (files without the choice), 2525 still speaks TLS from the first byte.
TEST_F(SmtpTransportTest, TheChosenSecurityHoldsOnAnyPort)
{
    const TestCertificates &certs = TestCertificates::instance();
    struct Case
    {
        const char *name;
        SmtpTestServer::Tls serverTls;
        quint16 port;
        SecurityChoice choice;
        std::optional<ErrorKind> failure; // empty: the mail arrives
        bool encrypted = true;
        const char *login = "PLAIN"; // the server's only mechanism, and the one used
    };
    const Case cases[] = {
        {"STARTTLS on 2525", SmtpTestServer::Tls::StartTls, 2525, SecurityChoice::StartTls, {}},
        {"TLS on 25", SmtpTestServer::Tls::Implicit, 25, SecurityChoice::Tls, {}},
        {"STARTTLS chosen, none offered", SmtpTestServer::Tls::None, 2525, SecurityChoice::StartTls, ErrorKind::Tls},
        {"by port on 2525, a STARTTLS server", SmtpTestServer::Tls::StartTls, 2525, SecurityChoice::ByPort,
         ErrorKind::Tls},
        // The plain session logs in as on port 25 (LOGIN), to the loopback address here.
        {"plain on 2525", SmtpTestServer::Tls::None, 2525, SecurityChoice::Plain, {}, false, "LOGIN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server({.tls = c.serverTls, .certFile = certs.server().cert, .keyFile = certs.server().key,
                               .auth = {QString::fromLatin1(c.login)}, .user = QStringLiteral("anna"),
                               .password = QStringLiteral("geheim"), .port = c.port});
        SmtpSettings &settings = st.config.smtpSettings;
        settings.ServerPort = c.port;
        settings.Security = static_cast<int>(c.choice);
        settings.ServerUser = QStringLiteral("anna");
        settings.ServerPassword = QStringLiteral("geheim");
        testing::internal::CaptureStdout();
        std::optional<ErrorKind> failure;
        try {
            sendViaSmtp();
        } catch (const PostelloError &e) {
            failure = e.kind();
        }
        (void)testing::internal::GetCapturedStdout();
        EXPECT_EQ(failure, c.failure);
        const QList<ReceivedMail> mails = server.messages();
        ASSERT_EQ(mails.size(), c.failure ? 0 : 1);
        if (!c.failure) {
            EXPECT_EQ(mails.first().tls, c.encrypted);
            EXPECT_EQ(mails.first().authMechanism, QString::fromLatin1(c.login));
        }
    }
}

TEST_F(SmtpTransportTest, DefaultLoginOnThePlainSessionOnlyWithAUserName)
{
    for (const QString &user : {QStringLiteral("anna"), QString()}) {
        SmtpTestServer server({.auth = {QStringLiteral("LOGIN")}, .user = QStringLiteral("anna"),
                               .password = QStringLiteral("geheim"), .port = 25});
        st.config.smtpSettings.ServerUser = user;
        st.config.smtpSettings.ServerPassword = QStringLiteral("geheim");
        sendViaSmtp();
        ASSERT_EQ(server.messages().size(), 1);
        EXPECT_EQ(server.messages().first().authMechanism, user.isEmpty() ? QString() : QStringLiteral("LOGIN"));
    }
}

TEST_F(SmtpTransportTest, FormZeroStartsWithTheMemoAndTwoAddressesGiveTwoRecipients)
{
    SmtpTestServer server({.port = 25});
    ui.setChosenItem(Control::AnredeWahl, 0);
    ui.type(Control::FName, QString());
    ui.setChecked(Control::chkReturnReceipt, false);
    changeRecipient(ui, st.recipients, 1, [](Recipient &r) { r.email = QStringLiteral("a@example.org, Bert <b@example.org>"); });
    // Edited but not saved: the session keeps to the saved settings.
    ui.setText(Control::SMTPServer, QStringLiteral("anderer.example.invalid"));
    sendViaSmtp();

    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.messages().first().rcptTos, (QStringList{"a@example.org", "b@example.org"}));
    const QJsonObject mail = onlyMail(server);
    EXPECT_TRUE(mail["text"].toString().startsWith(QStringLiteral("wir laden Sie ein.")));
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Disposition-Notification-To"), 0);
    EXPECT_TRUE(mail["attachments"].toArray().isEmpty());
}

TEST_F(SmtpTransportTest, FailuresAreRaisedWithOneDiagnosticLine)
{
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        ErrorKind type;
    };
    const Case cases[] = {
        {"unreadable attachment", [&] { ui.type(Control::FName, dir.filePath("fehlt.pdf")); }, ErrorKind::FileOpen},
        {"injected recipient", [&] {
             changeRecipient(ui, st.recipients, 1, [](Recipient &r) { r.email = "x@example.org\r\nRCPT TO:<y@example.org>"; });
         },
         ErrorKind::Address},
        {"no server", [&] { st.config.smtpSettings.ServerPort = 1; }, ErrorKind::Socket},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare();
        testing::internal::CaptureStdout();
        try {
            sendViaSmtp();
            ADD_FAILURE() << "no error";
        } catch (const PostelloError &e) {
            EXPECT_EQ(e.kind(), c.type);
        }
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(out.startsWith(typeNameOf(c.type) + QStringLiteral(": "))) << out.toStdString();
        EXPECT_EQ(out.count(QLatin1Char('\n')), 1);
        EXPECT_NE(ui.text(Control::Sendlab), DispatchText::Sent);
    }
}

} // namespace
