// Recipient fields in a whole send run and the preview, on the headless window: dry runs
// read back with Python's email package, the check before the first mail, and the preview
// reached by the grid's context menu.
#include "sending/run/PreviewWindow.h"
#include "support/ProgramHarness.h"
#include "support/PythonMailParser.h"
#include "support/TestApplication.h"

#include "app/Languages.h"
#include "app/TMainForm.h"
#include "sending/compose/MailPreview.h"
#include "sending/transport/EmlFileTransport.h"
#include "sending/transport/SmtpTransport.h"
#include "window/HeadlessWindow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Person
{
    const char *code, *title, *first, *last, *email;
};
const Person People[] = {
    {"Herr", "Dr.", "Jürgen", "Müller", "j.mueller@example.de"},
    {"Frau", "", "Änne", "Schröder", "aenne@example.org"},
    {"H/F", "", "Kim", "Lang", "kim.lang@example.org"},
    {"Frau", "Prof.", "Claudia", "Weber", "c.weber@example.org"},
};

// Counts the mails handed to it; the preview must never hand over one.
struct CountingTransport : MailTransport
{
    int mails = 0;
    void send(const MailJob &, SendProgress &) override { ++mails; }
};

class MailMergeRunTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ui.setRowCount(int(std::size(People)) + 1);
        int row = 0;
        for (const Person &p : People)
            putRecipient(ui, st.recipients, ++row,
                         recipientOf(QString::fromUtf8(p.code), QString::fromUtf8(p.title), QString::fromUtf8(p.first),
                                     QString::fromUtf8(p.last), QString::fromUtf8(p.email)));
        st.recipients.RecipientCount = row;
        st.recipients.codes.MaleCode = QStringLiteral("Herr");
        st.recipients.codes.FemaleCode = QStringLiteral("Frau");
        st.recipients.codes.UndecidedCode = QStringLiteral("H/F");
        ui.type(Control::VonEd, QStringLiteral("1"));
        ui.type(Control::BisED, QString::number(row));
        ui.setText(Control::SenderAdr, QStringLiteral("einladung@example.org"));
        ui.setText(Control::SenderName, QStringLiteral("Einladungsteam"));
        ui.setChosenItem(Control::SSLTYP, 1);
        ui.setEnabled(Control::SendBut, true);
        ui.memoClear(Control::Memo1);
    }

    void setText(const QString &subject, const QStringList &lines)
    {
        ui.type(Control::edtSubject, subject);
        ui.memoClear(Control::Memo1);
        for (const QString &line : lines)
            ui.memoAppendLine(Control::Memo1, line);
        // As typed: the mailing follows the memo.
        if (!lines.isEmpty())
            ui.type(Control::Memo1, QString());
    }

    // A dry run of the range into the folder "eml".
    SendResult dryRun()
    {
        QDir().mkpath(emlDir());
        EmlFileTransport writer(emlDir());
        CountingTransport systemMail;
        SendRunContext run{st.language(), st.run, st.recipients, MailTransports{&systemMail, &writer}, nullptr};
        run.choices = choicesShownIn(ui, st);
        return SendAll(ui, run);
    }

    // The preview of `row` with the window's draft and mailer, as the window shows it.
    bool preview(int row)
    {
        const RunChoices chosen = choicesShownIn(ui, st);
        return ShowPreview(ui, st.language(), st.recipients, row, 4, draftOf(chosen.mailing, chosen.sender), chosen.mailer);
    }

    QString emlDir() const { return dir.filePath(QStringLiteral("eml")); }
    QString emlPath(int row) const { return QDir(emlDir()).filePath(QStringLiteral("%1.eml").arg(row, 5, 10, QLatin1Char('0'))); }
    QStringList written() const { return QDir(emlDir()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name); }

    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    HeadlessWindow ui;
    ProgramState st;
};

