// The relay mode against the real test server: one connection for many mails within the
// bound per connection, every mail once, a 421 in the middle that costs no mail, a refused
// recipient that the connection survives, and the send log's hand-over rule as always; the
// `Sending` window tells of each new connection, not of each mail.
#include "support/OwnNetwork.h"
#include "support/ProgramHarness.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include "app/ProgramState.h"
#include "sending/run/SendLog.h"
#include "sending/run/SendRun.h"
#include "sending/transport/RelaySmtpTransport.h"
#include "window/HeadlessWindow.h"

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

class RelayTest : public testing::TestWithParam<RelayCase>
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

} // namespace
