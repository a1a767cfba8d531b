// The relay mode against the real test server: one connection for many mails within the
// bound per connection, every mail once, a 421 in the middle that costs no mail, a refused
// recipient that the connection survives, and the send log's hand-over rule as always; the
// `Sending` window tells of each new connection, not of each mail.
#include "support/OwnNetwork.h"
#include "support/PostfixTestServer.h"
#include "support/ProgramHarness.h"
#include "support/PythonMailParser.h"
#include "support/ScriptedSmtpServer.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include "app/ProgramState.h"
#include "sending/run/SendLog.h"
#include "sending/run/SendRun.h"
#include "sending/transport/RelaySmtpTransport.h"
#include "window/HeadlessWindow.h"
#include "config/SmtpSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString address(int row) { return rowAddress(row); }

struct RelayCase
{
    const char *name;
    int mails;
    int perConnection;
    bool pipelining;
    int once421;        // mails taken before the one 421; -1: none
    QList<int> refused; // rows whose recipient the server refuses (the run goes on past them)
};

void PrintTo(const RelayCase &c, std::ostream *out) { *out << c.name; }

// The headless window that counts how often `Sendlab` said it was connecting.
class ConnectingCount : public HeadlessWindow
{
public:
    void setText(Control c, const QString &text) override
    {
        if (c == Control::Sendlab && text == QLatin1String(SendRunText::Connecting))
            ++connecting;
        HeadlessWindow::setText(c, text);
    }
    int connecting = 0;
};

class RelayRun : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }
    void SetUp() override
    {
        POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
        ASSERT_TRUE(dir.isValid());
        paths = pathsIn(dir.path());
        st.recipients.AddressFile = {dir.filePath(QStringLiteral("Liste.csv")), QStringLiteral("5a1e")};
    }

    void fill(int rows) { fillLocalRun(ui, st, rows); }

    SendResult run(MailTransport &smtp)
    {
        ProgramTransports transports(st, paths);
        transports.replaceSmtp(smtp);
        SendRunContext context{st.language(), st.run, st.recipients, transports.transports(), nullptr,
                               paths.sendLogFile()};
        context.ask = [](const QString &, const QString &, const QString &, const QString &) { return Answer::Yes; };
        context.choices = choicesShownIn(ui, st);
        testing::internal::CaptureStdout();
        const SendResult result = SendAll(ui, context);
        testing::internal::GetCapturedStdout();
        return result;
    }

    ConnectingCount ui;
    ProgramState st;
    QTemporaryDir dir;
    ProgramPaths paths;
};

class RelayTest : public RelayRun, public testing::WithParamInterface<RelayCase>
{};

TEST_P(RelayTest, OneConnectionCarriesManyMailsAndEveryMailGoesOnce)
{
    const RelayCase &c = GetParam();
    fill(c.mails);
    SmtpTestServer::Options options{.port = 25};
    options.pipelining = c.pipelining;
    options.once421 = c.once421;
    for (int row : c.refused)
        options.reject << address(row);
    SmtpTestServer server(options);
    if (!c.refused.isEmpty())
        ui.setChecked(Control::chkKeepGoing, true);

    RelaySmtpTransport relay(st.config.smtpSettings);
    relay.setMailsPerConnection(c.perConnection);
    const quint32 before = ui.virtualPump().tickCount();
    const SendResult result = run(relay);
    EXPECT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(result.sent, c.mails - int(c.refused.size()));

    // Every recipient the server takes, once and in order.
    QStringList expected;
    for (int row = 1; row <= c.mails; ++row) {
        if (!c.refused.contains(row))
            expected << address(row);
    }
    QStringList received;
    for (const ReceivedMail &m : server.messages())
        received += m.rcptTos;
    EXPECT_EQ(received, expected);

    // The bound per connection holds, and no connection more is opened: a 421 costs one, a
    // refused recipient none (RSET).
    const int bound = (c.mails + c.perConnection - 1) / c.perConnection + (c.once421 >= 0 ? 1 : 0);
    EXPECT_EQ(server.connections(), bound);
    EXPECT_EQ(relay.connectionsOpened(), server.connections());
    // "Verbinde mit Mail Server" once a connection, not once a mail.
    EXPECT_EQ(ui.connecting, server.connections());

    // Each mail that went was logged as an attempt before it left and as sent after it.
    QMap<int, QStringList> outcomes;
    for (const SendLogLine &line : SendLog::read(paths.sendLogFile()))
        outcomes[line.row] << QString::number(int(line.outcome));
    for (int row = 1; row <= c.mails; ++row) {
        const QStringList want = c.refused.contains(row)
                                     ? QStringList{QString::number(int(SendOutcome::Failed))}
                                     : QStringList{QString::number(int(SendOutcome::Attempt)),
                                                   QString::number(int(SendOutcome::Sent))};
        EXPECT_EQ(outcomes.value(row), want) << "row " << row;
    }
    // No fixed waits: the run's clock moved by the pauses of nothing.
    EXPECT_LT(ui.virtualPump().tickCount() - before, quint32(c.mails) * 100u);
}