TEST_F(MailMergeRunTest, EveryRowGetsItsOwnAttachment)
{
    setText(QStringLiteral("Ihre Rechnung"), {QStringLiteral("anbei Ihre Rechnung.")});
    for (int row = 1; row <= 4; ++row)
        writeFile(dir.filePath(QStringLiteral("Rechnungen/%1-%2.pdf").arg(QString::fromUtf8(People[row - 1].last)).arg(row)),
                  QStringLiteral("Rechnung %1").arg(row).toUtf8());
    ui.type(Control::FName, dir.filePath(QStringLiteral("Rechnungen/{{Name}}-{{ nr }}.pdf")));

    const SendResult result = dryRun();
    ASSERT_EQ(result.end, SendResult::End::Finished);
    ASSERT_EQ(written().size(), 4);
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const QJsonArray attachments = PythonMailParser::parseFile(emlPath(row)).value("attachments").toArray();
        ASSERT_EQ(attachments.size(), 1);
        const QJsonObject file = attachments[0].toObject();
        EXPECT_EQ(file.value("filename").toString(), QStringLiteral("%1-%2.pdf").arg(QString::fromUtf8(People[row - 1].last)).arg(row));
        EXPECT_EQ(QByteArray::fromBase64(file.value("data_b64").toString().toLatin1()), QStringLiteral("Rechnung %1").arg(row).toUtf8());
    }
}

// The check reads only the grid's rows: a last row of 2147483647 neither overflows nor lists
// rows that hold no recipient; the run itself then ends at the first row past the grid.
TEST_F(MailMergeRunTest, ARangePastTheGridChecksTheGridsRows)
{
    setText(QStringLiteral("Ihre Rechnung"), {QStringLiteral("anbei.")});
    for (int row = 1; row <= 4; ++row)
        writeFile(dir.filePath(QStringLiteral("R/%1.pdf").arg(row)), "x");
    ui.type(Control::FName, dir.filePath(QStringLiteral("R/{{Nr}}.pdf")));
    ui.type(Control::BisED, QStringLiteral("2147483647"));

    testing::internal::CaptureStdout();
    const SendResult result = dryRun();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.end, SendResult::End::MailFailed);
    EXPECT_EQ(result.sent, 4);
    EXPECT_EQ(result.failedRow, 5);
    EXPECT_EQ(written().size(), 4);
}

struct RefusedCase
{
    const char *name;
    Language language;
    QStringList lines;     // the error list
    const char *message;
};
void PrintTo(const RefusedCase &c, std::ostream *out) { *out << c.name; }

class RefusedAttachments : public MailMergeRunTest, public testing::WithParamInterface<RefusedCase>
{};

// Row 1 has its file; row 2's is missing, row 3's is a folder, row 4's last name would lead
// out of the folder.
TEST_P(RefusedAttachments, StopTheRunBeforeTheFirstMail)
{
    const RefusedCase &c = GetParam();
    if (c.language == Language::English)
        GoBritish(ui, st);
    ui.setText(Control::SenderAdr, QStringLiteral("einladung@example.org")); // the flag wrote its placeholder
    changeRecipient(ui, st.recipients, 4, [](Recipient &r) { r.lastName = QStringLiteral(".."); });
    setText(QStringLiteral("Ihre Rechnung"), {QStringLiteral("anbei.")});
    writeFile(dir.filePath(QStringLiteral("R/Müller-1.pdf")), "1");
    QDir().mkpath(dir.filePath(QStringLiteral("R/Lang-3.pdf")));
    ui.type(Control::FName, dir.filePath(QStringLiteral("R/{{Name}}-{{Nr}}.pdf")));

    const SendResult result = dryRun();
    EXPECT_EQ(result.end, SendResult::End::CheckFailed);
    EXPECT_EQ(result.sent, 0);
    EXPECT_TRUE(written().isEmpty());
    QStringList expected;
    for (const QString &line : c.lines)
        expected.append(line.arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("R")))));
    EXPECT_EQ(ui.memoLines(Control::FehlForm_Memo1), expected);
    EXPECT_TRUE(ui.isVisible(Control::FehlForm));
    EXPECT_EQ(ui.messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
    EXPECT_FALSE(st.run.SendRunActive);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, RefusedAttachments,
    testing::Values(
        RefusedCase{"german", Language::German,
                    {"Zeile 2, Anhang fehlt: %1/Schröder-2.pdf", "Zeile 3, Anhang nicht lesbar: %1/Lang-3.pdf",
                     "Zeile 4, Anhang mit Pfadzeichen aus einem Feld: %1/..-4.pdf"},
                    "Der persönliche Anhang von 3 Zeile(n) fehlt oder ist unbrauchbar; die Fehlerliste nennt sie. "
                    "Nichts wurde versandt."},
        RefusedCase{"english", Language::English,
                    {"Row 2, attachment missing: %1/Schröder-2.pdf", "Row 3, attachment not readable: %1/Lang-3.pdf",
                     "Row 4, attachment with a path character from a field: %1/..-4.pdf"},
                    "The personal attachment of 3 row(s) is missing or unusable; the error list names them. "
                    "Nothing was sent."}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return info.param.name; });

