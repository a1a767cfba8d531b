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
    {Control::edtAccount, "Ihr Login-Name", nullptr},
    {Control::edtPassword, "Ihr Passwort", nullptr},
};

// The English server example reads "e.g " without a point, as the window has always shown it.
const PlaceholderText EnglishPlaceholders[] = {
    {Control::SenderName, "Your name", nullptr},
    {Control::SenderAdr, "Your mail address", nullptr},
    {Control::ReplyName, "Your mail address", nullptr},
    {Control::SMTPServer, "e.g ", &ExampleSmtpHost},
    {Control::edtAccount, "Your login name", nullptr},
    {Control::edtPassword, "Your password", nullptr},
};

const Texts German = {
    .captions = GermanCaptions,
    .placeholders = GermanPlaceholders,
    .headings = {"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"},
    .maleCode = "Herr",
    .femaleCode = "Frau",
    .undecidedCode = "H/F",
    .noSubject = "Kein Betreff !",
    .rangeReversed = "Der letzte Empfänger (%1) liegt vor dem ersten (%2): nichts wurde versandt.",
    .pauseNotANumber = "'%1' ist keine gültige Pause in ganzen Sekunden; der Versand endete nach Zeile %2.",
    .noSender = "Es ist keine Absender-Adresse eingetragen.",
    .senderNotOneAddress = "Die Absender-Adresse \"%1\" ist keine gültige E-Mail-Adresse.",
    .fixSender = " Bitte unter \"Konfiguration\" bei \"Adresse\" Ihre E-Mail-Adresse eintragen und sichern. Nichts wurde versandt.",
    .fieldUnknown = "Unbekanntes Feld „%1“ %2, Zeile %3, Spalte %4. Bekannte Felder: %5.",
    .fieldUnclosed = "Nicht geschlossenes Feld „%1“ %2, Zeile %3, Spalte %4: es fehlt „}}“.",
    .fieldPlaces = {"im Betreff", "im Mailtext", "im Pfad des Anhangs"},
    .nothingSent = "Nichts wurde versandt.",
    .attachmentRow = "Zeile %1, Anhang %2: %3",
    .attachmentFaults = {"fehlt", "nicht lesbar", "mit Pfadzeichen aus einem Feld"},
    .attachmentsRefused = "Der persönliche Anhang von %1 Zeile(n) fehlt oder ist unbrauchbar; die Fehlerliste nennt sie. "
        "Nichts wurde versandt.",
    .previewMenuItem = "Vorschau",
    .previewCaption = "Vorschau – Zeile %1",
    .previewNoAttachment = "(keiner)",
    .previewAttachmentFault = "%1 (%2)",
    .sendLogFailed = "Das Versandprotokoll %1 kann nicht geschrieben werden (%2). Der Versand wurde angehalten, bevor eine "
        "weitere Mail hinausging.",
    .sendLogNote = "Versandprotokoll: %1",
    .resumeSent = "Laut Versandprotokoll ging diese Mail aus dieser Adressdatei schon an %1 Empfänger dieses Bereichs "
        "(versandt %2).",
    .resumeUnknown = "Bei %1 weiteren ist offen, ob die Mail hinausging (Zeilen %2); „Überspringen“ lässt auch sie aus.",
    .resumeAsk = "Diese Empfänger überspringen? „Erneut senden“ schickt allen im Bereich die Mail noch einmal.",
    .resumeSkip = "Überspringen",
    .resumeSendAgain = "Erneut senden",
    .resumeCancel = "Abbrechen",
    .timeFormat = "dd.MM.yyyy HH:mm",
    .timeSpan = "%1 bis %2",
    .retryWait = "Warte, neuer Versuch in %1",
    .fileFaults = {"der Datenträger ist voll", "keine Berechtigung zum Schreiben", "das Dateisystem ist schreibgeschützt"},
    .configSaved = "Die Konfiguration ist gespeichert (%1).",
    .signInCaption = "Anmeldung:",
    .signedInAs = "angemeldet als %1",
    .notSignedIn = "nicht angemeldet",
    .unreadablePassword = "Das gespeicherte Passwort konnte nicht gelesen werden: Die Einstellungen stammen von einem "
        "anderen Rechner oder Benutzer, oder sein Schlüssel fehlt. Bitte das Passwort nach „Konfiguration“ neu "
        "eingeben und mit „Konfiguration sichern“ speichern; bis dahin bleibt der alte Wert in der Einstellungsdatei.",
    .oauthRegistrationMissing = "Die Anmeldung mit OAuth 2.0 braucht die Client-ID Ihrer eigenen App-Registrierung beim "
        "Anbieter. Tragen Sie sie in %1 als OAuthClientId ein (OAuthProvider 0 = Microsoft 365, 1 = Google, 2 = eigener "
        "Anbieter mit OAuthAuthorizationUrl und OAuthTokenUrl) oder melden Sie sich mit postello-send --sign-in "
        "--provider microsoft|google --client-id ID an.",
    .browserSignInWait = "Bitte melden Sie sich im Browser an. Postello wartet auf die Anmeldung (höchstens 5 Minuten).",
    .signInAgain = "Die OAuth-2.0-Anmeldung ist nicht mehr gültig (%1). Bitte melden Sie sich neu an: "
        "\"Konfiguration\", dann \"Konfiguration sichern\", oder postello-send --sign-in.",
};

