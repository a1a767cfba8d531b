#include "window/Texts.h"

#include "window/MainFormDesign.h"

namespace {

// The German captions equal the window's design, except the item "Hallo Vorame Name," that
// a switch to German has always written.
constexpr CaptionText GermanCaptions[] = {
    {Control::ImportBut, -1, "Adressen importieren"},
    {Control::SendBut, -1, "Mails versenden"},
    {Control::SelectBut, -1, "Anhang auswählen (optional)"},
    {Control::ConfigBut, -1, "Konfiguration"},
    {Control::SConfigBut, -1, "Konfiguration sichern"},
    {Control::AttachLab, -1, "Anhang:"},
    {Control::SubjectLab, -1, "Betreff:"},
    {Control::SendPrioLab, -1, "Sendepriorität:"},
    {Control::FirstLab, -1, "Erster Empfänger:"},
    {Control::LastLab, -1, "Letzter Empfänger:"},
    {Control::chkReturnReceipt, -1, "Empfangsbestätigung anfordern"},
    {Control::ActReceiverLab, -1, "Aktueller Empfänger:"},
    {Control::SendTextLab, -1, "Text der zu sendenden Mail:"},
    {Control::RecListLab, -1, "Empfängerliste:"},
    {Control::AnredeWahl, -1, "Anrede:"},
    {Control::AnredeWahl, 0, "Keine"},
    {Control::AnredeWahl, 1, "Sehr geehrte(r) H/F Name,"},
    {Control::AnredeWahl, 2, "Hallo Vorname,"},
    {Control::AnredeWahl, 3, "Hallo Vorame Name,"},
    {Control::chkTitel, -1, "Titel in Anrede verwenden"},
    {Control::AddressLab, -1, "Adresse:"},
    {Control::SSLTYP, -1, "Mailer :"},
    {Control::SSLTYP, 0, "Standard Mail Prog."},
    {Control::SSLTYP, 1, "Postello"},
    {Control::LabAnt, -1, "Antwort an:"},
    {Control::LabLog, -1, "Login - Typ:"},
    {Control::LabPas, -1, "Passwort:"},
    {Control::VorschauVonLab, -1, "Von:"},
    {Control::VorschauAnLab, -1, "An:"},
    {Control::VorschauBetreffLab, -1, "Betreff:"},
    {Control::VorschauAnhangLab, -1, "Anhang:"},
    {Control::VorschauZurueck, -1, "< Vorherige"},
    {Control::VorschauWeiter, -1, "Nächste >"},
};

constexpr CaptionText EnglishCaptions[] = {
    {Control::ImportBut, -1, "Import addresses"},
    {Control::SendBut, -1, "Send mails"},
    {Control::SelectBut, -1, "Select attachments (optional)"},
    {Control::ConfigBut, -1, "Configuration"},
    {Control::SConfigBut, -1, "Save configuration"},
    {Control::AttachLab, -1, "Attachment:"},
    {Control::SubjectLab, -1, "Subject:"},
    {Control::SendPrioLab, -1, "Sending priority:"},
    {Control::FirstLab, -1, "First receiver:"},
    {Control::LastLab, -1, "Last receiver:"},
    {Control::chkReturnReceipt, -1, "Request read acknowledgement"},
    {Control::ActReceiverLab, -1, "Actual receiver:"},
    {Control::SendTextLab, -1, "Text of the mail to send:"},
    {Control::RecListLab, -1, "Receiver list:"},
    {Control::AnredeWahl, -1, "Form of addressing:"},
    {Control::AnredeWahl, 0, "None"},
    {Control::AnredeWahl, 1, "Dear Mr./Mrs. name,"},
    {Control::AnredeWahl, 2, "Hello first name,"},
    {Control::AnredeWahl, 3, "Dear first name last name,"},
    {Control::chkTitel, -1, "Use titel in address"},
    {Control::AddressLab, -1, "Sender address:"},
    {Control::SSLTYP, -1, "Mailprogram :"},
    {Control::SSLTYP, 0, "Standard mail progam"},
    {Control::SSLTYP, 1, "Postello"},
    {Control::LabAnt, -1, "Reply to:"},
    {Control::LabLog, -1, "Login - Type:"},
    {Control::LabPas, -1, "Password:"},
    {Control::VorschauVonLab, -1, "From:"},
    {Control::VorschauAnLab, -1, "To:"},
    {Control::VorschauBetreffLab, -1, "Subject:"},
    {Control::VorschauAnhangLab, -1, "Attachment:"},
    {Control::VorschauZurueck, -1, "< Previous"},
    {Control::VorschauWeiter, -1, "Next >"},
};

const PlaceholderText GermanPlaceholders[] = {
    {Control::SenderName, "Ihr Name", nullptr},
    {Control::SenderAdr, "Ihre Mailadresse", nullptr},
    {Control::ReplyName, "Ihre Mailadresse", nullptr},
    {Control::SMTPServer, "z.B. ", &ExampleSmtpHost},
    {Control::edtAccount, "z.B. ", &ExamplePersonName},
    {Control::edtPassword, "Ihr Passwort", nullptr},
};

// The English server example reads "e.g " without a point, as the window has always shown it.
const PlaceholderText EnglishPlaceholders[] = {
    {Control::SenderName, "Your name", nullptr},
    {Control::SenderAdr, "Your mail address", nullptr},
    {Control::ReplyName, "Your mail address", nullptr},
    {Control::SMTPServer, "e.g ", &ExampleSmtpHost},
    {Control::edtAccount, "e.g. ", &ExamplePersonName},
    {Control::edtPassword, "Your password", nullptr},
};

const Texts German = {
    GermanCaptions,
    GermanPlaceholders,
    {"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"},
    "Herr",
    "Frau",
    "H/F",
    "Kein Betreff !",
    "Der letzte Empfänger (%1) liegt vor dem ersten (%2): nichts wurde versandt.",
    "'%1' ist keine gültige Pause in ganzen Sekunden; der Versand endete nach Zeile %2.",
    "Es ist keine Absender-Adresse eingetragen.",
    "Die Absender-Adresse \"%1\" ist keine gültige E-Mail-Adresse.",
    " Bitte unter \"Konfiguration\" bei \"Adresse\" Ihre E-Mail-Adresse eintragen und sichern. Nichts wurde versandt.",
    "Unbekanntes Feld „%1“ %2, Zeile %3, Spalte %4. Bekannte Felder: %5.",
    "Nicht geschlossenes Feld „%1“ %2, Zeile %3, Spalte %4: es fehlt „}}“.",
    {"im Betreff", "im Mailtext", "im Pfad des Anhangs"},
    "Nichts wurde versandt.",
    "Zeile %1, Anhang %2: %3",
    {"fehlt", "nicht lesbar", "mit Pfadzeichen aus einem Feld"},
    "Der persönliche Anhang von %1 Zeile(n) fehlt oder ist unbrauchbar; die Fehlerliste nennt sie. "
    "Nichts wurde versandt.",
    "Vorschau",
    "Vorschau – Zeile %1",
    "(keiner)",
    "%1 (%2)",
    "Das Versandprotokoll %1 kann nicht geschrieben werden (%2). Der Versand wurde angehalten, bevor eine "
    "weitere Mail hinausging.",
    "Versandprotokoll: %1",
    "Laut Versandprotokoll ging diese Mail aus dieser Adressdatei schon an %1 Empfänger dieses Bereichs "
    "(versandt %2).",
    "Bei %1 weiteren ist offen, ob die Mail hinausging (Zeilen %2); „Überspringen“ lässt auch sie aus.",
    "Diese Empfänger überspringen? „Erneut senden“ schickt allen im Bereich die Mail noch einmal.",
    "Überspringen",
    "Erneut senden",
    "Abbrechen",
    "dd.MM.yyyy HH:mm",
    "%1 bis %2",
    "Warte, neuer Versuch in %1",
    "%1 gesendet, %2 Fehler, %3 übersprungen",
};

const Texts English = {
    EnglishCaptions,
    EnglishPlaceholders,
    {"No.", "Add.", "Titel", "First Name", "Last Name", "E-Mail", "Display Name"},
    "Mr.",
    "Mrs.",
    "M/W",
    "No subject !",
    "The last receiver (%1) lies before the first (%2): nothing was sent.",
    "'%1' is not a valid whole number of seconds for the pause; the run stopped after row %2.",
    "No sender address is set.",
    "The sender address \"%1\" is not one valid mail address.",
    " Please enter your mail address as \"Sender address\" under \"Configuration\" and save it. Nothing was sent.",
    "Unknown field \"%1\" %2, line %3, column %4. Known fields: %5.",
    "Unclosed field \"%1\" %2, line %3, column %4: \"}}\" is missing.",
    {"in the subject", "in the mail text", "in the attachment path"},
    "Nothing was sent.",
    "Row %1, attachment %2: %3",
    {"missing", "not readable", "with a path character from a field"},
    "The personal attachment of %1 row(s) is missing or unusable; the error list names them. Nothing was sent.",
    "Preview",
    "Preview – row %1",
    "(none)",
    "%1 (%2)",
    "The send log %1 cannot be written (%2). The run stopped before another mail went out.",
    "Send log: %1",
    "According to the send log, this mail from this address list already went to %1 recipient(s) of this range "
    "(sent %2).",
    "For %1 more it is not known whether the mail went out (rows %2); \"Skip\" leaves them out too.",
    "Skip these recipients? \"Send again\" sends the mail to everyone in the range once more.",
    "Skip",
    "Send again",
    "Cancel",
    "yyyy-MM-dd HH:mm",
    "%1 to %2",
    "Waiting, next try in %1",
    "%1 sent, %2 failed, %3 skipped",
};

} // namespace

const Texts &textsFor(Language language)
{
    return language == Language::English ? English : German;
}
