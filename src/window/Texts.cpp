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
};

} // namespace

const Texts &textsFor(Language language)
{
    return language == Language::English ? English : German;
}