INSTANTIATE_TEST_SUITE_P(
    Relay, RelayTest,
    testing::Values(RelayCase{"hundredMailsThirtyAConnection", 100, 30, false, -1, {}},
                    RelayCase{"hundredMailsPipelined", 100, 30, true, -1, {}},
                    RelayCase{"a421InTheMiddle", 100, 50, true, 40, {}},
                    RelayCase{"a421InTheMiddleWithoutPipelining", 30, 50, false, 12, {}},
                    RelayCase{"refusedRecipientsThenRset", 20, 50, true, -1, {3, 11}}),
    [](const testing::TestParamInfo<RelayCase> &info) { return info.param.name; });

// Through a real Postfix, which offers CHUNKING: every mail goes with BDAT, envelope and data
// in one write, and arrives as the run made it, a body line that starts with a dot included
// (no dot-stuffing reaches the mailbox), each recipient once, each mail logged as an attempt
// and then as sent.
TEST_F(RelayRun, ThroughPostfixEveryMailGoesWithBdatAndArrivesWhole)
{
    if (const QString reason = PostfixTestServer::unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    constexpr int Mails = 12;
    QStringList mailboxes;
    for (int row = 1; row <= Mails; ++row)
        mailboxes << QStringLiteral("mitglied%1").arg(row);
    PostfixTestServer mail({.mailboxes = mailboxes});
    fill(Mails);
    for (int row = 1; row <= Mails; ++row)
        putRecipient(ui, st.recipients, row,
                     recipientOf(QStringLiteral("Herr"), QString(), QStringLiteral("Vor%1").arg(row),
                                 QStringLiteral("Nach%1").arg(row), mail.address(mailboxes[row - 1])));
    ui.setText(Control::SenderAdr, mail.address(QStringLiteral("anna")));
    ui.type(Control::Memo1, QStringLiteral("Liebe Mitglieder,\n.ein Punkt am Anfang\n.\nGrüße"));
    SmtpSettings &smtp = st.config.smtpSettings;
    smtp.ServerPort = mail.smtpPort();
    smtp.Security = static_cast<int>(SecurityChoice::Plain);
    smtp.ServerUser = QStringLiteral("anna");
    smtp.ServerPassword = QStringLiteral("geheim");

    RelaySmtpTransport relay(smtp);
    relay.setMailsPerConnection(5);
    const SendResult result = run(relay);
    ASSERT_EQ(result.end, SendResult::End::Finished) << mail.log().toStdString();
    EXPECT_EQ(result.sent, Mails) << mail.log().toStdString();
    EXPECT_EQ(relay.chunkedMails(), Mails);
    EXPECT_EQ(relay.connectionsOpened(), 3);
    ASSERT_TRUE(mail.waitUntilQueueEmpty()) << mail.log().toStdString();
    // Postfix counts the commands of each session: BDAT, never DATA.
    const QString log = mail.log();
    EXPECT_EQ(log.count(QStringLiteral(" bdat=")), 3) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral(" data="))) << log.toStdString();

    for (int row = 1; row <= Mails; ++row) {
        const QDir box(mail.imap().mailboxBase() + u'/' + mailboxes[row - 1] + QStringLiteral("/Maildir/new"));
        const QStringList files = box.entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1) << "row " << row;
        const QJsonObject parsed = PythonMailParser::parseFile(box.filePath(files.first()));
        EXPECT_TRUE(parsed.value(QStringLiteral("defects")).toArray().isEmpty()) << "row " << row;
        EXPECT_EQ(PythonMailParser::header(parsed, QStringLiteral("Subject")), QStringLiteral("Einladung"));
        EXPECT_TRUE(PythonMailParser::header(parsed, QStringLiteral("To")).contains(mail.address(mailboxes[row - 1])));
        const QString text = parsed.value(QStringLiteral("text")).toString();
        EXPECT_TRUE(text.contains(QStringLiteral("\n.ein Punkt am Anfang\n.\nGrüße"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral(".."))) << text.toStdString();
    }
    QMap<int, QStringList> outcomes;
    for (const SendLogLine &line : SendLog::read(paths.sendLogFile()))
        outcomes[line.row] << QString::number(int(line.outcome));
    for (int row = 1; row <= Mails; ++row)
        EXPECT_EQ(outcomes.value(row), (QStringList{QString::number(int(SendOutcome::Attempt)),
                                                    QString::number(int(SendOutcome::Sent))}))
            << "row " << row;
}