TEST_F(MailMergeRunTest, AFieldFaultStopsTheRunWithItsPlaceInTheInterfaceLanguage)
{
    setText(QStringLiteral("Einladung"), {QStringLiteral("{{Anrede}}"), QStringLiteral("liebe {{Vornamen}},")});
    SendResult result = dryRun();
    EXPECT_EQ(result.end, SendResult::End::CheckFailed);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].startsWith(QStringLiteral("Unbekanntes Feld „{{Vornamen}}“ im Mailtext, Zeile 2, Spalte 7.")))
        << ui.messages()[0].toStdString();
    EXPECT_TRUE(ui.messages()[0].endsWith(QStringLiteral(" Nichts wurde versandt.")));

    GoBritish(ui, st);
    ui.setText(Control::SenderAdr, QStringLiteral("einladung@example.org")); // the flag wrote its placeholder
    setText(QStringLiteral("Invitation for {{FirstName"), {QStringLiteral("Hello")});
    result = dryRun();
    EXPECT_EQ(result.end, SendResult::End::CheckFailed);
    EXPECT_EQ(ui.messages().value(1), QStringLiteral("Unclosed field \"{{FirstName\" in the subject, line 1, column 16: "
                                                     "\"}}\" is missing. Nothing was sent."));
    EXPECT_TRUE(written().isEmpty());
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
}

// --- The preview ---

class PreviewTest : public MailMergeRunTest
{
protected:
    void SetUp() override
    {
        MailMergeRunTest::SetUp();
        ui.setEventSink(&form);
        ui.setChosenItem(Control::AnredeWahl, 1);
        setText(QStringLiteral("Sommerfest für {{Vorname}} {{Name}}"),
                {QStringLiteral("wir laden Sie ein, {{Titel}} {{Name}}."), QString(), QStringLiteral("Ihre Nummer: {{Nr}}")});
    }
    void TearDown() override { ui.setEventSink(nullptr); }

    // The middle of grid row `row` on the headless grid.
    void rightClickRow(int row, std::optional<int> menuAnswer = 0)
    {
        ui.queueContextMenuAnswer(menuAnswer);
        ui.gridMouseUp(MouseButton::Right, 40, ui.rowHeight(0) + 1 + (row - 1) * (HeadlessGridRowHeight + 1) + 9);
    }

    CountingTransport smtp;
    CountingTransport systemMail;
    TMainForm form{ui, st, ProgramPaths{}, MailTransports{&systemMail, &smtp}};
};

