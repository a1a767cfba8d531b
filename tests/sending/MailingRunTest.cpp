// A mailing as people write it today, through the whole send run to a real aiosmtpd and read
// back with Python's email package: formatted text with a picture and escaped field values,
// several attachments, copies and a reply address from the list's columns, the checks before
// the first mail, and the test mail to oneself.
#include "support/OwnNetwork.h"
#include "support/ProgramHarness.h"
#include "support/PythonMailParser.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include "app/MailTextInputs.h"
#include "app/TMainForm.h"
#include "sending/run/SendLog.h"
#include "sending/run/TestMail.h"
#include "window/HeadlessWindow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Runs complete mailings against a real SMTP server and compares what arrived with what the window
// and the program state asked for. Every test begins with a fresh folder, window and state, which
// SetUp fills with two recipients and the entries a run reads. A test then starts its server,
// changes a few entries and calls run() or SendTestMail. Afterwards it reads the envelope from the
// server, the parts of the mail through the Python parser, and the messages from the window. The
// members are public because the parameter lambdas further down reach into the fixture from
// outside the class.
class MailingRunTest : public testing::Test
{
public:
    // Runs once before the suite's first test, so the Qt application object already exists when
    // the fixtures are built.
    static void SetUpTestSuite() { ensureCoreApplication(); }

    void SetUp() override
    {
        POSTELLO_SKIP_WITHOUT_OWN_NETWORK(); // the plain session goes to port 25
        // A fatal failure here keeps the test body from running, so no test works with paths in a
        // folder that was never created.
        ASSERT_TRUE(dir.isValid());
        paths = pathsIn(dir.path());
        st.recipients.AddressFile = {dir.filePath(QStringLiteral("Liste.csv")), QStringLiteral("5a1e")};
        // The two rows differ on purpose. Anna's first name carries markup, which HTML must escape
        // and plain text must keep, and Jonas has no board address, so a copy field that reads
        // this column is empty for him.
        const struct
        {
            const char *code, *first, *last, *email, *board;
        } people[] = {
            {"Frau", "Anna <b>", "Berger", "anna@example.org", "vorstand@example.org"},
            {"Herr", "Jonas", "Weber", "jonas@example.org", ""},
        };
        int row = 0;
        // Rows count from 1, hence the increment before the call. After the loop row is 2, which
        // serves below both as the recipient count and as the end of the range to send.
        for (const auto &p : people) {
            Recipient r = recipientOf(QString::fromUtf8(p.code), {}, QString::fromUtf8(p.first),
                                      QString::fromUtf8(p.last), QString::fromUtf8(p.email));
            // The key has to match the column name registered below and the {{Vorstand}} field
            // used by the tests. An empty board is stored as an empty cell, not left out.
            r.more.insert(QStringLiteral("Vorstand"), QString::fromUtf8(p.board));
            putRecipient(ui, st.recipients, ++row, r);
        }
        st.recipients.list.setFieldNames({QStringLiteral("Vorstand")}); // as the import names a further column
        st.recipients.RecipientCount = row;
        st.recipients.codes = SalutationCodes::of(Language::German);
        ui.type(Control::VonEd, QStringLiteral("1"));
        ui.type(Control::BisED, QString::number(row));
        ui.setText(Control::SenderAdr, QStringLiteral("verein@example.org"));
        ui.type(Control::edtSubject, QStringLiteral("Sommerfest für {{Vorname}}"));
        ui.setChosenItem(Control::AnredeWahl, 2);
        ui.setChosenItem(Control::SSLTYP, 1);
        ui.setEnabled(Control::SendBut, true);
        st.config.smtpSettings.ServerName = QStringLiteral("localhost");
        // Each test starts its server on the same port. The two must be changed together, or the
        // run finds nobody listening.
        st.config.smtpSettings.ServerPort = 25;
    }