struct ChunkedRunCase
{
    const char *name;
    QList<QPair<QByteArray, QByteArray>> secondMail; // the second mail's replies: command, reply
    int sent;                                        // of three mails
    int connections;
    QList<SendOutcome> second; // the send log's outcomes of the second row
    bool goesOn;               // false: the refusal is the mail's own text, the same for all
};

void PrintTo(const ChunkedRunCase &c, std::ostream *out) { *out << c.name; }

class ChunkedRelayRun : public RelayRun, public testing::WithParamInterface<ChunkedRunCase>
{};

// A server that offers CHUNKING and refuses one mail with BDAT: that mail fails (logged as an
// attempt, since its data went out with the envelope, and then as failed); after a refused
// recipient the run goes on after RSET on the same connection, a refused text (the same for
// every mail) ends the run as it does with DATA; a 421 to the BDAT costs no mail: the mail goes once more,
// on a new connection, and nothing goes twice.
TEST_P(ChunkedRelayRun, ARefusalWithBdatFailsThatMailOnly)
{
    const ChunkedRunCase &c = GetParam();
    fill(3);
    ScriptedSmtpServer server(25);
    server.setExtensions({"PIPELINING", "CHUNKING", "8BITMIME"});
    for (const auto &[command, reply] : c.secondMail)
        server.scriptOnce(command, 2, reply);
    ui.setChecked(Control::chkKeepGoing, true);
    RelaySmtpTransport relay(st.config.smtpSettings);
    const SendResult result = run(relay);
    EXPECT_EQ(result.end == SendResult::End::Finished, c.goesOn);
    EXPECT_EQ(result.sent, c.sent);
    EXPECT_EQ(relay.connectionsOpened(), c.connections);
    EXPECT_EQ(relay.chunkedMails(), c.sent);
    EXPECT_EQ(server.dataEnds(), 0);
    QMap<int, QList<SendOutcome>> outcomes;
    for (const SendLogLine &line : SendLog::read(paths.sendLogFile()))
        outcomes[line.row] << line.outcome;
    EXPECT_EQ(outcomes.value(2), c.second);
    EXPECT_EQ(outcomes.value(1), (QList<SendOutcome>{SendOutcome::Attempt, SendOutcome::Sent}));
    EXPECT_EQ(outcomes.value(3), c.goesOn ? (QList<SendOutcome>{SendOutcome::Attempt, SendOutcome::Sent})
                                          : QList<SendOutcome>{});
    // After a refusal the next mail on the same connection follows RSET.
    EXPECT_EQ(server.commands().count("RSET"), c.goesOn && c.connections == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Chunking, ChunkedRelayRun,
    testing::Values(ChunkedRunCase{"everyRecipientRefused",
                                   {{"RCPT", "550 5.1.1 No such user"}, {"BDAT", "554 5.5.1 No valid recipients"}},
                                   2,
                                   1,
                                   {SendOutcome::Attempt, SendOutcome::Failed},
                                   true},
                    ChunkedRunCase{"bdatRefused",
                                   {{"BDAT", "552 5.3.4 Message size exceeds fixed limit"}},
                                   1,
                                   1,
                                   {SendOutcome::Attempt, SendOutcome::Failed},
                                   false},
                    ChunkedRunCase{"closingAfterBdat",
                                   {{"BDAT", "421 4.3.2 Shutting down"}},
                                   3,
                                   2,
                                   {SendOutcome::Attempt, SendOutcome::Attempt, SendOutcome::Sent},
                                   true}),
    [](const testing::TestParamInfo<ChunkedRunCase> &info) { return info.param.name; });

} // namespace
