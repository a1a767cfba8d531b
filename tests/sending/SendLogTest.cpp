// The send log's file (CSV a spreadsheet opens, synced lines, a line cut short by a crash),
// what it tells a new run about earlier ones, and how a failed try is sorted.
#include "window/ErrorSentence.h"
#include "support/FileSizeLimit.h"
#include "support/PrivateMount.h"

#include "platform/system/PostelloError.h"
#include "recipients/Recipient.h"
#include "sending/compose/MailDraft.h"
#include "sending/run/MailRetry.h"
#include "sending/run/RunLog.h"
#include "sending/run/SendLog.h"
#include "window/Texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime Noon = QDateTime::fromString(QStringLiteral("2024-05-03T12:00:00+02:00"), Qt::ISODate);

SendLogLine lineOf(const QString &run, int row, const QString &address, SendOutcome outcome, int tryNumber,
                   QDateTime time = Noon)
{
    SendLogLine line;
    line.run = run;
    line.time = std::move(time);
    line.addressFile = QStringLiteral("/home/anna/Kunden Köln.csv");
    line.addressFileHash = QStringLiteral("aa11");
    line.mailHash = QStringLiteral("mm22");
    line.row = row;
    line.address = address;
    line.outcome = outcome;
    line.tryNumber = tryNumber;
    return line;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Recipient recipientAt(int row, const QString &address)
{
    Recipient r;
    r.row = row;
    r.email = address;
    return r;
}
Recipient person(const QString &address, const QString &firstName)
{
    Recipient r = recipientAt(9, address);
    r.firstName = firstName;
    r.lastName = QStringLiteral("Meier");
    return r;
}

class SendLogTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString logPath() const { return dir.filePath(QStringLiteral("daten/Postello/Versandprotokoll.csv")); }

    QTemporaryDir dir;
};

// Texts from the address file and the server go through unchanged, also those a spreadsheet
// would take for a formula; only a line end inside a text becomes a blank.
TEST_F(SendLogTest, EveryFieldReadsBackAsWritten)
{
    struct Case
    {
        QString address;
        QString reply;
        QString readAddress;
    };
    const Case cases[] = {
        {"anna.berger@example.org", "250 2.0.0 Ok: queued as 4F2A1", "anna.berger@example.org"},
        {"jürgen.müller@example.de", "451 4.3.0 Bitte später, \"gleich\" wieder", "jürgen.müller@example.de"},
        {"=HYPERLINK(\"http://x\";\"y\")", "+49 221 0000", "=HYPERLINK(\"http://x\";\"y\")"},
        {"-leading@example.org", "@SUM(1)", "-leading@example.org"},
        {"'quoted@example.org", "'=kept", "'quoted@example.org"},
        {"bad\r\nRCPT TO:<x@example.org>", "", "bad  RCPT TO:<x@example.org>"},
    };
    {
        SendLog log(logPath());
        log.open();
        int row = 1;
        for (const Case &c : cases) {
            SendLogLine line = lineOf(QStringLiteral("r1"), row++, c.address, SendOutcome::Failed, 2);
            line.reply = c.reply;
            log.append(line);
        }
    }
    const std::vector<SendLogLine> lines = SendLog::read(logPath());
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].address, cases[i].readAddress);
        EXPECT_EQ(lines[i].reply, cases[i].reply);
        EXPECT_EQ(lines[i].row, int(i) + 1);
        EXPECT_EQ(lines[i].outcome, SendOutcome::Failed);
        EXPECT_EQ(lines[i].tryNumber, 2);
        EXPECT_EQ(lines[i].time, Noon);
        EXPECT_EQ(lines[i].addressFile, QDir::toNativeSeparators(QStringLiteral("/home/anna/Kunden Köln.csv")));
    }
    // No cell of the file starts with a formula sign.
    for (const QByteArray &fileLine : readBytes(logPath()).split('\n')) {
        for (const QByteArray &cell : fileLine.split(','))
            EXPECT_FALSE(!cell.isEmpty() && QByteArray("=+-@").contains(cell.at(0))) << fileLine.constData();
    }
}