    // Creates a file below the test's folder, with its subfolders if needed, and returns the full
    // path so that a call can be passed straight on as an entry. The file is closed when f goes
    // out of scope, so the bytes are on disk before the caller uses the path. A failed open is
    // reported but does not stop the test.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The formatted text with a picture, loaded as the window and postello-send load it.
    void loadInvitation()
    {
        // The picture lies beside the Markdown file, because the text names it without a folder.
        // The length 15 covers the 14 bytes spelled out and the literal's closing null byte, and
        // the comparison at the end of the first test uses the same length.
        write(QStringLiteral("logo.png"), QByteArray("\x89PNG\r\n\x1a\n-logo-", 15));
        LoadMailText(ui, st,
                     write(QStringLiteral("einladung.md"),
                           "Wir laden **{{Vorname}}** ein:\n\n- Grillen\n- Musik\n\n"
                           "[Anmeldung](https://example.org/a?nr={{Nr}})\n\n![Logo](logo.png)\n"));
    }

    // Sends the mailing as it stands in ui and st, so all entries must be made before the call.
    // Standard output is captured to keep it out of the test report, and the captured text is
    // dropped. The capture has to be ended each time, since GoogleTest allows one at a time and
    // the next run() would abort.
    SendResult run()
    {
        testing::internal::CaptureStdout();
        SendResult result = SendAll(ui, st, paths);
        testing::internal::GetCapturedStdout();
        return result;
    }

    // Declared before the members whose paths point into it, so it is destroyed after them and
    // removes the folder last.
    QTemporaryDir dir;
    ProgramPaths paths;
    HeadlessWindow ui;
    ProgramState st;
};