const Texts English = {
    .captions = EnglishCaptions,
    .placeholders = EnglishPlaceholders,
    .headings = {"No.", "Add.", "Titel", "First Name", "Last Name", "E-Mail", "Display Name"},
    .maleCode = "Mr.",
    .femaleCode = "Mrs.",
    .undecidedCode = "M/W",
    .noSubject = "No subject !",
    .rangeReversed = "The last receiver (%1) lies before the first (%2): nothing was sent.",
    .pauseNotANumber = "'%1' is not a valid whole number of seconds for the pause; the run stopped after row %2.",
    .noSender = "No sender address is set.",
    .senderNotOneAddress = "The sender address \"%1\" is not one valid mail address.",
    .fixSender = " Please enter your mail address as \"Sender address\" under \"Configuration\" and save it. Nothing was sent.",
    .fieldUnknown = "Unknown field \"%1\" %2, line %3, column %4. Known fields: %5.",
    .fieldUnclosed = "Unclosed field \"%1\" %2, line %3, column %4: \"}}\" is missing.",
    .fieldPlaces = {"in the subject", "in the mail text", "in the attachment path"},
    .nothingSent = "Nothing was sent.",
    .attachmentRow = "Row %1, attachment %2: %3",
    .attachmentFaults = {"missing", "not readable", "with a path character from a field"},
    .attachmentsRefused = "The personal attachment of %1 row(s) is missing or unusable; the error list names them. Nothing was sent.",
    .previewMenuItem = "Preview",
    .previewCaption = "Preview – row %1",
    .previewNoAttachment = "(none)",
    .previewAttachmentFault = "%1 (%2)",
    .sendLogFailed = "The send log %1 cannot be written (%2). The run stopped before another mail went out.",
    .sendLogNote = "Send log: %1",
    .resumeSent = "According to the send log, this mail from this address list already went to %1 recipient(s) of this range "
        "(sent %2).",
    .resumeUnknown = "For %1 more it is not known whether the mail went out (rows %2); \"Skip\" leaves them out too.",
    .resumeAsk = "Skip these recipients? \"Send again\" sends the mail to everyone in the range once more.",
    .resumeSkip = "Skip",
    .resumeSendAgain = "Send again",
    .resumeCancel = "Cancel",
    .timeFormat = "yyyy-MM-dd HH:mm",
    .timeSpan = "%1 to %2",
    .retryWait = "Waiting, next try in %1",
    .fileFaults = {"the disk is full", "no permission to write", "the file system is read-only"},
    .configSaved = "The configuration is saved (%1).",
    .signInCaption = "Sign-in:",
    .signedInAs = "signed in as %1",
    .notSignedIn = "not signed in",
    .unreadablePassword = "The stored password could not be read: the settings come from another computer or user, "
        "or its key is lost. Please type the password again after \"Configuration\" and keep it with \"Save "
        "configuration\"; until then the old value stays in the settings file.",
    .oauthRegistrationMissing = "The sign-in with OAuth 2.0 needs the client ID of your own app registration with the "
        "provider. Enter it in %1 as OAuthClientId (OAuthProvider 0 = Microsoft 365, 1 = Google, 2 = your own provider "
        "with OAuthAuthorizationUrl and OAuthTokenUrl), or sign in with postello-send --sign-in --provider "
        "microsoft|google --client-id ID.",
    .browserSignInWait = "Please sign in in your browser. Postello waits for the sign-in (5 minutes at most).",
    .signInAgain = "The OAuth 2.0 sign-in is no longer valid (%1). Please sign in again: choose \"Configuration\", "
        "then \"Save configuration\", or run postello-send --sign-in.",
};

} // namespace

const Texts &textsFor(Language language)
{
    return language == Language::English ? English : German;
}

QString Texts::caption(Control control, int item) const
{
    for (const CaptionText &t : captions) {
        if (t.control == control && t.item == item)
            return QString::fromUtf8(t.text);
    }
    return {};
}