TEST_F(SendLogTest, ANewLogStartsWithMarkAndHeaderOnceAndEveryLineEndsInCrLf)
{
    for (int run = 1; run <= 2; ++run) {
        SendLog log(logPath());
        log.open();
        log.append(lineOf(QStringLiteral("r%1").arg(run), 1, QStringLiteral("a@example.org"), SendOutcome::Sent, 1));
    }
    const QByteArray bytes = readBytes(logPath());
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFrun,time,address_file,address_file_sha256,mail_sha256,row,address,"
                                 "outcome,reply,try,row_sha256,copies,mailing,message_id\r\n"));
    EXPECT_EQ(bytes.count("run,time"), 1);
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_EQ(bytes.count('\n'), 3);
    EXPECT_EQ(SendLog::read(logPath()).size(), 2u);
}

// A crash in the middle of a write leaves half a line; it must not swallow the next one.
TEST_F(SendLogTest, ALineCutShortByACrashSpoilsNoOther)
{
    {
        SendLog log(logPath());
        log.open();
        log.append(lineOf(QStringLiteral("r1"), 1, QStringLiteral("a@example.org"), SendOutcome::Sent, 1));
    }
    SendLogLine torn = lineOf(QStringLiteral("r1"), 2, QStringLiteral("b@example.org"), SendOutcome::Sent, 1);
    torn.reply = QStringLiteral("250 2.0.0 Ok, queued");
    const QByteArray whole = SendLog::format(torn);
    // Cut early, inside the quoted reply, and just before the line end.
    for (const qsizetype cut : {qsizetype(5), whole.indexOf(",\"") + 4, whole.size() - 3}) {
        SCOPED_TRACE(cut);
        QFile copy(logPath());
        ASSERT_TRUE(copy.open(QIODevice::Append));
        copy.write(whole.left(cut));
        copy.close();

        SendLog log(logPath());
        log.open();
        log.append(lineOf(QStringLiteral("r2"), 3, QStringLiteral("c@example.org"), SendOutcome::Sent, 1));
        const std::vector<SendLogLine> lines = SendLog::read(logPath());
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front().address, QStringLiteral("a@example.org"));
        EXPECT_EQ(lines.back().address, QStringLiteral("c@example.org"));
        EXPECT_EQ(lines.back().run, QStringLiteral("r2"));
    }
    // So is the last line of a file that ends without its line end.
    QFile copy(logPath());
    ASSERT_TRUE(copy.open(QIODevice::Append));
    copy.write(whole.chopped(2));
    copy.close();
    EXPECT_EQ(SendLog::read(logPath()).back().address, QStringLiteral("c@example.org"));
}

// A log written before the row hash was kept: its lines read as they were, without one, and
// new lines go on in the same file with it.
TEST_F(SendLogTest, ALogWithoutRowHashesIsReadAndContinued)
{
    QDir().mkpath(QFileInfo(logPath()).absolutePath());
    QFile old(logPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\xEF\xBB\xBFrun,time,address_file,address_file_sha256,mail_sha256,row,address,outcome,reply,try\r\n"
              "r0,2024-05-03T12:00:00+02:00,/home/anna/Kunden.csv,aa11,mm22,3,familie@example.org,sent,250 Ok,1\r\n");
    old.close();
    SendLog log(logPath());
    log.open();
    SendLogLine next = lineOf(QStringLiteral("r1"), 4, QStringLiteral("familie@example.org"), SendOutcome::Sent, 1);
    next.rowHash = RowHash(person(next.address, QStringLiteral("Jana")));
    log.append(next);

    const std::vector<SendLogLine> lines = SendLog::read(logPath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].row, 3);
    EXPECT_EQ(lines[0].reply, QStringLiteral("250 Ok"));
    EXPECT_TRUE(lines[0].rowHash.isEmpty());
    EXPECT_EQ(lines[1].rowHash, next.rowHash);
    EXPECT_EQ(lines[1].rowHash.size(), 64);
}