// Follows one mailing from the entries to the envelope, the headers, the MIME tree, both text
// versions, the picture, the files and finally the send log. Row 1 is examined in full, row 2 by
// its envelope and its log lines.
TEST_F(MailingRunTest, AFormattedMailWithPictureAttachmentsAndCopiesAsAReaderSeesIt)
{
    SmtpTestServer server({.port = 25});
    loadInvitation();
    ui.type(Control::FName, write(QStringLiteral("Programm.pdf"), "%PDF-programm"));
    write(QStringLiteral("Anfahrt 1.txt"), "Karte 1");
    write(QStringLiteral("Anfahrt 2.txt"), "Karte 2");
    // The first entry is left empty and the file typed into FName takes the first place, as the
    // order of the received files shows. The field in the second path gives row 1 "Anfahrt 1.txt"
    // and row 2 "Anfahrt 2.txt", so both files are written beforehand.
    st.mailing.attachments = {QString(), dir.filePath(QStringLiteral("Anfahrt {{Nr}}.txt"))};
    // Mixes a fixed address with a column. Row 1 gets two Cc addresses; for row 2 the column is
    // empty and just the fixed one remains.
    st.mailing.cc = QStringLiteral("kasse@example.org, {{Vorstand}}");
    st.mailing.bcc = QStringLiteral("archiv@example.org");
    st.mailing.replyTo = QStringLiteral("antwort@example.org");

    const SendResult result = run();
    ASSERT_EQ(result.end, SendResult::End::Finished) << result.failure.toStdString();

    const QList<ReceivedMail> mails = server.messages();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(mails.size(), 2);
    // Blind copies are in the envelope, never in a header; a row without a board address
    // gets the run's copies only.
    EXPECT_EQ(mails[0].rcptTos, (QStringList{"anna@example.org", "kasse@example.org", "vorstand@example.org",
                                             "archiv@example.org"}));
    EXPECT_EQ(mails[1].rcptTos, (QStringList{"jonas@example.org", "kasse@example.org", "archiv@example.org"}));
    const QJsonObject mail = PythonMailParser::parseFile(mails[0].path);
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Bcc"), 0);
    // Searches the raw mail as well, so the blind copy would also be noticed outside a Bcc header.
    EXPECT_FALSE(mails[0].raw.contains("archiv@"));
    EXPECT_EQ(PythonMailParser::header(mail, "Cc"), "kasse@example.org, vorstand@example.org");
    EXPECT_EQ(PythonMailParser::header(mail, "Reply-To"), "antwort@example.org");
    EXPECT_EQ(PythonMailParser::header(mail, "Subject"), "Sommerfest für Anna <b>");
    // Python's parser accepts malformed mails and records what it had to tolerate, so an empty
    // list says more than a successful parse.
    EXPECT_TRUE(mail["defects"].toArray().isEmpty());

    // The nesting matters to mail readers: text and HTML are alternatives, the picture belongs to
    // the HTML branch alone, and the attachments stand outside both.
    EXPECT_EQ(mail["structure"].toString(),
              "multipart/mixed(multipart/alternative(text/plain,multipart/related(text/html,image/png)),"
              "application/pdf,text/plain)");
    // The plain version is derived from the same formatted text: the bold marks vanish, the link
    // keeps its address in parentheses and the picture becomes its name in brackets. Nothing is
    // escaped here, so the first name appears as "Anna <b>".
    EXPECT_EQ(mail["text"].toString(), "Hallo Anna <b>,\n\nWir laden Anna <b> ein:\n\n- Grillen\n- Musik\n\n"
                                       "Anmeldung (https://example.org/a?nr=1)\n\n[Logo]\n");
    const QString html = mail["html"].toString();
    // Tells the two kinds of markup apart: the stars around the field turn into a real <b>
    // element, while the <b> inside the value arrives as &lt;b&gt;.
    EXPECT_TRUE(html.contains("<p>Hallo Anna &lt;b&gt;,</p>\n<p>Wir laden <b>Anna &lt;b&gt;</b> ein:</p>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<ul>\n<li>Grillen</li>\n<li>Musik</li></ul>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<a href=\"https://example.org/a?nr=1\">Anmeldung</a>")) << html.toStdString();
    // The picture travels in the mail under the content id the HTML names, never as a link.
    const QJsonArray inline_ = mail["inline"].toArray();
    ASSERT_EQ(inline_.size(), 1);
    const QString contentId = inline_[0].toObject()["content_id"].toString();
    // The Content-ID header has angle brackets around the id and a cid: address has none, so the
    // first and last characters are cut off: "<x@y>" becomes "x@y".
    EXPECT_TRUE(html.contains("<img src=\"cid:" + contentId.mid(1, contentId.size() - 2) + "\" alt=\"Logo\""))
        << html.toStdString();
    EXPECT_EQ(QByteArray::fromBase64(inline_[0].toObject()["data_b64"].toString().toLatin1()),
              QByteArray("\x89PNG\r\n\x1a\n-logo-", 15));
    // The second half looks at src alone, because the link to the registration page is a
    // legitimate https address in an href.
    EXPECT_FALSE(html.contains("http://") || html.contains("src=\"https"));
    const QJsonArray files = mail["attachments"].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toObject()["filename"].toString(), "Programm.pdf");
    EXPECT_EQ(files[1].toObject()["filename"].toString(), "Anfahrt 1.txt");

    // The send log names every added address with its row, and still reads back.
    QStringList copies;
    // Each row has two lines in the log, both with the same copies, so four entries are expected
    // for two mails. Row 2 shows no board address, in keeping with its envelope.
    for (const SendLogLine &line : SendLog::read(paths.sendLogFile()))
        copies << QStringLiteral("%1 %2").arg(line.row).arg(line.copies);
    EXPECT_EQ(copies, (QStringList{"1 cc kasse@example.org vorstand@example.org; bcc archiv@example.org; reply-to "
                                   "antwort@example.org",
                                   "1 cc kasse@example.org vorstand@example.org; bcc archiv@example.org; reply-to "
                                   "antwort@example.org",
                                   "2 cc kasse@example.org; bcc archiv@example.org; reply-to antwort@example.org",
                                   "2 cc kasse@example.org; bcc archiv@example.org; reply-to antwort@example.org"}));
}

// The counterpart to the formatted mail: markup typed into the memo is ordinary text and must
// arrive unchanged. The salutation is followed by a single line break here, where the formatted
// mail has a blank line.
TEST_F(MailingRunTest, APlainMailStaysOneTextPart)
{
    SmtpTestServer server({.port = 25});
    ui.memoClear(Control::Memo1);
    ui.memoAppendLine(Control::Memo1, QStringLiteral("Wir laden <b>ein</b>."));
    ASSERT_EQ(run().end, SendResult::End::Finished);
    const QJsonObject mail = PythonMailParser::parseFile(server.messages().first().path);
    EXPECT_EQ(mail["structure"].toString(), "text/plain");
    EXPECT_EQ(mail["text"].toString(), "Hallo Anna <b>,\nWir laden <b>ein</b>.\n");
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Cc"), 0);
}

