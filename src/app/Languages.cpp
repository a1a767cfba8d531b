#include "app/Languages.h"

#include "app/ProgramState.h"
#include "window/MainFormDesign.h"
#include "window/WindowOps.h"

#include <QStringList>
#include <array>

namespace {

// One text of the window in both languages. `item` -1 is the control's caption or text,
// 0 and up an item of a radio group.
struct LanguageText
{
    Control control;
    int item;
    const char *german;
    const char *english;
};

// Captions and item texts. The German column equals the window's design, except the
// item "Hallo Vorame Name," that a switch to German has always written.
const LanguageText Captions[] = {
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
};

// The grid headings, columns 0 to 6 of row 0.
const char *const GermanHeadings[] = {"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"};
const char *const EnglishHeadings[] = {"No.", "Add.", "Titel", "First Name", "Last Name", "E-Mail", "Display Name"};

struct Placeholder
{
    Control control;
    QString text;
};

// The placeholders of the six settings edits. The English server example reads "e.g "
// without a point, as the window has always shown it.
std::array<Placeholder, 6> placeholders(bool english)
{
    if (english)
        return {{{Control::SenderName, QStringLiteral("Your name")},
                 {Control::SenderAdr, QStringLiteral("Your mail address")},
                 {Control::ReplyName, QStringLiteral("Your mail address")},
                 {Control::SMTPServer, QStringLiteral("e.g ") + ExampleSmtpHost},
                 {Control::edtAccount, QStringLiteral("e.g. ") + ExamplePersonName},
                 {Control::edtPassword, QStringLiteral("Your password")}}};
    return {{{Control::SenderName, QStringLiteral("Ihr Name")},
             {Control::SenderAdr, QStringLiteral("Ihre Mailadresse")},
             {Control::ReplyName, QStringLiteral("Ihre Mailadresse")},
             {Control::SMTPServer, QStringLiteral("z.B. ") + ExampleSmtpHost},
             {Control::edtAccount, QStringLiteral("z.B. ") + ExamplePersonName},
             {Control::edtPassword, QStringLiteral("Ihr Passwort")}}};
}

void writeTexts(WindowOps &ui, const ProgramState &st, bool english)
{
    for (const LanguageText &t : Captions) {
        const QString text = QString::fromUtf8(english ? t.english : t.german);
        // Replacing an item's text keeps the chosen item and raises no click, so neither
        // AnredeClick nor SetzeSSL runs.
        if (t.item < 0)
            ui.setText(t.control, text);
        else
            ui.setItemText(t.control, t.item, text);
    }
    // With a stored password the edits hold real settings; otherwise they hold the
    // placeholders of the language shown, which the switch replaces.
    if (!st.PasswordIsSet) {
        for (const Placeholder &p : placeholders(english))
            ui.setText(p.control, p.text);
    }
    const char *const *headings = english ? EnglishHeadings : GermanHeadings;
    for (int col = 0; col < 7; ++col)
        ui.setCell(col, 0, QString::fromUtf8(headings[col]));
}

} // namespace

void GoBritish(WindowOps &ui, ProgramState &st)
{
    st.LanguageIsEnglish = true;
    // The English salutations never use the title, so its option is hidden, not changed.
    ui.setVisible(Control::chkTitel, false);
    writeTexts(ui, st, true);
}

void GoGerman(WindowOps &ui, ProgramState &st)
{
    st.LanguageIsEnglish = false;
    ui.setVisible(Control::chkTitel, true);
    writeTexts(ui, st, false);
    st.MaleCode = QStringLiteral("Herr");
    st.FemaleCode = QStringLiteral("Frau");
    st.UndecidedCode = QStringLiteral("H/F");
}