// A log of the version before the Message-ID column reads on, and a bounced line with the
// mail's Message-ID reads back whole.
TEST_F(SendLogTest, ALogWithoutMessageIdsIsReadAndContinuedWithBounces)
{
    QDir().mkpath(QFileInfo(logPath()).absolutePath());
    QFile old(logPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\xEF\xBB\xBFrun,time,address_file,address_file_sha256,mail_sha256,row,address,outcome,reply,try,"
              "row_sha256,copies,mailing\r\n"
              "r0,2024-05-03T12:00:00+02:00,/home/anna/Kunden.csv,aa11,mm22,3,familie@example.org,sent,250 Ok,1,,,m7\r\n");
    old.close();
    SendLog log(logPath());
    log.open();
    SendLogLine bounced = lineOf(QStringLiteral("r1"), 4, QStringLiteral("weg@example.org"), SendOutcome::Bounced, 0);
    bounced.messageId = QStringLiteral("x1.y2@verein.example");
    bounced.reply = QStringLiteral("5.1.1 550 User unknown");
    log.append(bounced);

    const std::vector<SendLogLine> lines = SendLog::read(logPath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].mailing, QStringLiteral("m7"));
    EXPECT_TRUE(lines[0].messageId.isEmpty());
    EXPECT_EQ(lines[1].outcome, SendOutcome::Bounced);
    EXPECT_EQ(lines[1].messageId, bounced.messageId);
    EXPECT_EQ(lines[1].reply, bounced.reply);
}

// Only the lines asked for are kept, also from a log of an older version; of the bounced
// addresses the latest reason counts, whatever the case of the address.
TEST_F(SendLogTest, ReadsOnlyTheLinesAskedForAndTheLatestBounceOfEachAddress)
{
    SendLog log(logPath());
    log.open();
    log.append(lineOf(QStringLiteral("r1"), 1, QStringLiteral("anna@example.org"), SendOutcome::Attempt, 1));
    log.append(lineOf(QStringLiteral("r1"), 1, QStringLiteral("anna@example.org"), SendOutcome::Sent, 1));
    log.append(lineOf(QStringLiteral("r1"), 2, QStringLiteral("Bernd@Example.org"), SendOutcome::Sent, 1));
    log.append(lineOf(QStringLiteral("r2"), 2, QStringLiteral("bernd@example.org"), SendOutcome::Sent, 1,
                      Noon.addDays(1)));
    SendLogLine first = lineOf(QStringLiteral("r1"), 2, QStringLiteral("Bernd@Example.org"), SendOutcome::Bounced, 0,
                               Noon.addSecs(60));
    first.reply = QStringLiteral("550 5.2.2 Mailbox full for good");
    log.append(first);
    SendLogLine latest = first;
    latest.time = Noon.addDays(2);
    latest.reply = QStringLiteral("550 5.1.1 User unknown");
    log.append(latest);
    log.append(lineOf(QStringLiteral("r3"), 3, QStringLiteral("carla@example.org"), SendOutcome::Failed, 1));

    const std::vector<SendLogLine> sentLater = SendLog::readWhere(
        logPath(), {SendOutcome::Sent}, [](const SendLogLine &line) { return line.time > Noon; });
    ASSERT_EQ(sentLater.size(), 1u);
    EXPECT_EQ(sentLater[0].run, QStringLiteral("r2"));
    EXPECT_EQ(SendLog::readWhere(logPath(), {SendOutcome::Sent, SendOutcome::Bounced}).size(), 5u);
    EXPECT_TRUE(SendLog::readWhere(dir.filePath(QStringLiteral("none.csv")), {SendOutcome::Sent}).empty());

    const QHash<QString, SendLogLine> bounced = BouncedAddresses(logPath());
    ASSERT_EQ(bounced.size(), 1);
    EXPECT_EQ(bounced.value(QStringLiteral("bernd@example.org")).reply, latest.reply);

    // A mail that went out after the latest bounce ends the mark; one before it does not.
    log.append(lineOf(QStringLiteral("r4"), 2, QStringLiteral("bernd@example.org"), SendOutcome::Sent, 1,
                      Noon.addDays(3)));
    SendLogLine carla = lineOf(QStringLiteral("r3"), 3, QStringLiteral("carla@example.org"), SendOutcome::Bounced, 0,
                               Noon.addDays(3));
    carla.reply = QStringLiteral("550 5.1.1 User unknown");
    log.append(carla);
    const QHash<QString, SendLogLine> after = BouncedAddresses(logPath());
    EXPECT_EQ(after.keys(), QList<QString>{QStringLiteral("carla@example.org")});
}

