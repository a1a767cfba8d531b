#include "sending/run/PreviewWindow.h"
#include "app/Languages.h"
#include "app/ProgramState.h"
#include "support/RecipientRows.h"
#include "sending/compose/Salutation.h"
#include "window/HeadlessWindow.h"
#include "window/MainFormDesign.h"

#include "support/RecordingSink.h"
#include "recipients/RecipientTypes.h"

#include <gtest/gtest.h>

namespace {

struct Row
{
    Control control;
    int item; // -1: caption or text
    const char *german;
    const char *english;
};

// The captions and item texts of both languages, in the order the window lists them.
const Row TextTable[] = {
    {Control::ImportBut, -1, "Adressen importieren", "Import addresses"},
    {Control::SendBut, -1, "Mails versenden", "Send mails"},
    {Control::SelectBut, -1, "Anhang auswählen (optional)", "Select attachments (optional)"},
    {Control::ConfigBut, -1, "Konfiguration", "Configuration"},
    {Control::SConfigBut, -1, "Konfiguration sichern", "Save configuration"},
    {Control::AttachLab, -1, "Anhang:", "Attachment:"},
    {Control::SubjectLab, -1, "Betreff:", "Subject:"},
    {Control::SendPrioLab, -1, "Sendepriorität:", "Sending priority:"},
    {Control::FirstLab, -1, "Erster Empfänger:", "First receiver:"},
    {Control::LastLab, -1, "Letzter Empfänger:", "Last receiver:"},
    {Control::chkReturnReceipt, -1, "Empfangsbestätigung anfordern", "Request read acknowledgement"},
    {Control::ActReceiverLab, -1, "Aktueller Empfänger:", "Actual receiver:"},
    {Control::SendTextLab, -1, "Text der zu sendenden Mail:", "Text of the mail to send:"},
    {Control::RecListLab, -1, "Empfängerliste:", "Receiver list:"},
    {Control::AnredeWahl, -1, "Anrede:", "Form of addressing:"},
    {Control::AnredeWahl, 0, "Keine", "None"},
    {Control::AnredeWahl, 1, "Sehr geehrte(r) H/F Name,", "Dear Mr./Mrs. name,"},
    {Control::AnredeWahl, 2, "Hallo Vorname,", "Hello first name,"},
    {Control::AnredeWahl, 3, "Hallo Vorame Name,", "Dear first name last name,"},
    {Control::chkTitel, -1, "Titel in Anrede verwenden", "Use titel in address"},
    {Control::AddressLab, -1, "Adresse:", "Sender address:"},
    {Control::SSLTYP, -1, "Mailer :", "Mailprogram :"},
    {Control::SSLTYP, 0, "Standard Mail Prog.", "Standard mail progam"},
    {Control::SSLTYP, 1, "Postello", "Postello"},
    {Control::LabAnt, -1, "Antwort an:", "Reply to:"},
    {Control::LabLog, -1, "Login - Typ:", "Login - Type:"},
    {Control::LabPas, -1, "Passwort:", "Password:"},
    {Control::VorschauVonLab, -1, "Von:", "From:"},
    {Control::VorschauAnLab, -1, "An:", "To:"},
    {Control::VorschauBetreffLab, -1, "Betreff:", "Subject:"},
    {Control::VorschauAnhangLab, -1, "Anhang:", "Attachment:"},
    {Control::VorschauZurueck, -1, "< Vorherige", "< Previous"},
    {Control::VorschauWeiter, -1, "Nächste >", "Next >"},
    {Control::AnhaengeBut, -1, "Anhänge, Kopien ...", "Attachments, copies ..."},
    {Control::FormatBut, -1, "Formatieren ...", "Format text ..."},
    {Control::BounceBut, -1, "Rückläufer abholen", "Fetch bounces"},
    {Control::MailboxBut, -1, "Postfach ...", "Mailbox ..."},
    {Control::SenderName, -1, "Ihr Name", "Your name"},
    {Control::SenderAdr, -1, "Ihre Mailadresse", "Your mail address"},
    {Control::ReplyName, -1, "Ihre Mailadresse", "Your mail address"},
    {Control::SMTPServer, -1, "z.B. ", "e.g "},   // + ExampleSmtpHost
    {Control::edtAccount, -1, "Ihr Login-Name", "Your login name"},
    {Control::edtPassword, -1, "Ihr Passwort", "Your password"},
};
constexpr int PlaceholderRows = 6; // the last six rows of the table: grey hints, not texts

bool isHint(const Row &r)
{
    return &r >= std::end(TextTable) - PlaceholderRows && &r < std::end(TextTable);
}

const char *const GermanHeadings[] = {"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"};
const char *const EnglishHeadings[] = {"No.", "Add.", "Titel", "First Name", "Last Name", "E-Mail", "Display Name"};

QString expected(const Row &r, bool english)
{
    QString text = QString::fromUtf8(english ? r.english : r.german);
    if (r.control == Control::SMTPServer)
        text += ExampleSmtpHost;
    return text;
}

QString shown(const HeadlessWindow &ui, const Row &r)
{
    if (isHint(r))
        return ui.placeholder(r.control);
    return r.item < 0 ? ui.text(r.control) : ui.items(r.control).value(r.item);
}

void expectLanguage(const HeadlessWindow &ui, bool english)
{
    for (int i = 0; i < static_cast<int>(std::size(TextTable)); ++i) {
        const Row &r = TextTable[i];
        EXPECT_EQ(shown(ui, r), expected(r, english))
            << "row " << i + 1 << ' ' << controlName(r.control).toStdString();
    }
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(ui.cell(col, 0), QString::fromUtf8(english ? EnglishHeadings[col] : GermanHeadings[col]));
}

void setCodes(ProgramState &st, const char *male, const char *female, const char *undecided)
{
    st.recipients.codes.MaleCode = QString::fromUtf8(male);
    st.recipients.codes.FemaleCode = QString::fromUtf8(female);
    st.recipients.codes.UndecidedCode = QString::fromUtf8(undecided);
}

TEST(Languages, GermanTableIsTheDesignButForOneItem)
{
    HeadlessWindow ui;
    for (const Row &r : TextTable) {
        // The settings edits start empty; the creation shows their hints.
        if (isHint(r)) {
            EXPECT_EQ(designOf(r.control).text, QString()) << controlName(r.control).toStdString();
            continue;
        }
        const ControlDesign &d = designOf(r.control);
        const QString design = r.item < 0 ? d.text : d.items.value(r.item);
        if (r.control == Control::AnredeWahl && r.item == 3)
            EXPECT_EQ(design, QStringLiteral("Hallo Vorname Name,"));
        else
            EXPECT_EQ(design, expected(r, false)) << controlName(r.control).toStdString();
    }
}

TEST(Languages, EachSwitchWritesItsWholeTable)
{
    HeadlessWindow ui;
    ProgramState st;
    // The design shows "Vorname" in item 3 until the first switch to German.
    ASSERT_EQ(ui.items(Control::AnredeWahl).value(3), QStringLiteral("Hallo Vorname Name,"));

    GoBritish(ui, st);
    EXPECT_TRUE(st.interfaceLanguage.LanguageIsEnglish);
    expectLanguage(ui, true);
    GoGerman(ui, st);
    EXPECT_FALSE(st.interfaceLanguage.LanguageIsEnglish);
    expectLanguage(ui, false);
    EXPECT_EQ(ui.items(Control::AnredeWahl).value(3), QStringLiteral("Hallo Vorame Name,"));
    GoGerman(ui, st);
    expectLanguage(ui, false);
    GoBritish(ui, st);
    GoBritish(ui, st);
    expectLanguage(ui, true);
}

TEST(Languages, LeavesEverythingElseAlone)
{
    HeadlessWindow ui;
    ProgramState st;
    ui.setText(Control::edtSubject, QStringLiteral("Betreff"));
    ui.setText(Control::FName, QStringLiteral("/tmp/a.pdf"));
    putRecipient(ui, st.recipients, 1, recipientOf("Herr", "", "", "Weber", ""));
    ui.setEnabled(Control::SendBut, true);
    const QStringList memo = ui.memoLines(Control::Memo1);

    GoBritish(ui, st);
    GoGerman(ui, st);
    GoBritish(ui, st);

    EXPECT_EQ(ui.text(Control::MainForm), QStringLiteral("Postello 1.3"));
    EXPECT_EQ(ui.text(Control::NameLab), QStringLiteral("Name :"));
    EXPECT_EQ(ui.text(Control::LabSMT), QStringLiteral("SMTP-Server:"));
    EXPECT_EQ(ui.text(Control::Label1), QStringLiteral("Pause (0-120 sec): "));
    EXPECT_EQ(ui.text(Control::StopBut), QStringLiteral("Stop"));
    EXPECT_EQ(ui.items(Control::cboAuthType), designOf(Control::cboAuthType).items);
    EXPECT_EQ(ui.text(Control::edtSubject), QStringLiteral("Betreff"));
    EXPECT_EQ(ui.text(Control::FName), QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(ui.text(Control::SMTPPort), designOf(Control::SMTPPort).text);
    EXPECT_EQ(ui.cell(RecipientColumn::Salutation, 1), QStringLiteral("Herr"));
    EXPECT_EQ(ui.cell(RecipientColumn::LastName, 1), QStringLiteral("Weber"));
    EXPECT_EQ(ui.memoLines(Control::Memo1), memo);
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
    EXPECT_FALSE(ui.isEnabled(Control::SConfigBut));
    EXPECT_FALSE(ui.isEnabled(Control::SenderName));
    EXPECT_TRUE(ui.isVisible(Control::ImageDeut));
    EXPECT_TRUE(ui.isVisible(Control::ImageBrit));
}

// The hints of the settings edits follow the language; what the edits hold never changes,
// whether a password is stored or not (a hint never becomes a text: typing "Erika" into the
// empty name gives "Erika").
TEST(Languages, HintsFollowTheLanguageAndTheTextsStay)
{
    const Control settings[] = {Control::SenderName, Control::SenderAdr, Control::ReplyName,
                                Control::SMTPServer, Control::edtAccount, Control::edtPassword};
    for (bool passwordIsSet : {false, true}) {
        SCOPED_TRACE(passwordIsSet ? "password stored" : "no password");
        HeadlessWindow ui;
        ProgramState st;
        st.config.PasswordIsSet = passwordIsSet;
        for (Control c : settings)
            ui.setText(c, c == Control::SenderName ? QString() : controlName(c) + QStringLiteral(" real"));
        GoBritish(ui, st);
        expectLanguage(ui, true);
        GoGerman(ui, st);
        expectLanguage(ui, false);
        for (Control c : settings)
            EXPECT_EQ(ui.text(c), c == Control::SenderName ? QString() : controlName(c) + QStringLiteral(" real"));
        ui.type(Control::SenderName, QStringLiteral("Erika"));
        EXPECT_EQ(ui.text(Control::SenderName), QStringLiteral("Erika"));
    }
}

TEST(Languages, CodesChangeOnlyOnTheSwitchToGerman)
{
    HeadlessWindow ui;
    ProgramState st;
    GoBritish(ui, st);
    EXPECT_EQ(st.recipients.codes.MaleCode, QString()); // still empty before any import
    GoGerman(ui, st);
    EXPECT_EQ(st.recipients.codes.MaleCode, QStringLiteral("Herr"));
    EXPECT_EQ(st.recipients.codes.FemaleCode, QStringLiteral("Frau"));
    EXPECT_EQ(st.recipients.codes.UndecidedCode, QStringLiteral("H/F"));

    setCodes(st, "Mr.", "Mrs.", "M/W"); // an import made in English
    GoBritish(ui, st);
    EXPECT_EQ(st.recipients.codes.MaleCode, QStringLiteral("Mr."));
    GoGerman(ui, st);
    EXPECT_EQ(st.recipients.codes.MaleCode, QStringLiteral("Herr"));
    EXPECT_EQ(st.recipients.codes.FemaleCode, QStringLiteral("Frau"));
    EXPECT_EQ(st.recipients.codes.UndecidedCode, QStringLiteral("H/F"));
}

TEST(Languages, RowsKeepTheirCodesAcrossASwitch)
{
    HeadlessWindow ui;
    ProgramState st;
    ui.setChosenItem(Control::AnredeWahl, 1);
    putRecipient(ui, st.recipients, 1, recipientOf("Mrs.", "", "", "Smith", ""));
    putRecipient(ui, st.recipients, 2, recipientOf("Frau", "", "", "Berger", ""));

    // Imported in English: after a switch to German the row matches no code.
    GoBritish(ui, st);
    setCodes(st, "Mr.", "Mrs.", "M/W");
    EXPECT_EQ(BuildSalutation(ui, st.language(), st.recipients, 1, true), QStringLiteral("Dear Mrs. Smith,"));
    GoGerman(ui, st);
    EXPECT_EQ(ui.cell(RecipientColumn::Salutation, 1), QStringLiteral("Mrs."));
    EXPECT_EQ(BuildSalutation(ui, st.language(), st.recipients, 1, true), QStringLiteral("Sehr geehrte(r) Frau/Herr Smith,"));

    // Imported in German: the codes stay German in English, so the row still matches.
    EXPECT_EQ(BuildSalutation(ui, st.language(), st.recipients, 2, true), QStringLiteral("Sehr geehrte Frau Berger,"));
    GoBritish(ui, st);
    EXPECT_EQ(BuildSalutation(ui, st.language(), st.recipients, 2, true), QStringLiteral("Dear Mrs. Berger,"));
    EXPECT_EQ(ui.cell(RecipientColumn::Salutation, 2), QStringLiteral("Frau"));
}

TEST(Languages, TitleOptionIsHiddenInEnglishAndKeepsItsState)
{
    HeadlessWindow ui;
    ProgramState st;
    ui.setEnabled(Control::chkTitel, true);
    ui.setChecked(Control::chkTitel, true);
    GoBritish(ui, st);
    EXPECT_FALSE(ui.isVisible(Control::chkTitel));
    EXPECT_TRUE(ui.isEnabled(Control::chkTitel));
    EXPECT_TRUE(ui.isChecked(Control::chkTitel));
    GoGerman(ui, st);
    EXPECT_TRUE(ui.isVisible(Control::chkTitel));
    EXPECT_TRUE(ui.isEnabled(Control::chkTitel));
    EXPECT_TRUE(ui.isChecked(Control::chkTitel));

    ui.setEnabled(Control::chkTitel, false);
    GoBritish(ui, st);
    GoGerman(ui, st);
    EXPECT_FALSE(ui.isEnabled(Control::chkTitel));
    EXPECT_TRUE(ui.isChecked(Control::chkTitel));
}

TEST(Languages, SwitchRaisesNoEventAndKeepsTheChoices)
{
    HeadlessWindow ui;
    ProgramState st;
    ui.setChosenItem(Control::AnredeWahl, 3);
    ui.setChosenItem(Control::SSLTYP, 1);
    ui.setChosenItem(Control::cboAuthType, 1);
    RecordingSink sink;
    ui.setEventSink(&sink);
    GoBritish(ui, st);
    GoGerman(ui, st);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(ui.chosenItem(Control::AnredeWahl), 3);
    EXPECT_EQ(ui.chosenItem(Control::SSLTYP), 1);
    EXPECT_EQ(ui.chosenItem(Control::cboAuthType), 1);
}

} // namespace