TEST_F(PreviewTest, TheContextMenuOfARowOpensItsMailAndTheButtonsWalkTheRows)
{
    rightClickRow(2);
    ASSERT_EQ(ui.contextMenus(),
              (std::vector<QStringList>{{QStringLiteral("Vorschau"), QStringLiteral("Testmail an mich")}}));
    ASSERT_TRUE(ui.isVisible(Control::Vorschau));
    EXPECT_EQ(ui.text(Control::Vorschau), QStringLiteral("Vorschau – Zeile 2"));
    EXPECT_EQ(ui.text(Control::VorschauVon), QStringLiteral("Einladungsteam <einladung@example.org>"));
    EXPECT_EQ(ui.text(Control::VorschauAn), QStringLiteral("Änne Schröder <aenne@example.org>"));
    EXPECT_EQ(ui.text(Control::VorschauBetreff), QStringLiteral("Sommerfest für Änne Schröder"));
    EXPECT_EQ(ui.text(Control::VorschauAnhang), QStringLiteral("(keiner)"));
    EXPECT_EQ(ui.memoLines(Control::VorschauText),
              (QStringList{"Sehr geehrte Frau Schröder,", "wir laden Sie ein,  Schröder.", "", "Ihre Nummer: 2"}));
    EXPECT_TRUE(ui.isEnabled(Control::VorschauZurueck));

    ASSERT_TRUE(ui.click(Control::VorschauZurueck));
    EXPECT_EQ(ui.text(Control::VorschauBetreff), QStringLiteral("Sommerfest für Jürgen Müller"));
    EXPECT_FALSE(ui.isEnabled(Control::VorschauZurueck));
    EXPECT_TRUE(ui.isEnabled(Control::VorschauWeiter));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ui.click(Control::VorschauWeiter));
    EXPECT_EQ(ui.text(Control::Vorschau), QStringLiteral("Vorschau – Zeile 4"));
    EXPECT_EQ(ui.memoLines(Control::VorschauText).value(1), QStringLiteral("wir laden Sie ein, Prof. Weber."));
    EXPECT_FALSE(ui.isEnabled(Control::VorschauWeiter));

    // The preview follows the interface language, salutation and labels included.
    ui.click(Control::ImageBrit);
    EXPECT_EQ(ui.text(Control::Vorschau), QStringLiteral("Preview – row 4"));
    EXPECT_EQ(ui.text(Control::VorschauVonLab), QStringLiteral("From:"));
    EXPECT_EQ(ui.text(Control::VorschauAnhang), QStringLiteral("(none)"));
    EXPECT_EQ(ui.memoLines(Control::VorschauText).value(0), QStringLiteral("Dear Mrs. Weber,"));
    rightClickRow(1);
    EXPECT_EQ(ui.contextMenus().back(), (QStringList{QStringLiteral("Preview"), QStringLiteral("Test mail to me")}));

    EXPECT_EQ(smtp.mails + systemMail.mails, 0);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(PreviewTest, NoMenuOffTheRowsOrWithoutAChoice)
{
    ui.gridMouseUp(MouseButton::Right, 40, 5);                                 // the heading row
    ui.gridMouseUp(MouseButton::Right, 40, ui.rowHeight(0) + 1 + 4 * 19 + 9); // row 5, empty
    EXPECT_TRUE(ui.contextMenus().empty());
    rightClickRow(1, std::nullopt);
    EXPECT_EQ(ui.contextMenus().size(), 1u);
    EXPECT_FALSE(ui.isVisible(Control::Vorschau));
    // The left button keeps its own meaning: no menu.
    ui.gridMouseUp(MouseButton::Left, 40, ui.rowHeight(0) + 10);
    EXPECT_EQ(ui.contextMenus().size(), 1u);
}

// The heading click's row walk stops at the first row without a salutation code; the menu's
// does not: that row and every row below it have their menu.
TEST_F(PreviewTest, EveryRecipientRowHasItsMenuAlsoBelowARowWithoutASalutationCode)
{
    changeRecipient(ui, st.recipients, 2, [](Recipient &r) { r.sex = Sex::Unknown; });
    ASSERT_TRUE(st.recipients.list.codeAt(2).isEmpty());
    for (int row : {2, 3, 4}) {
        SCOPED_TRACE(row);
        rightClickRow(row);
        ASSERT_TRUE(ui.isVisible(Control::Vorschau));
        EXPECT_EQ(ui.text(Control::Vorschau), QStringLiteral("Vorschau – Zeile %1").arg(row));
    }
    EXPECT_EQ(ui.contextMenus().size(), 3u);
}