// Typing into the memo after a formatted text was loaded sends the typed words, plainly.
TEST_F(MailingRunTest, TypingOverAFormattedTextMakesTheMailPlain)
{
    SmtpTestServer server({.port = 25});
    loadInvitation();
    // One added line is enough to make the memo differ from the loaded text. The mail then loses
    // its HTML part and the picture with it, which the structure check below confirms.
    ui.memoAppendLine(Control::Memo1, QStringLiteral("PS: bitte Salat mitbringen"));
    ASSERT_EQ(run().end, SendResult::End::Finished);
    const QJsonObject mail = PythonMailParser::parseFile(server.messages().first().path);
    EXPECT_EQ(mail["structure"].toString(), "text/plain");
    EXPECT_TRUE(mail["text"].toString().endsWith("PS: bitte Salat mitbringen\n"));
}

// What stops a run before its first mail (nothing sent, the reason told), and a row whose
// own copy address is wrong, which fails like a refused recipient.
struct RefusedCase
{
    // Becomes part of the test's name, so it must be unique within the suite and consist of
    // letters and digits.
    const char *name;
    // Runs after SetUp and after the memo has been reset to "Text", so whatever it sets is what
    // the run sees.
    std::function<void(MailingRunTest &)> prepare;
    SendResult::End end;
    const char *told; // in the message box (or, for a failed row, the error list)
    // 0 where the checks stop the run beforehand, 1 where row 1 has already gone out when row 2
    // fails.
    int received;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. Without it a failure would print the case as raw bytes.
void PrintTo(const RefusedCase &c, std::ostream *out) { *out << c.name; }

// WithParamInterface adds the parameter alone; TestWithParam would bring in testing::Test a second
// time, which MailingRunTest already derives from.
class RefusedMailing : public MailingRunTest, public testing::WithParamInterface<RefusedCase>
{};

TEST_P(RefusedMailing, SaysWhy)
{
    // The server also listens in the cases that expect no mail, so a count of 0 means nothing was
    // sent, not that nothing could be delivered.
    SmtpTestServer server({.port = 25});
    ui.memoClear(Control::Memo1);
    ui.memoAppendLine(Control::Memo1, QStringLiteral("Text"));
    GetParam().prepare(*this);
    EXPECT_EQ(run().end, GetParam().end);
    // Joins the message boxes and the error list, because a failed check and a failed row report
    // in different places. The case needs to name just the text, not where it appears.
    const QString told = ui.messages().join(u'\n') + u'\n' + ui.memoText(Control::FehlForm_Memo1);
    EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().told))) << told.toStdString();
    EXPECT_EQ(server.messages().size(), GetParam().received);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedMailing,
    testing::Values(
        RefusedCase{"ASecondAttachmentMissing",
                    [](MailingRunTest &t) {
                        t.st.mailing.attachments = {QString(), t.dir.filePath(QStringLiteral("fehlt.pdf"))};
                    },
                    SendResult::End::CheckFailed, "Jede Zeile, Anhang fehlt: ", 0},
        RefusedCase{"APersonalFileMakesRowTwoTooLarge",
                    [](MailingRunTest &t) {
                        // The shared file of 300 KiB and the row's own photo are added up. Row 1
                        // comes to 310 KiB and fits; row 2 comes to 1200 KiB, which Base64
                        // enlarges by a third to about 1.6 MB, over the limit of 1 MB.
                        t.ui.type(Control::FName, t.write(QStringLiteral("Programm.pdf"), QByteArray(300 * 1024, 'p')));
                        t.write(QStringLiteral("Foto-1.jpg"), QByteArray(10 * 1024, 'f'));
                        t.write(QStringLiteral("Foto-2.jpg"), QByteArray(900 * 1024, 'f'));
                        t.st.mailing.attachments = {QString(), t.dir.filePath(QStringLiteral("Foto-{{Nr}}.jpg"))};
                        t.st.mailing.sizeLimit = 1024 * 1024;
                    },
                    SendResult::End::CheckFailed,
                    "Zeile 2: Die Mail wäre etwa 1,6 MB groß, mehr als die Grenze von 1,0 MB (Programm.pdf, Foto-2.jpg)",
                    0},
        RefusedCase{"APlainMailOverTheLimit",
                    [](MailingRunTest &t) {
                        // The text counts towards the size too: 1200 KiB of it exceed the limit
                        // with no file attached. Both rows carry the same text, so the message
                        // speaks of every row.
                        t.ui.memoAppendLine(Control::Memo1, QString(1200 * 1024, u'x'));
                        t.st.mailing.sizeLimit = 1024 * 1024;
                    },
                    SendResult::End::CheckFailed,
                    "Jede Zeile: Die Mail wäre etwa 1,5 MB groß, mehr als die Grenze von 1,0 MB", 0},
        // A file every mail carries is missing: every row of the range lacks it, not one.
        RefusedCase{"AnAttachmentOfEveryRowMissingCountsEveryRow",
                    [](MailingRunTest &t) {
                        t.st.mailing.attachments = {QString(), t.dir.filePath(QStringLiteral("fehlt.pdf"))};
                    },
                    SendResult::End::CheckFailed, "Für 2 Zeile(n) fehlt ein Anhang, ist unbrauchbar oder die Mail wäre zu groß", 0},
        RefusedCase{"AFieldValueMakesRowTwoTooLarge",
                    [](MailingRunTest &t) {
                        // Each ä takes two bytes in UTF-8, so the value has 1800 KiB and would
                        // still fit under 2048 KiB. It is the size as encoded for sending, about
                        // 2.2 MB, that breaks the limit. Row 1 keeps its short value and is not
                        // named.
                        changeRecipient(t.ui, t.st.recipients, 2, [](Recipient &r) {
                            r.more.insert(QStringLiteral("Vorstand"), QString(900 * 1024, u'\u00e4'));
                        });
                        t.ui.memoAppendLine(Control::Memo1, QStringLiteral("Gruß vom {{Vorstand}}"));
                        t.st.mailing.sizeLimit = 2 * 1024 * 1024;
                    },
                    SendResult::End::CheckFailed,
                    "Zeile 2: Die Mail wäre etwa 2,2 MB groß, mehr als die Grenze von 2,0 MB", 0},
        RefusedCase{"ACcThatIsNoAddress",
                    [](MailingRunTest &t) { t.st.mailing.cc = QStringLiteral("kasse@example.org; Vorstand"); },
                    SendResult::End::CheckFailed, "Cc: „Vorstand“ ist nicht genau eine gültige Mailadresse.", 0},
        RefusedCase{"ABccInjectingAHeader",
                    [](MailingRunTest &t) { t.st.mailing.bcc = QStringLiteral("a@example.org\r\nSubject: x"); },
                    SendResult::End::CheckFailed, "Bcc: „a@example.org", 0},
        RefusedCase{"AnUnknownColumn",
                    [](MailingRunTest &t) { t.st.mailing.replyTo = QStringLiteral("{{Kassenwart}}"); },
                    SendResult::End::CheckFailed,
                    "Antwort an: Das Feld „{{Kassenwart}}“ ist weder ein Empfängerfeld noch eine Spalte der Liste.", 0},
        RefusedCase{"ARowsOwnCopyAddressIsWrong",
                    [](MailingRunTest &t) {
                        // The line break sits in a cell, not in the Cc entry, so the checks before
                        // the run let it pass and the row fails when its own mail is due.
                        changeRecipient(t.ui, t.st.recipients, 2, [](Recipient &r) {
                            r.more.insert(QStringLiteral("Vorstand"), QStringLiteral("chef@example.org\nRCPT TO:<x@y>"));
                        });
                        // Written in lower case on purpose: the error quotes the cell's content,
                        // which shows that column names match regardless of case.
                        t.st.mailing.cc = QStringLiteral("{{vorstand}}");
                    },
                    SendResult::End::MailFailed, "Zeile 2, Cc: „chef@example.org", 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A field entry of the copies gives exactly one address: a cell with a second one would add a
// recipient that no column shows. Row 1's cell holds two; its row fails and is listed, the
// run goes on, and the second address is in no envelope and no header.
struct CopyCellCase
{
    const char *name;
    // A pointer to member, so that one test body can put the field into the Bcc, Cc or reply entry
    // as the case demands.
    QString Mailing::*list;
    // Used twice: as the content of row 1's cell and, quoted whole, in the error expected for it.
    const char *cell;
    const char *listed; // the start of the error list's reason
};

void PrintTo(const CopyCellCase &c, std::ostream *out) { *out << c.name; }

class CopyCellTest : public MailingRunTest, public testing::WithParamInterface<CopyCellCase>
{};

TEST_P(CopyCellTest, ACellWithTwoAddressesFailsItsRow)
{
    SmtpTestServer server({.port = 25});
    ui.memoClear(Control::Memo1);
    ui.memoAppendLine(Control::Memo1, QStringLiteral("Text"));
    // The failing row comes first, so the run has to carry on for row 2's mail to arrive.
    ui.setChecked(Control::chkKeepGoing, true);
    changeRecipient(ui, st.recipients, 1,
                    [](Recipient &r) { r.more.insert(QStringLiteral("Vorstand"), QString::fromUtf8(GetParam().cell)); });
    // The member access binds more tightly than .*, so this reads the pointer from the case and
    // applies it to st.mailing.
    st.mailing.*GetParam().list = QStringLiteral("{{Vorstand}}");

    const SendResult result = run();
    EXPECT_EQ(result.refusedRows, QList<int>{1});
    ASSERT_EQ(server.messages().size(), 1);
    // Anna's own address is valid, yet she gets nothing: a bad copy address holds back the whole
    // mail of its row.
    EXPECT_EQ(server.messages().first().rcptTos, QStringList{"jonas@example.org"});
    EXPECT_FALSE(server.messages().first().raw.contains("evil@"));
    const QString listed = ui.memoText(Control::FehlForm_Memo1);
    EXPECT_TRUE(listed.contains(QString::fromUtf8(GetParam().listed) + QString::fromUtf8(GetParam().cell) + u'“'))
        << listed.toStdString();
}

// Covers a comma, a semicolon, a blank and addresses with names, spread over the three entries.
// Each cell contains evil@, which the test body searches for.
INSTANTIATE_TEST_SUITE_P(
    Cells, CopyCellTest,
    testing::Values(CopyCellCase{"BccSplitByAComma", &Mailing::bcc, "b@example.net, evil@example.org",
                                 "Zeile 1, Bcc: „"},
                    CopyCellCase{"CcSplitByASemicolon", &Mailing::cc, "b@example.net;evil@example.org",
                                 "Zeile 1, Cc: „"},
                    CopyCellCase{"ReplyToSplitByABlank", &Mailing::replyTo, "b@example.net evil@example.org",
                                 "Zeile 1, Antwort an: „"},
                    CopyCellCase{"BccWithNames", &Mailing::bcc, "B <b@example.net>, E <evil@example.org>",
                                 "Zeile 1, Bcc: „"}),
    [](const auto &info) { return std::string(info.param.name); });

// Calls SendTestMail directly instead of run(). The copies are set so that their absence from the
// envelope means something, and row 1 supplies the field values while the sender's address takes
// the place of the recipient's.
TEST_F(MailingRunTest, ATestMailGoesToTheSenderOnlyAndIsNotLogged)
{
    SmtpTestServer server({.port = 25});
    loadInvitation();
    st.mailing.cc = QStringLiteral("kasse@example.org");
    st.mailing.bcc = QStringLiteral("archiv@example.org");
    ProgramTransports transports(st, paths);

    const TestMailResult result =
        SendTestMail(ui, Language::German, st.run, st.recipients, draftShownIn(ui, st),
                     mailerOf(ui.chosenItem(Control::SSLTYP)), transports.transports(), 1);

    EXPECT_EQ(result.end, TestMailResult::End::Sent);
    ASSERT_EQ(server.messages().size(), 1);
    // The envelope is what decides about delivery, so it is compared as a whole: neither the row's
    // address nor the Cc or Bcc address may be in it.
    EXPECT_EQ(server.messages().first().rcptTos, QStringList{"verein@example.org"});
    const QJsonObject mail = PythonMailParser::parseFile(server.messages().first().path);
    EXPECT_EQ(PythonMailParser::header(mail, "Subject"), "[Test] Sommerfest für Anna <b>");
    EXPECT_EQ(PythonMailParser::header(mail, "To"), "verein@example.org");
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Cc"), 0);
    EXPECT_TRUE(mail["text"].toString().startsWith("Hallo Anna <b>,\n"));
    EXPECT_EQ(ui.messages().last(), "Die Testmail mit der Mail von Zeile 1 ging an verein@example.org.");
    // A run with SendAll writes this file, as the first test reads it back; a test mail must not
    // leave a trace there that looks like a sent row.
    EXPECT_FALSE(QFile::exists(paths.sendLogFile()));
}

} // namespace