TEST(RowHash, TellsPeopleApartButNotTheirRowNumbers)
{
    const Recipient jana = person(QStringLiteral("familie@example.org"), QStringLiteral("Jana"));
    Recipient moved = jana;
    moved.row = 40;
    moved.email = QStringLiteral(" Familie@Example.org");
    EXPECT_EQ(RowHash(moved), RowHash(jana));
    for (QString Recipient::*field : {&Recipient::firstName, &Recipient::lastName, &Recipient::title,
                                      &Recipient::displayName, &Recipient::email}) {
        Recipient other = jana;
        other.*field += QLatin1Char('x');
        EXPECT_NE(RowHash(other), RowHash(jana));
    }
    // The parts cannot slide into each other.
    Recipient slid = jana;
    slid.firstName = QStringLiteral("JanaM");
    slid.lastName = QStringLiteral("eier");
    EXPECT_NE(RowHash(slid), RowHash(jana));
}

TEST_F(SendLogTest, AFolderThatCannotBeMadeIsRefusedWithItsPath)
{
    // A file stands where the folder should be.
    QFile blocker(dir.filePath(QStringLiteral("daten")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SendLog log(logPath());
    try {
        log.open();
        FAIL() << "opened";
    } catch (const PostelloError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::SendLog);
        EXPECT_EQ(e.detail(), logPath());
    }
}

TEST_F(SendLogTest, AFullDiskFailsTheWriteThatDoesNotFit)
{
    SendLog log(logPath());
    log.open();
    log.append(lineOf(QStringLiteral("r1"), 1, QStringLiteral("a@example.org"), SendOutcome::Sent, 1));
    const qint64 size = QFileInfo(logPath()).size();
    FileSizeLimit limit(static_cast<rlim_t>(size + 10));
    try {
        log.append(lineOf(QStringLiteral("r1"), 2, QStringLiteral("b@example.org"), SendOutcome::Attempt, 1));
        FAIL() << "written";
    } catch (const PostelloError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::SendLog);
        EXPECT_FALSE(ErrorSentence(e, Language::English).isEmpty());
    }
}

// Runs as another user (nobody) while it lives: root passes every permission check.
class OtherUser
{
public:
    explicit OtherUser(bool active) : m_active(active && ::geteuid() == 0 && ::seteuid(65534) == 0) {}
    ~OtherUser()
    {
        if (m_active)
            (void)::seteuid(0);
    }
    OtherUser(const OtherUser &) = delete;
    OtherUser &operator=(const OtherUser &) = delete;

private:
    bool m_active;
};

// Why the log cannot be written, as the user reads it: a full disk, a folder that is not
// the user's, a read-only file system, each a real tmpfs of the test's own, in both languages.
TEST_F(SendLogTest, NamesTheSystemsReasonInTheInterfaceLanguage)
{
    struct Case
    {
        const char *name;
        const char *options;
        bool asOtherUser;
        int fault; // Texts::fileFaults
    };
    const Case cases[] = {{"diskFull", "size=64k", false, 0},
                          {"noPermission", "size=64k,mode=0755", true, 1},
                          {"readOnly", "size=64k,ro", false, 2}};
    for (const Language language : {Language::German, Language::English}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == Language::English ? " English" : " German"));
            QTemporaryDir mountPoint;
            const PrivateMount tmpfs(mountPoint.path(), c.options);
            if (!tmpfs.failure().isEmpty())
                GTEST_SKIP() << "needs a tmpfs in a mount namespace of its own: " << tmpfs.failure().toStdString();
            const QString path = QDir(mountPoint.path()).filePath(QStringLiteral("Versandprotokoll.csv"));
            const OtherUser user(c.asOtherUser);
            try {
                SendLog log(path, language);
                log.open();
                for (int row = 1; row <= 100000; ++row)
                    log.append(lineOf(QStringLiteral("r1"), row, QStringLiteral("a@example.org"), SendOutcome::Sent, 1));
                ADD_FAILURE() << "every line was written";
            } catch (const PostelloError &e) {
                EXPECT_EQ(e.kind(), ErrorKind::SendLog);
                const QString shown = ErrorSentence(RunLog::explain(e, language), language);
                EXPECT_TRUE(shown.contains(textsFor(language).fileFaults[c.fault].str())) << shown.toStdString();
                EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(path))) << shown.toStdString();
            }
        }
    }
}