TEST_F(PreviewTest, ShowsTheAttachmentAndWhatIsWrongWithIt)
{
    writeFile(dir.filePath(QStringLiteral("R/Müller.pdf")), "1");
    ui.type(Control::FName, dir.filePath(QStringLiteral("R/{{Name}}.pdf")));
    rightClickRow(1);
    EXPECT_EQ(ui.text(Control::VorschauAnhang), QStringLiteral("Müller.pdf"));
    ui.click(Control::VorschauWeiter);
    EXPECT_EQ(ui.text(Control::VorschauAnhang), QStringLiteral("Schröder.pdf (fehlt)"));

    // Every attachment of the mailing, the further ones with their fields too.
    writeFile(dir.filePath(QStringLiteral("Programm.pdf")), "2");
    writeFile(dir.filePath(QStringLiteral("Karte-1.txt")), "3");
    st.mailing.attachments = {dir.filePath(QStringLiteral("R/{{Name}}.pdf")), dir.filePath(QStringLiteral("Programm.pdf")),
                              dir.filePath(QStringLiteral("Karte-{{Nr}}.txt"))};
    ui.click(Control::VorschauZurueck);
    EXPECT_EQ(ui.text(Control::VorschauAnhang), QStringLiteral("Müller.pdf, Programm.pdf, Karte-1.txt"));
    ui.click(Control::VorschauWeiter);
    EXPECT_EQ(ui.text(Control::VorschauAnhang),
              QStringLiteral("Schröder.pdf (fehlt), Programm.pdf, Karte-2.txt (fehlt)"));

    // A field fault is said in a message box; the preview keeps what it showed.
    ui.type(Control::edtSubject, QStringLiteral("{{Nummer}}"));
    ui.click(Control::VorschauWeiter);
    EXPECT_EQ(ui.text(Control::Vorschau), QStringLiteral("Vorschau – Zeile 2"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].startsWith(QStringLiteral("Unbekanntes Feld „{{Nummer}}“ im Betreff, Zeile 1, Spalte 1.")));
}

// The preview shows what the dry run writes for the same row, for both mailers.
TEST_F(PreviewTest, ShowsTheMailAsTheDryRunWritesIt)
{
    ui.setChosenItem(Control::AnredeWahl, 3);
    ASSERT_EQ(dryRun().end, SendResult::End::Finished);
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(preview(row));
        const QJsonObject mail = PythonMailParser::parseFile(emlPath(row));
        EXPECT_EQ(ui.text(Control::VorschauVon), PythonMailParser::header(mail, "From"));
        EXPECT_EQ(ui.text(Control::VorschauAn), PythonMailParser::header(mail, "To"));
        EXPECT_EQ(ui.text(Control::VorschauBetreff), PythonMailParser::header(mail, "Subject"));
        EXPECT_EQ(ui.memoLines(Control::VorschauText).join(QLatin1Char('\n')) + QLatin1Char('\n'),
                  mail.value("text").toString());
    }

    // The system's mail program gets the sender's name and the salutation before the whole text.
    ui.setChosenItem(Control::SSLTYP, 0);
    ASSERT_TRUE(preview(3));
    EXPECT_EQ(ui.text(Control::VorschauVon), QStringLiteral("Einladungsteam <einladung@example.org>"));
    EXPECT_EQ(ui.memoLines(Control::VorschauText),
              (QStringList{"Hallo Kim Lang,", "wir laden Sie ein,  Lang.", "", "Ihre Nummer: 3"}));
}

} // namespace