TEST(MailHash, NamesSubjectTextAndAttachment)
{
    QTemporaryDir dir;
    const QString attachment = dir.filePath(QStringLiteral("Plan.pdf"));
    const auto writeAttachment = [&](const QByteArray &bytes) {
        QFile f(attachment);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    writeAttachment("eins");
    MailDraft draft;
    draft.subject = QStringLiteral("Sommerfest");
    draft.text = QStringLiteral("Hallo\r\nwelt");
    draft.attachment = attachment;
    const QString original = MailHash(draft);
    EXPECT_EQ(original.size(), 64);

    MailDraft other = draft;
    other.priority = 0; // not part of what the mail says
    other.receipt = !draft.receipt;
    EXPECT_EQ(MailHash(other), original);

    other = draft;
    other.subject = QStringLiteral("Sommerfest!");
    EXPECT_NE(MailHash(other), original);
    other = draft;
    other.subject = QStringLiteral("SommerfestHallo"); // the parts cannot slide into each other
    other.text = QStringLiteral("\r\nwelt");
    EXPECT_NE(MailHash(other), original);
    writeAttachment("zwei");
    EXPECT_NE(MailHash(draft), original);
}

// --- What the log tells a new run ---


struct EarlierCase
{
    const char *name;
    std::vector<SendLogLine> log;
    QList<int> sent;    // rows of the range 1..4 the log shows sent
    QList<int> unknown; // and those that may have gone out
    QList<int> otherMail = {}; // and those another mail to the list went to within the day
};

void PrintTo(const EarlierCase &c, std::ostream *out) { *out << c.name; }

class EarlierSendsTest : public testing::TestWithParam<EarlierCase>
{};

TEST_P(EarlierSendsTest, FindsTheRowsOfTheRange)
{
    const QList<Recipient> range = {recipientAt(1, QStringLiteral("a@example.org")), recipientAt(2, QStringLiteral("b@example.org")),
                                    recipientAt(3, QStringLiteral("C@Example.org")), recipientAt(4, QStringLiteral("d@example.org"))};
    const LoggedMail mail{QStringLiteral("/home/anna/Kunden Köln.csv"), QStringLiteral("aa11"), QStringLiteral("mm22")};
    const QDateTime since = Noon.addSecs(-3600);
    // The log in memory, and the same log read from its file as a run reads it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    SendLog file(path);
    file.open();
    for (const SendLogLine &line : GetParam().log)
        file.append(line, SendLog::Sync::Later);
    for (const EarlierSends &earlier :
         {FindEarlierSends(GetParam().log, mail, range, since), FindEarlierSends(path, mail, range, since)}) {
        const auto rows = [](const QList<EarlierSends::Row> &list) {
            QList<int> numbers;
            for (const auto &row : list)
                numbers.append(row.row);
            return numbers;
        };
        EXPECT_EQ(rows(earlier.sent), GetParam().sent);
        EXPECT_EQ(rows(earlier.unknown), GetParam().unknown);
        EXPECT_EQ(rows(earlier.otherMail), GetParam().otherMail);
    }
}

SendLogLine otherMail(SendLogLine line)
{
    line.mailHash = QStringLiteral("other");
    return line;
}

SendLogLine movedList(SendLogLine line)
{
    line.addressFile = QStringLiteral("/tmp/kopie.csv");
    return line;
}

SendLogLine editedList(SendLogLine line)
{
    line.addressFileHash = QStringLiteral("changed");
    return line;
}

SendLogLine otherList(SendLogLine line)
{
    return editedList(movedList(std::move(line)));
}

// The line of `recipient`'s own mail.
SendLogLine ofRow(SendLogLine line, const Recipient &recipient)
{
    line.rowHash = RowHash(recipient);
    return line;
}

const QString A = QStringLiteral("a@example.org");
const QString B = QStringLiteral("b@example.org");
const QString C = QStringLiteral("c@example.org");

INSTANTIATE_TEST_SUITE_P(
    Logs, EarlierSendsTest,
    testing::Values(
        EarlierCase{"emptyLog", {}, {}, {}},
        EarlierCase{"sentAndFailed",
                    {lineOf("r1", 1, A, SendOutcome::Attempt, 1), lineOf("r1", 1, A, SendOutcome::Sent, 1),
                     lineOf("r1", 2, B, SendOutcome::Failed, 1)},
                    {1},
                    {}},
        EarlierCase{"attemptWithoutOutcomeIsUnknown",
                    {lineOf("r1", 1, A, SendOutcome::Sent, 1), lineOf("r1", 2, B, SendOutcome::Attempt, 1)},
                    {1},
                    {2}},
        EarlierCase{"unknownLineAndCaseOfTheAddress",
                    {lineOf("r1", 3, C, SendOutcome::Attempt, 1), lineOf("r1", 3, C, SendOutcome::Unknown, 1)},
                    {},
                    {3}},
        EarlierCase{"temporaryRefusalsThenSent",
                    {lineOf("r1", 2, B, SendOutcome::Attempt, 1), lineOf("r1", 2, B, SendOutcome::Failed, 1),
                     lineOf("r1", 2, B, SendOutcome::Failed, 2), lineOf("r1", 2, B, SendOutcome::Attempt, 3),
                     lineOf("r1", 2, B, SendOutcome::Sent, 3)},
                    {2},
                    {}},
        EarlierCase{"aLaterSendOutweighsAnUnknownTry",
                    {lineOf("r1", 1, A, SendOutcome::Attempt, 1), lineOf("r2", 1, A, SendOutcome::Attempt, 1),
                     lineOf("r2", 1, A, SendOutcome::Sent, 1)},
                    {1},
                    {}},
        EarlierCase{"skippedLinesAddNothing", {lineOf("r2", 1, A, SendOutcome::Skipped, 0)}, {}, {}},
        EarlierCase{"sentInAnEarlierRunStaysSent",
                    {lineOf("r1", 1, A, SendOutcome::Sent, 1), lineOf("r2", 1, A, SendOutcome::Skipped, 0),
                     lineOf("r3", 1, A, SendOutcome::Attempt, 1), lineOf("r3", 1, A, SendOutcome::Failed, 1)},
                    {1},
                    {}},
        // Another mail to the list counts only when it went out within the day, and only for
        // rows this mail did not reach.
        EarlierCase{"anotherMailSentLatelyIsNamed",
                    {otherMail(lineOf("r1", 1, A, SendOutcome::Sent, 1)), otherMail(lineOf("r1", 2, B, SendOutcome::Failed, 1))},
                    {},
                    {},
                    {1}},
        EarlierCase{"anotherMailBeforeTheDayIsNoConcern",
                    {otherMail(lineOf("r1", 1, A, SendOutcome::Sent, 1, Noon.addDays(-2)))},
                    {},
                    {}},
        EarlierCase{"thisMailOutweighsAnother",
                    {otherMail(lineOf("r1", 1, A, SendOutcome::Sent, 1)), lineOf("r2", 1, A, SendOutcome::Sent, 1)},
                    {1},
                    {}},
        EarlierCase{"anotherMailToAnotherListIsNoConcern",
                    {otherList(otherMail(lineOf("r1", 1, A, SendOutcome::Sent, 1)))},
                    {},
                    {}},
        EarlierCase{"theListMovedOrEditedIsTheSameList",
                    {movedList(lineOf("r1", 1, A, SendOutcome::Sent, 1)), editedList(lineOf("r1", 2, B, SendOutcome::Sent, 1))},
                    {1, 2},
                    {}},
        EarlierCase{"anotherListIsNoConcern", {otherList(lineOf("r1", 1, A, SendOutcome::Sent, 1))}, {}, {}},
        EarlierCase{"sortedListMatchesByAddress", {lineOf("r1", 7, B, SendOutcome::Sent, 1)}, {2}, {}},
        // Lines with a row hash belong to the one person whose content it is.
        EarlierCase{"anotherPersonAtTheAddressIsNoConcern",
                    {ofRow(lineOf("r1", 1, A, SendOutcome::Sent, 1), person(A, QStringLiteral("Jana"))),
                     ofRow(lineOf("r1", 2, B, SendOutcome::Attempt, 1), person(B, QStringLiteral("Jana")))},
                    {},
                    {}},
        EarlierCase{"theRowsOwnMailIsFoundAtAnyRowNumber",
                    {ofRow(lineOf("r1", 7, A, SendOutcome::Sent, 1), recipientAt(1, A)),
                     ofRow(lineOf("r1", 8, B, SendOutcome::Attempt, 1), recipientAt(2, B))},
                    {1},
                    {2}}),
    [](const testing::TestParamInfo<EarlierCase> &info) { return info.param.name; });

// --- How a failed try is sorted ---

struct FailureCase
{
    const char *name;
    ErrorKind type;
    QString detail; // a refusal's reply
    bool handedOver;
    TryFailure expected;
};

void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }

class ClassifyFailureTest : public testing::TestWithParam<FailureCase>
{};

TEST_P(ClassifyFailureTest, SortsTheError)
{
    const FailureCase &c = GetParam();
    const PostelloError error =
        c.type == ErrorKind::SmtpReply
            ? PostelloError::refusal(&ErrorTexts::messageRefused, {}, c.detail.left(3).toInt(), c.detail)
            : PostelloError(c.type, QStringLiteral("..."), c.detail);
    EXPECT_EQ(ClassifyFailure(error, c.handedOver), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ClassifyFailureTest,
    testing::Values(
        FailureCase{"greeting421", ErrorKind::SmtpReply, "421 4.3.2 Service not available", false,
                    TryFailure::Temporary},
        FailureCase{"rcpt450", ErrorKind::SmtpReply, "450 4.2.1 Mailbox busy", false, TryFailure::Temporary},
        FailureCase{"dataEnd451", ErrorKind::SmtpReply, "451 4.3.0 Try again later", true, TryFailure::Temporary},
        FailureCase{"dataEnd452", ErrorKind::SmtpReply, "452 4.3.1 Insufficient storage", true, TryFailure::Temporary},
        FailureCase{"rcpt550", ErrorKind::SmtpReply, "550 5.1.1 Mailbox unavailable", false, TryFailure::Permanent},
        FailureCase{"dataEnd554", ErrorKind::SmtpReply, "554 5.7.1 Rejected", true, TryFailure::Permanent},
        FailureCase{"connectionRefused", ErrorKind::Socket, "", false, TryFailure::Temporary},
        FailureCase{"connectTimeout", ErrorKind::ConnectTimeout, "", false, TryFailure::Temporary},
        FailureCase{"brokenDuringData", ErrorKind::Socket, "", false, TryFailure::Temporary},
        FailureCase{"brokenAfterEndOfData", ErrorKind::Socket, "", true, TryFailure::Unknown},
        FailureCase{"noReplyAfterEndOfData", ErrorKind::ReadTimeout, "", true, TryFailure::Unknown},
        FailureCase{"garbageAfterEndOfData", ErrorKind::Protocol, "", true, TryFailure::Unknown},
        FailureCase{"certificateRefused", ErrorKind::Tls, "", false, TryFailure::Permanent},
        FailureCase{"unsafeAddress", ErrorKind::Address, "", false, TryFailure::Permanent},
        FailureCase{"unencryptedLogin", ErrorKind::UnencryptedLogin, "", false, TryFailure::Permanent},
        FailureCase{"attachmentUnreadable", ErrorKind::FileOpen, "/tmp/plan.pdf", false, TryFailure::Permanent},
        FailureCase{"mailProgramRefused", ErrorKind::MailProgram, "MAPISendMail 2", true, TryFailure::Permanent}),
    [](const testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

} // namespace
