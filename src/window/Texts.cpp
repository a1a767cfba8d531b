#include "window/Texts.h"

#include "window/MainFormDesign.h"

#include <QLocale>

namespace {

// The German captions equal the window's design, except the item "Hallo Vorame Name," that
// a switch to German writes.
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
    {Control::AnredeWahl, 4, "Liebe(r) Vorname,"},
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
    {Control::MailingOpenBut, -1, "Versand öffnen …"},
    {Control::MailingSaveBut, -1, "Versand speichern …"},
    {Control::chkKeepGoing, -1, "Bei abgelehnten Empfängern weiter senden"},
    {Control::AnhaengeBut, -1, "Anhänge, Kopien ..."},
    {Control::FormatBut, -1, "Formatieren ..."},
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
    {Control::AnredeWahl, 4, "Dear first name,"},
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
    {Control::MailingOpenBut, -1, "Open mailing …"},
    {Control::MailingSaveBut, -1, "Save mailing …"},
    {Control::chkKeepGoing, -1, "Go on past refused recipients"},
    {Control::AnhaengeBut, -1, "Attachments, copies ..."},
    {Control::FormatBut, -1, "Format text ..."},
};

const PlaceholderText GermanPlaceholders[] = {
    {Control::SenderName, "Ihr Name", nullptr},
    {Control::SenderAdr, "Ihre Mailadresse", nullptr},
    {Control::ReplyName, "Ihre Mailadresse", nullptr},
    {Control::SMTPServer, "z.B. ", &ExampleSmtpHost},
    {Control::edtAccount, "Ihr Login-Name", nullptr},
    {Control::edtPassword, "Ihr Passwort", nullptr},
};

// The English server example reads "e.g " without a point, as the window shows it.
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
    .fixSender = " Bitte unter \"Konfiguration\" bei \"Adresse\" Ihre E-Mail-Adresse eintragen und sichern. Nichts "
                 "wurde versandt.",
    .fieldUnknown = "Unbekanntes Feld „%1“ %2, Zeile %3, Spalte %4. Bekannte Felder: %5.",
    .fieldUnclosed = "Nicht geschlossenes Feld „%1“ %2, Zeile %3, Spalte %4: es fehlt „}}“.",
    .fieldUnknownKeyword = "Unbekanntes Schlüsselwort „%1“ %2, Zeile %3, Spalte %4. Bekannt sind {{#wenn …}}, "
                           "{{#sonst wenn …}}, {{#sonst}} und {{/wenn}} (englisch {{#if …}}, {{#else if …}}, "
                           "{{#else}}, {{/if}}); nach „wenn“ steht Herr, Frau, unbestimmt, ein Feld, „nicht …“ oder "
                           "„Feld = Wert“.",
    .conditionOpen = "Die Bedingung „%1“ %2, Zeile %3, Spalte %4, wird nicht geschlossen: es fehlt „{{/wenn}}“.",
    .conditionStray = "„%1“ %2, Zeile %3, Spalte %4, gehört zu keiner offenen Bedingung „{{#wenn …}}“.",
    .conditionTooDeep = "Die Bedingung „%1“ %2, Zeile %3, Spalte %4, steht tiefer als %5 Bedingungen ineinander.",
    .fieldUnknownFormat = "Unbekanntes Format in „%1“ %2, Zeile %3, Spalte %4. Bekannt sind Datum, Datum lang, Tag, "
                          "Monat, Jahr, Zahl, Zahl 0 bis Zahl 6 und Betrag.",
    .fieldNotDateOrNumber = "Das Feld „%1“ %2, Zeile %3, Spalte %4, verlangt ein Datum oder eine Zahl, aber Empfänger "
                            "%5 hat dort „%6“.",
    .fieldPlaces = {"im Betreff", "im Mailtext", "im Pfad des Anhangs", "in den Kopie-Adressen"},
    .nothingSent = "Nichts wurde versandt.",
    .attachmentRow = "Zeile %1, Anhang %2: %3",
    .attachmentFaults = {"fehlt", "nicht lesbar", "mit Pfadzeichen aus einem Feld"},
    .attachmentsRefused =
        "Der persönliche Anhang von %1 Zeile(n) fehlt oder ist unbrauchbar; die Fehlerliste nennt sie. "
        "Nichts wurde versandt.",
    .previewMenuItem = "Vorschau",
    .previewCaption = "Vorschau – Zeile %1",
    .previewNoAttachment = "(keiner)",
    .previewAttachmentFault = "%1 (%2)",
    .sendLogFailed =
        "Das Versandprotokoll %1 kann nicht geschrieben werden (%2). Der Versand wurde angehalten, bevor eine "
        "weitere Mail hinausging.",
    .sendLogNote = "Versandprotokoll: %1",
    .runLocked = "Ein anderer Versand benutzt gerade das Versandprotokoll %1: die Sperre %2 hält %3. Es wurde "
                 "nichts versandt; starten Sie diesen Versand, wenn der andere beendet ist.",
    .lockHolderUnknown = "ein anderes Programm",
    .runLockFailed = "Die Sperre %1 neben dem Versandprotokoll %2 kann nicht angelegt werden. Es wurde nichts "
                     "versandt.",
    .sortWaits = "Während des Versands wird die Liste nicht sortiert: der Versand sendet an die Empfänger, wie sie "
                 "beim Klick auf „Mails versenden“ standen. Sortieren Sie, wenn der Versand beendet ist.",
    .importWaits = "Während des Versands wird keine Liste importiert: der Versand sendet an die Empfänger, wie sie "
                   "beim Klick auf „Mails versenden“ standen. Importieren Sie, wenn der Versand beendet ist.",
    .suppressWaits = "Während des Versands bleibt die Sperrliste, wie sie beim Start war: tragen Sie die Adresse "
                     "ein, wenn der Versand beendet ist.",
    .resumeSent = "Laut Versandprotokoll ging dieser Versand aus dieser Adressdatei schon an %1 Empfänger dieses "
                  "Bereichs (Zeilen %3, versandt %2).",
    .resumeMailingChanged = "Der Versand wurde seitdem geändert (Betreff, Text oder Anhänge): diese Empfänger haben "
                            "eine frühere Fassung bekommen.",
    .resumeUnknown =
        "Bei %1 weiteren ist offen, ob die Mail hinausging (Zeilen %2); „Überspringen“ lässt auch sie aus.",
    .resumeAsk = "Diese Empfänger überspringen? „Erneut senden“ schickt allen im Bereich die Mail noch einmal.",
    .resumeSkip = "Überspringen",
    .resumeSendAgain = "Erneut senden",
    .resumeCancel = "Abbrechen",
    .timeFormat = "dd.MM.yyyy HH:mm",
    .timeSpan = "%1 bis %2",
    .retryWait = "Warte, neuer Versuch in %1",
    .fileFaults = {"der Datenträger ist voll", "keine Berechtigung zum Schreiben",
                   "das Dateisystem ist schreibgeschützt"},
    .configSaved = "Die Konfiguration ist gespeichert (%1).",
    .runCounts = "%1 gesendet, %2 Fehler, %3 übersprungen",
    .failedMailReason = "  Grund: %1",
    .runFailedBox =
        "Die Mail an Zeile %1 ging nicht hinaus:\n%2\n\nDie Mails davor sind versandt, die danach nicht. "
        "Bitte den Grund beheben und dann ab Zeile %1 weiter senden: „Erster Empfänger“ auf %1 setzen und „Mails "
        "versenden“ klicken.",
    .runUnknownBox =
        "Nach der Mail an Zeile %1 kam keine Antwort; sie ist vielleicht angekommen:\n%2\n\nDie Mails "
        "davor sind versandt. Bitte beim Empfänger nachfragen und dann ab Zeile %3 weiter senden (ab Zeile %1, wenn "
        "die Mail nicht ankam): „Erster Empfänger“ setzen und „Mails versenden“ klicken.",
    .signInCaption = "Anmeldung:",
    .signedInAs = "angemeldet als %1",
    .notSignedIn = "nicht angemeldet",
    .unreadablePassword =
        "Das gespeicherte Passwort konnte nicht gelesen werden: Die Einstellungen stammen von einem "
        "anderen Rechner oder Benutzer, oder sein Schlüssel fehlt. Bitte das Passwort nach „Konfiguration“ neu "
        "eingeben und mit „Konfiguration sichern“ speichern; bis dahin bleibt der alte Wert in der Einstellungsdatei.",
    .oauthRegistrationMissing =
        "Die Anmeldung mit OAuth 2.0 braucht die Client-ID Ihrer eigenen App-Registrierung beim Anbieter. Tragen "
        "Sie sie in %1 als OAuthClientId ein (OAuthProvider 0 = Microsoft 365, 1 = Google, 2 = eigener Anbieter mit "
        "OAuthAuthorizationUrl und OAuthTokenUrl) oder melden Sie sich mit postello-send --sign-in --provider "
        "microsoft|google --client-id ID an.",
    .browserSignInWait =
        "Bitte melden Sie sich im Browser an. Postello wartet auf die Anmeldung (höchstens 5 Minuten).",
    .signInAgain = "%1 Bitte melden Sie sich neu an: „Konfiguration“, dann den Knopf neben „Anmeldung:“ und dort "
                   "„Anmelden“; oder postello-send --sign-in.",
    .command =
        {
            .tryHelp = "„postello-send --help“ nennt die Optionen.",
            .errorPrefix = "Fehler: ",
            .errorListHeading = "Adressen ohne Vornamen oder mit Sendefehler:",
            .cannotRead = "%1 „%2“ kann nicht gelesen werden.",
            .notAFile = "%1 „%2“ ist keine gewöhnliche Datei (sondern ein Ordner, eine benannte Pipe oder ein Gerät) "
                        "und wird nicht gelesen.",
            .fileKinds = {"Die Adressdatei", "Die Mailtext-Datei", "Der Anhang", "Die Einstellungsdatei"},
            .cannotWriteFolder = "In den Ordner „%1“ kann nicht geschrieben werden.",
            .imported = "%1 Empfänger importiert, %2 abgelehnt.",
            .noRecipient = "In „%1“ steht kein Empfänger, an den gesendet werden könnte.",
            .beyondLast = "%1 %2 liegt hinter dem letzten importierten Empfänger (Zeile %3).",
            .lastBeforeFirst = "--last %1 liegt vor --first %2.",
            .stoppedBeforeFirst = "Vor der ersten Mail angehalten; nichts wurde versandt.",
            .allAddressesValid = "Alle %1 Zeilen des Bereichs haben eine gültige Adresse.",
            .addressesWouldFail = "%1 von %2 Zeilen des Bereichs würden an ihrer Adresse scheitern.",
            .mailOk = "%1/%2 %3 versandt",
            .mailFailed = "%1/%2 %3 fehlgeschlagen",
            .mailUnknown = "%1/%2 %3 unbekannt",
            .mailSkipped = "%1/%2 %3 ausgelassen",
            .refusedForNow = "%1/%2 %3 vorerst abgelehnt (%4); Versuch %5 in %6 s",
            .stopping = "Halte an: die laufende Mail wird abgebrochen (das Signal ein zweites Mal beendet das Programm "
                        "sofort).",
            .sendLocked = "Der Sendeknopf ist gesperrt; nichts wurde versandt.",
            .sentVerb = "versandt",
            .writtenVerb = "geschrieben",
            .skippedPart = ", %1 als schon versandt ausgelassen",
            .resumeHint =
                "Derselbe Befehl mit --resume lässt die Zeilen aus, die das Versandprotokoll als versandt zeigt.",
            .endedWithError = "%1 von %2 Mails %3%4. Weiter mit --first %5.",
            .runMailFailed = "Die Mail an Zeile %1 ist fehlgeschlagen; %2 von %3 Mails %4%5. Weiter mit --first %1.",
            .runMailUnknown =
                "Nach der Mail an Zeile %1 kam keine Antwort: sie ist vielleicht angekommen, und das "
                "Versandprotokoll nennt sie unbekannt; %2 von %3 Mails %4%5. Derselbe Befehl mit --resume macht danach "
                "weiter.",
            .runStopped = "Nach Zeile %1 angehalten; %2 von %3 Mails %4%5. Weiter mit --first %6.",
            .allWritten = "%1 von %2 Mails nach %3 geschrieben.",
            .allSent = "%1 von %2 Mails versandt%3.",
            .sentBefore =
                "Das Versandprotokoll %1 zeigt Zeilen dieses Bereichs, an die diese Mail aus dieser Adressdatei "
                "schon ging; nichts wurde versandt. --resume lässt sie aus, --resend sendet ihnen noch einmal.",
            .previewBeyond = "--preview %1 liegt hinter dem letzten importierten Empfänger (Zeile %2).",
            .previewDone = "Die Mail von Zeile %1 steht auf der Standardausgabe; nichts wurde versandt.",
            .signInNeedsClientId = "Die Anmeldung braucht die Client-ID Ihrer App-Registrierung (--client-id).",
            .openBrowser = "Zum Anmelden diese Adresse in einem Browser auf diesem Rechner öffnen:",
            .enterCode = "Zum Anmelden %1 in einem Browser auf einem beliebigen Gerät öffnen und den Code %2 eingeben",
            .signedIn = "Angemeldet als %1; die Anmeldung ist in %2 gespeichert.",
        },
    .options =
        {
            .unexpectedArgument = "Unerwartetes Argument „%1“; jeder Wert folgt seiner Option.",
            .signInAlone = "--sign-in sendet nichts; --%1 passt nicht dazu.",
            .providerValues = "--provider nimmt microsoft, google oder custom.",
            .signInOnly = "--%1 gehört nur zu --sign-in.",
            .required = "--%1 fehlt.",
            .needFiles = "--addresses und --text brauchen einen Dateinamen.",
            .emptySubject = "--subject darf nicht leer sein.",
            .attachNeedsFile = "--attach braucht einen Dateinamen.",
            .wantsValue = "--%1 verlangt %2, nicht „%3“.",
            .expected = {"eine ganze Zahl von 0 bis 4", "eine ganze Zahl von 0 bis 4", "eine Zeilennummer ab 1",
                         "eine ganze Zahl von Sekunden, 0 oder mehr"},
            .resumeOrResend = "--resume und --resend schließen einander aus.",
            .mailerValues = "--mailer verlangt smtp oder system, nicht „%1“.",
            .configNeedsFile = "--config braucht einen Dateinamen.",
            .dryRunNeedsFolder = "--dry-run braucht einen Ordner.",
            .dryRunNotSystem =
                "--dry-run schreibt, was der eigene SMTP-Client des Programms senden würde; es geht nicht "
                "zusammen mit --mailer system.",
            .checkNotDryRun = "--check sendet und schreibt nichts; es geht nicht zusammen mit --dry-run.",
            .checkNotPreview = "--check und --preview senden beide auf ihre Weise nichts; bitte nur eines angeben.",
            .previewNotDryRun = "--preview gibt eine Mail aus und schreibt keine Dateien; es geht nicht zusammen mit "
                                "--dry-run.",
        },
    .errors =
        {
            .fileCannotOpen = "Die Datei %1 kann nicht geöffnet werden: %2",
            .fileCannotRead = "Die Datei %1 kann nicht gelesen werden: %2",
            .fileMissing = "Die Datei %1 gibt es nicht.",
            .fileNotRegular = "%1 ist keine gewöhnliche Datei (sondern ein Ordner, eine benannte Pipe oder ein Gerät) "
                              "und wird nicht gelesen.",
            // The configuration file's message is the same in both languages.
            .iniCannotWrite = "In %1 kann nicht geschrieben werden",
            .mailFileCannotWrite = "%1 kann nicht geschrieben werden: %2",
            .systemReason = "%1",
            .sendLogFolder = "der Ordner %1 kann nicht angelegt werden%2",
            .sendLogNotOpen = "das Protokoll ist nicht geöffnet",
            .passwordNotProtected = "Das Passwort kann nicht geschützt werden: %1",
            .passwordKeyInvalid = "Das Passwort kann nicht geschützt werden: %1 ist kein gültiger Schlüssel",
            .passwordNoRandom = "Das Passwort kann nicht geschützt werden: kein Zufall vom System",
            .passwordNoKeyFolder =
                "Das Passwort kann nicht geschützt werden: kein Konfigurationsordner für den Schlüssel",
            .passwordSystemError = "Das Passwort kann nicht geschützt werden: CryptProtectData (Fehler %1)",
            .progressRange = "Der Bereich der Fortschrittsanzeige ist ungültig (Minimum %1, Maximum %2).",
            .addressHasControl =
                "Die Adresse \"%1\" wird abgelehnt: sie enthält ein Steuerzeichen oder einen Zeilenumbruch.",
            .addressHasAngle = "Die Adresse \"%1\" wird abgelehnt: sie enthält eine spitze Klammer.",
            .rowNoAddress = "Zeile %1 hat keine E-Mail-Adresse; an sie kann nichts gesendet werden.",
            .rowSeveralAddresses =
                "Das E-Mail-Feld von Zeile %1 enthält mehrere Adressen (\"%2\"); eine Zeile ist ein Empfänger.",
            .rowInvalidAddress = "Das E-Mail-Feld von Zeile %1 enthält keine gültige Mailadresse (\"%2\").",
            .fieldPathSeparator =
                "Ein Feldwert von Zeile %1 brächte ein Pfadtrennzeichen in den Pfad des Anhangs \"%2\"",
            .attachmentCannotOpen = "Der Anhang \"%1\" kann nicht geöffnet werden: %2",
            .attachmentCannotRead = "Der Anhang \"%1\" kann nicht gelesen werden: %2",
            .attachmentTooLarge = "Der Anhang \"%1\" ist zu groß.",
            .mailNotWritten = "Die Mail konnte nicht geschrieben werden.",
            .connectionClosed = "Die Verbindung zu %1 wurde geschlossen.",
            .connectionFailed = "Die Verbindung zu %1 ist fehlgeschlagen: %2",
            .serverClosed = "Der Server %1 hat die Verbindung geschlossen.",
            .connectTimeout = "Keine Verbindung zu %1 innerhalb der Frist.",
            .replyTimeout = "Der Server %1 hat nicht innerhalb der Frist geantwortet.",
            .stoppedByUser = "Vom Benutzer angehalten; die Verbindung zu %1 wurde sofort getrennt.",
            .dataNotTaken = "Der Server %1 hat keine Daten mehr angenommen.",
            .lineTooLong = "Der Server %1 hat eine viel zu lange Zeile gesendet.",
            .tlsFailed = "Die TLS-Verbindung zu %1 ist fehlgeschlagen: %2",
            .handshakeTimeout = "Der TLS-Aufbau mit %1 wurde nicht rechtzeitig fertig.",
            .dataAfterStartTls = "Der Server %1 hat nach seiner Zusage zu STARTTLS noch Daten gesendet.",
            .noTlsLibrary = "Es ist keine TLS-Bibliothek verfügbar.",
            .tlsNeedsHandler = "Eine TLS-Art braucht einen TLS-Handler.",
            .noConnection = "Es gibt keine Verbindung, über die die Mail gehen könnte.",
            .noSmtpReply = "Der Server hat etwas gesendet, das keine SMTP-Antwort ist: %1",
            .replyTooLong =
                "Die Antwort des Servers geht über %1 Zeilen oder %2 Bytes hinaus; so antwortet kein Server.",
            .replyCodesMixed = "Der Server hat in einer Antwort die Codes %1 und %2 gemischt.",
            .sessionRefused = "Der Server %1 hat die Sitzung abgelehnt",
            .greetingRefused = "Der Server hat die Begrüßung abgelehnt",
            .startTlsRefused = "Der Server hat STARTTLS abgelehnt",
            .noStartTls = "Der Server %1 bietet kein STARTTLS an.",
            .unencryptedLogin =
                "Der Server %1 bietet keine Verschlüsselung (STARTTLS) an; das Passwort wird nicht über "
                "eine unverschlüsselte Verbindung gesendet.",
            .loginRefused = "Der Server hat die Anmeldung mit %1 abgelehnt%2",
            .noLoginOffered = "Der Server %1 bietet keine Anmeldung an.",
            .noKnownLogin =
                "Der Server %1 bietet keines der Anmeldeverfahren an, die dieses Programm kennt (er bietet: %2).",
            .loginNotReady =
                "Keines der Anmeldeverfahren, die der Server %1 anbietet, kann beginnen (%2); sie brauchen einen "
                "Benutzernamen.",
            .challengeNotBase64 = "Der Server hat eine Anfrage gesendet, die kein Base64 ist.",
            .loginAskedMore = "Der Server hat bei LOGIN nach mehr als Benutzername und Passwort gefragt.",
            .skeyChallenge = "Der Server hat eine SKEY-Anfrage gesendet, die nicht \"<Folge> <Saat>\" ist.",
            .otpChallenge = "Der Server hat eine OTP-Anfrage gesendet, die dieses Programm nicht beantworten kann.",
            .noRecipient = "Die Mail hat keinen Empfänger; nichts wurde versandt.",
            .senderRefused = "Der Server hat den Absender <%1> abgelehnt",
            .recipientRefused = "Der Server hat den Empfänger <%1> abgelehnt",
            .dataRefused = "Der Server hat den Inhalt der Mail abgelehnt",
            .messageRefused = "Der Server hat die Mail abgelehnt",
            .imapRefused = "Der IMAP-Server %1 hat den Befehl %2 abgelehnt",
            .imapUnreadable = "Der IMAP-Server %1 hat etwas gesendet, das keine IMAP-Antwort ist: %2",
            .imapTooLarge = "Die Antworten des IMAP-Servers %1 auf einen Befehl gehen über %2 Einträge oder %3 Bytes "
                            "hinaus; so viel sendet kein Server.",
            .imapLiteralTooLarge = "Der IMAP-Server %1 kündigt %2 Bytes an, erlaubt sind noch %3.",
            .imapServerEnded = "Der IMAP-Server %1 hat die Sitzung beendet",
            .imapNoFolder = "Der IMAP-Server %1 hat keinen Ordner \"%2\"",
            .endpointNotHttps =
                "Die OAuth-Adresse \"%1\" ist keine https-Adresse; Tokens gehen nur über verschlüsselte "
                "Verbindungen.",
            .providerTimeout = "%1 hat nicht rechtzeitig geantwortet.",
            .providerUnreachable = "Die OAuth-Adresse %1 ist nicht erreichbar: %2",
            .providerNoJson = "Die OAuth-Adresse %1 hat etwas anderes als JSON geantwortet.",
            .signInNoLongerAccepted = "%1 nimmt die gespeicherte Anmeldung nicht mehr an: %2",
            .tokenRequestRefused = "%1 hat die Token-Anfrage abgelehnt: %2",
            .noAccessToken = "%1 hat ohne Zugriffstoken geantwortet.",
            .tokenTypeNotBearer = "%1 hat ein Token der Art „%2“ ausgegeben; dieses Programm meldet sich nur mit "
                                  "Bearer-Tokens an.",
            .redirectRefused = "Die OAuth-Adresse %1 hat die Anfrage nach %2 umgeleitet; Anfragen mit Tokens folgen "
                               "keiner Umleitung an eine andere Adresse.",
            .noStoredSignIn = "Es ist keine Anmeldung gespeichert.",
            .noDeviceEndpoint = "Die Einstellungen des Anbieters nennen keine Adresse für die Geräte-Anmeldung.",
            .deviceSignInRefused = "%1 hat die Geräte-Anmeldung abgelehnt: %2",
            .deviceAnswerIncomplete = "%1 hat die Geräte-Anmeldung ohne Code oder Adresse beantwortet.",
            .signInCancelled = "Die Anmeldung wurde abgebrochen.",
            .codeExpired = "Der Code ist abgelaufen, bevor die Anmeldung bestätigt wurde.",
            .signInRefused = "Die Anmeldung wurde abgelehnt.",
            .signInRefusedReason = "Die Anmeldung wurde abgelehnt: %1",
            .signInRefusedBy = "%1 hat die Anmeldung abgelehnt: %2",
            .signInNotInTime = "Die Anmeldung wurde nicht rechtzeitig abgeschlossen.",
            .signInNeedsSettings =
                "Die Anmeldung braucht die Client-ID Ihrer App-Registrierung und die Adressen des Anbieters "
                "für Autorisierung und Token.",
            .noRedirectPort = "Auf 127.0.0.1 ließ sich kein Port für die Rückleitung der Anmeldung öffnen.",
            .noCodeInAnswer =
                "%1 hat die Anmeldung abgelehnt: die Antwort auf die Anmeldung trug keinen Autorisierungscode.",
            .answerOfOtherSignIn =
                "%1 hat die Anmeldung abgelehnt: die Antwort auf die Anmeldung gehört zu einer anderen "
                "Anmeldung (ihr state weicht ab).",
            .noRefreshToken = "Der Anbieter hat kein Refresh-Token gegeben; für eine dauerhafte Anmeldung brauchen die "
                              "Bereiche (scopes) Offline-Zugriff (offline_access).",
            .noBrowserSignIn =
                "Dieses Programm kann für die Anmeldung keinen Browser öffnen; bitte postello-send --sign-in "
                "aufrufen.",
            .oauthWithoutSignIn = "OAuth 2.0 ist als Login-Typ gewählt, aber dieses Programm hat keine Anmeldung.",
            // Refusals of the sender, the account or the connection
            .accountLoginRefused =
                "Der Server hat die Anmeldung abgelehnt: Benutzername oder Passwort stimmen nicht, oder der Anbieter "
                "nimmt für dieses Konto kein Passwort an. Bitte Benutzername und Passwort in den Einstellungen prüfen; "
                "Microsoft 365 und Google verlangen eine Anmeldung mit OAuth 2.0 (Login-Typ in den Einstellungen) "
                "oder ein App-Passwort. Antwort des Servers",
            .accountPasswordLoginOff =
                "Der Anbieter nimmt für dieses Postfach keine Anmeldung mit Passwort an (die Basisauthentifizierung "
                "oder der SMTP-Versand ist ausgeschaltet). Bitte in den Einstellungen OAuth 2.0 als Login-Typ wählen "
                "und sich anmelden, oder den Administrator bitten, den SMTP-Versand (SMTP AUTH) für das Postfach "
                "einzuschalten. Antwort des Servers",
            .accountNotAuthenticated =
                "Der Anbieter hat die Mail abgelehnt, weil sie nicht als Mail der Absender-Domain beglaubigt ist "
                "(SPF, DKIM, DMARC). Bitte über den Server der Absender-Domain senden oder den Administrator der "
                "Domain bitten, SPF und DKIM für diesen Server einzurichten. Antwort des Servers",
            .accountSendAsDenied =
                "Dieses Konto darf nicht mit der Absenderadresse der Einstellungen senden. Bitte die Adresse des "
                "Kontos als Absender eintragen oder den Administrator bitten, das Recht „Senden als“ zu erteilen. "
                "Antwort des Servers",
            .accountBlocked =
                "Der Anbieter hat den Versand von diesem Konto gesperrt, meist nach Mails, die er für Spam hielt. "
                "Nur der Administrator oder der Anbieter kann die Sperre aufheben. Antwort des Servers",
            .accountTenantLimit =
                "Der Anbieter hat den Versand für dieses Konto oder die Organisation begrenzt (zu viele Mails oder "
                "Empfänger). Bitte warten, bis die Grenze wieder frei ist (oft bis morgen), und dann ab dieser Zeile "
                "weiter senden. Antwort des Servers",
            .accountRateLimit =
                "Der Server nimmt von diesem Konto gerade keine Mails an (zu viele in kurzer Zeit) und hat die "
                "Verbindung beendet. Bitte eine Weile warten, weniger Mails pro Minute senden und dann ab dieser "
                "Zeile weiter senden. Antwort des Servers",
            .accountDailyLimit =
                "Dieses Konto hat die Zahl der Mails erreicht, die der Anbieter an einem Tag erlaubt. Bitte bis "
                "morgen warten und dann ab dieser Zeile weiter senden. Antwort des Servers",
            .sheetDamaged = "Die Tabelle %1 ist beschädigt oder keine Excel- oder LibreOffice-Tabelle (%2).",
            .sheetProtected =
                "Die Tabelle %1 ist mit einem Passwort geschützt oder eine alte Excel-Datei (.xls). Bitte "
                "ohne Passwort als .xlsx oder .ods speichern und noch einmal importieren.",
            .sheetTooLarge = "Die Tabelle %1 wird nicht importiert: Sie würde entpackt mehr als %2 MB belegen.",
            .sheetNotFound = "Die Tabelle %1 hat kein Blatt namens „%2“. Ihre Blätter: %3",
            .sheetFormulaWithoutValue =
                "Die Tabelle %1, Zeile %2: Die Zelle %3 enthält eine Formel ohne gespeichertes Ergebnis. Bitte die "
                "Datei in einem Tabellenprogramm öffnen, speichern und noch einmal importieren.",
            .suppressionTooLarge = "Die Sperrliste %1 ist größer als %2 MB; das ist keine Liste von Adressen. Sie "
                                   "wird nicht gelesen.",
            .suppressionTooManyLines = "Die Sperrliste %1 hat mehr als %2 Zeilen. Sie wird nicht gelesen.",
            .suppressionLineTooLong = "Die Sperrliste %1 wird nicht gelesen: Zeile %2 ist länger als %3 Bytes, viel "
                                      "länger als eine Adresse.",
            .vcardTooLarge = "Die Datei %1 ist größer als %2 MB; eine Kontaktliste ist viel kleiner. Sie wird nicht "
                             "gelesen.",
            .vcardNoCard = "Die Datei %1 enthält keine Visitenkarte (BEGIN:VCARD).",
            .vcardNoEnd = "In der Datei %1 endet die Visitenkarte aus Zeile %2 nicht (END:VCARD fehlt).",
            .vcardBeginInCard = "In der Datei %1 beginnt in Zeile %2 eine Visitenkarte, bevor die vorige endet "
                                "(END:VCARD fehlt).",
            .vcardNoColon = "In der Datei %1 ist Zeile %2 keine vCard-Eigenschaft (der Doppelpunkt fehlt).",
            .vcardEndWithoutBegin = "In der Datei %1 endet in Zeile %2 eine Visitenkarte, die nicht begonnen hat "
                                    "(BEGIN:VCARD fehlt).",
            .sheetNoWorkbook =
                "Die Tabelle %1 ist beschädigt oder keine Excel- oder LibreOffice-Tabelle: Sie enthält keine "
                "Arbeitsmappe.",
            .sheetNoSheets = "Die Tabelle %1 ist beschädigt: Sie enthält kein Blatt.",
            .sheetPartMissing = "Die Tabelle %1 ist beschädigt: Ihr Teil %2 fehlt.",
            .sheetSheetPartMissing = "Die Tabelle %1 ist beschädigt: Der Inhalt des Blatts „%2“ fehlt.",
            .sheetUnreadable = "Die Tabelle %1 ist beschädigt: Ein Teil von ihr kann nicht gelesen werden.",
            .sheetCellNoText =
                "Die Tabelle %1 ist beschädigt: Die Zelle %2 verweist auf den Text %3, den die Datei nicht "
                "enthält.",
            .sheetXmlError = "Die Tabelle %1 ist beschädigt (%2, Zeile %3).",
            .sheetTooManyCells = "Die Tabelle %1 wird nicht importiert: Das Blatt „%2“ hätte ab der Zelle %3 mehr als "
                                 "%4 Zellen mit Text (wiederholte Zeilen und Zellen so oft gezählt, wie sie stehen).",
            .sheetTooMuchText = "Die Tabelle %1 wird nicht importiert: Das Blatt „%2“ hätte ab der Zelle %3 mehr als "
                                "%4 Zeichen Text (wiederholte Zeilen und Zellen so oft gezählt, wie sie stehen).",
            .sheetCellTooLong = "Die Tabelle %1 wird nicht importiert: Im Blatt „%2“ ist die Zelle %3 länger als %4 "
                                "Zeichen.",
            .sheetSharedTextTooLong = "Die Tabelle %1 wird nicht importiert: Ihr gemeinsamer Text Nr. %2 ist zu lang "
                                      "(mehr als %3 Zeichen).",
            .formattedTooLarge = "Der formatierte Text %1 ist größer als %2 MB; so groß ist kein Mailtext. Er wird "
                                 "nicht gelesen.",
            .formattedNotAFile = "Der formatierte Text %1 ist keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine "
                                 "Pipe) und wird nicht gelesen.",
            .formattedTooComplex = "Der formatierte Text hat mehr als %1 Absätze, Formatwechsel und Bilder; so viele "
                                   "hat kein Mailtext. Er wird nicht gelesen.",
            .formattedFileTooComplex = "Der formatierte Text %1 hat mehr als %2 Absätze, Formatwechsel und Bilder; so "
                                       "viele hat kein Mailtext. Er wird nicht gelesen.",
            .pictureNotAllowed = "Das Bild %1 geht nicht mit: Eine Mail nimmt nur Bilddateien aus dem Ordner ihres "
                                 "Textes (oder darunter) oder im Editor gewählte mit.",
        },
    // OAuth 2.0 with the real providers
    .clientSecretEmpty =
        "--client-secret verlangt das Client-Geheimnis, oder - um es von der Standardeingabe zu lesen.",
    .clientSecretNotOnInput = "--client-secret - hat auf der Standardeingabe kein Client-Geheimnis gefunden.",
    .signInRevoked = "Der Anbieter nimmt die gespeicherte OAuth-2.0-Anmeldung nicht mehr an: Sie wurde widerrufen "
                     "oder ist abgelaufen (%1).",
    .signInMissing = "Es ist keine OAuth-2.0-Anmeldung gespeichert.",
    .googleTestingNote = " Eine Google-App im Veröffentlichungsstatus „Testing“ verliert ihre Anmeldung nach 7 Tagen; "
                         "veröffentlicht („In production“) behält sie sie.",
    .signInDialogTitle = "Anmeldung mit OAuth 2.0",
    .signInProviderCaption = "Anbieter:",
    .signInClientIdCaption = "Client-ID:",
    .signInClientSecretCaption = "Client-Geheimnis:",
    .signInAuthorizationUrlCaption = "Autorisierungs-Adresse:",
    .signInTokenUrlCaption = "Token-Adresse:",
    .signInDeviceUrlCaption = "Geräte-Adresse:",
    .signInScopesCaption = "Bereiche (scopes):",
    .signInAccountCaption = "Konto:",
    .signInProviderNames = {"Microsoft 365", "Google", "Eigener Anbieter"},
    .signInClientIdHelp =
        {"Die Client-ID ist die „Anwendungs-ID (Client)“ Ihrer eigenen App-Registrierung im Azure-Portal "
         "(Microsoft Entra ID → App-Registrierungen → Übersicht). Ein Client-Geheimnis braucht sie nicht. Die "
         "Schritte stehen in der README.",
         "Client-ID und Client-Geheimnis stammen von Ihrem eigenen OAuth-Client des Typs „Desktop-App“ in der "
         "Google Cloud Console (Google Auth Platform → Clients). Google verlangt das Geheimnis bei jeder "
         "Token-Anfrage. Die Schritte stehen in der README.",
         "Client-ID (und, wo der Anbieter eines verlangt, das Client-Geheimnis) stammen von Ihrer App-Registrierung "
         "bei Ihrem Anbieter, dazu seine Adressen für Autorisierung und Token, die Bereiche und, wo er eine hat, die "
         "Adresse der Geräte-Anmeldung."},
    .signInClientSecretHint = "nur, wo der Anbieter eines verlangt (Google)",
    .signInButton = "Anmelden",
    .signOutButton = "Abmelden",
    .signInCancelButton = "Abbrechen",
    .signInCloseButton = "Schließen",
    .signInNeedsAccount = "Bitte das Konto eintragen, mit dem Sie sich anmelden (Ihre E-Mail-Adresse).",
    // the security choice
    .securityByPort = "nach Port: %1",
    .securityKinds = {"einfach", "STARTTLS", "TLS"},
    // the mailing that survives
    .mailingCannotWrite = "Der Versand kann nicht in %1 gespeichert werden (%2).",
    .mailingNotAMailing = "%1 ist keine Versand-Datei von Postello.",
    .keptRunUnfinished = "Der letzte Versand wurde nicht beendet: Liste %1, Betreff „%2“, zuletzt geändert %3.\n\n"
                         "Soll er wiederhergestellt werden? „Mails versenden“ fragt dann, ob die Empfänger, die "
                         "die Mail schon bekommen haben, übersprungen werden.",
    .keptNotClosed = "Postello wurde beim letzten Mal nicht ordentlich beendet. Der Versand von damals: Liste %1, "
                     "Betreff „%2“, zuletzt geändert %3.\n\nSoll er wiederhergestellt werden?",
    .keptAtClose = "Beim letzten Beenden war dieser Versand bearbeitet und nicht gespeichert: Liste %1, Betreff „%2“, "
                   "zuletzt geändert %3.\n\nSoll er wiederhergestellt werden?",
    .keptRestore = "Wiederherstellen",
    .keptDiscard = "Verwerfen",
    .noListName = "(keine)",
    .mailingSaved = "Der Versand ist gespeichert (%1).",
    .recentOtherMail = "Achtung: %1 Empfänger dieser Liste haben in den letzten 24 Stunden schon einen anderen "
                       "Versand von Postello bekommen (Zeilen %3, zuletzt %2); sie bekommen auch diesen.",
    .mailingFile =
        {
            .newerFormat = "%1 ist eine Versand-Datei einer neueren Postello-Version (Format %2); bitte Postello "
                           "aktualisieren.",
            .badValue = "%1, Zeile %2: „%4“ ist kein gültiger Wert für „%3“.",
            .truncated = "%1 ist unvollständig (endet in Zeile %2); die Datei wurde nicht geändert.",
        },
    .rules =
        {
            .keepGoingCounts = "%1 gesendet, %2 abgelehnt, %3 übersprungen, %4 offen",
            .refusedBox = "%1 Mails gesendet. %2 Empfänger wurden abgelehnt und nicht beliefert; sie stehen mit dem "
                          "Grund in der Fehlerliste (Zeilen %3).",
            .runRefused = "%1 von %2 Mails %3%4; %5 Empfänger abgelehnt (Zeilen %6).",
            .suppressedRow = "Auf der Sperrliste, wird nicht beliefert: Zeile %1 %2",
            .mailSuppressed = "%1/%2 %3 gesperrt (Sperrliste)",
            .suppressMenuItem = "Adresse auf die Sperrliste setzen",
            .suppressAdded = "%1 steht jetzt auf der Sperrliste (%2) und bekommt keine Mails mehr.",
            .suppressNeedsFile = "--suppress braucht einen Dateinamen.",
            .minuteWait = "Minutenlimit: nächste Mail in %1 s",
            .dailyLimitBox = "Das Tageslimit von %1 Empfängern ist erreicht; der Anbieter nähme heute keine weiteren "
                             "Mails an. Ab %3 weiter ab Zeile %2: „Erster Empfänger“ auf %2 setzen und „Mails "
                             "versenden“ klicken.",
            .runDailyLimit = "Tageslimit von %1 Empfängern erreicht; %2 von %3 Mails %4%5. Ab %6 geht es mit "
                             "demselben Befehl und --resume weiter (ab Zeile %7).",
            .wantsCount = "--%1 verlangt eine ganze Zahl, 0 oder mehr, nicht „%2“.",
            .tooManyRefusalsBox = "Der Server hat %1 Empfänger nacheinander abgelehnt; vielleicht lehnt er gerade "
                                  "jeden ab. Der Versand ist angehalten; wenn der Grund behoben ist, geht es ab Zeile "
                                  "%2 weiter. Die letzte Antwort des Servers: %3",
            .runTooManyRefusals = "Der Server hat %1 Empfänger nacheinander abgelehnt und lehnt vielleicht jeden ab; "
                                  "angehalten. %2 von %3 Mails %4%5. Weiter mit --first %6. Die letzte Antwort des "
                                  "Servers: %7",
            .unsubscribeNotHttps = "Die Abmelde-Adresse muss eine https-Adresse ohne Leerzeichen sein, nicht „%1“.",
            .unsubscribeNoField = "Die Abmelde-Adresse %1 braucht ein Empfängerfeld wie {{E-Mail}}, damit der Klick "
                                  "den Empfänger nennt.",
            .unsubscribeUnknownField = "Die Abmelde-Adresse %1 nennt ein unbekanntes Feld: %2",
        },
    .compose =
        {
            .attachmentEveryRow = "Jede Zeile, Anhang %1: %2",
            .mailTooLargeRow = "Zeile %1: Die Mail wäre etwa %2 MB groß, mehr als die Grenze von %3 MB%4",
            .mailTooLargeEveryRow = "Jede Zeile: Die Mail wäre etwa %1 MB groß, mehr als die Grenze von %2 MB%3",
            .mailsRefused = "Für %1 Zeile(n) fehlt ein Anhang, ist unbrauchbar oder die Mail wäre zu groß; die "
                            "Fehlerliste nennt Zeilen und Dateien. Nichts wurde versandt.",
            .copyKinds = {"Cc", "Bcc", "Antwort an"},
            .copyNotAddress = "%1: „%2“ ist nicht genau eine gültige Mailadresse.",
            .copyUnknownField = "%1: Das Feld „%2“ ist weder ein Empfängerfeld noch eine Spalte der Liste.",
            .copyRowFault = "Zeile %1, %2: „%3“ ist nicht genau eine gültige Mailadresse.",
            .testMailMenuItem = "Testmail an mich",
            .testMailSubject = "[Test] %1",
            .testMailSent = "Die Testmail mit der Mail von Zeile %1 ging an %2.",
            .testMailFailed = "Die Testmail mit der Mail von Zeile %1 ging nicht hinaus: %2",
            .testMailBeyond = "Zeile %1 gibt es nicht; die Liste hat %2 Zeile(n).",
            .copyOptionEmpty = "--%1 braucht mindestens eine Adresse.",
            .sizeLimitValue = "--max-size braucht eine Größe in MB (0 für keine Grenze), nicht „%1“.",
            .testMailAlone = "--test-mail sendet nur die Testmail und geht nicht mit --%1.",
            .textKinds = "eine Textdatei (.txt), HTML (.html, .htm) oder Markdown (.md)",
            .mailingCaption = "Anhänge und Kopien",
            .attachmentsLabel = "Anhänge (jeder Pfad darf Felder wie {{Name}} enthalten):",
            .addAttachment = "Hinzufügen",
            .removeAttachment = "Entfernen",
            .editAttachment = "Ändern",
            .browseAttachment = "Durchsuchen ...",
            .attachmentPathHint = "Pfad der Datei, z. B. /home/anna/Karte-{{Nr}}.pdf",
            .attachmentMissing = " (Datei fehlt)",
            .attachmentsTotal = "%1 Datei(en), zusammen %2 MB",
            .attachmentsMore = " (+%1 weitere)",
            .copiesSummary = "; Kopien: %1",
            .copiesHint = "Adressen durch Komma getrennt; {{Spalte}} nimmt die Adresse jedes Empfängers aus dieser "
                          "Spalte der Liste.",
            .sizeLimitLabel = "Größte Mail in MB (0: keine Grenze):",
            .editorCaption = "Text formatieren",
            .editorTools = {"Fett", "Kursiv", "Unterstrichen", "Überschrift 1", "Überschrift 2", "Absatz", "Aufzählung",
                            "Nummerierung", "Link ...", "Bild ..."},
            .linkPrompt = "Adresse des Links (https://..., mailto:...):",
            .linkTextPrompt = "Text des Links:",
            .editorDiscard = "Die Änderungen am Text verwerfen?",
            .editorDiscardYes = "Verwerfen",
            .editorDiscardNo = "Weiter bearbeiten",
            .insertField = "Feld einfügen",
            .insertCondition = "Bedingung einfügen",
            .conditionWoman = "Frau, sonst Herr",
            .conditionMan = "Herr",
            .conditionUndecided = "Geschlecht unbestimmt",
            .conditionFilled = "%1 nicht leer",
            .pictureDialog = "Bild einfügen",
            .pictureRefused = "Bild %1 im formatierten Text: %2",
            .pictureFaults = {"liegt nicht im Ordner des Textes (oder darunter) und wurde nicht im Editor gewählt",
                              "ist keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine Pipe)",
                              "ist kein Bild (PNG, JPEG, GIF, WebP oder BMP)", "ist nicht lesbar", "fehlt"},
        },
    .listState =
        {
            .duplicateKept = "Zeile %1 wiederholt Zeile %2 (gleiche Adresse, gleicher Name): %3 %4",
            .duplicateLeftOut = "Doppelt, weggelassen: %1 %2 (wie Zeile %3)",
            .duplicatesQuestion = "%1 Zeile(n) der Liste wiederholen eine frühere Zeile mit gleicher Adresse und "
                                  "gleichem Namen (Zeilen %2); sie bekämen die Mail zweimal. Die Fehlerliste nennt "
                                  "sie. Doppelte Zeilen weglassen?",
            .leaveOutDuplicates = "Doppelte weglassen",
            .keepDuplicates = "Alle behalten",
            .runPosition = "%1 von %2",
            .rowSent = "Gesendet",
            .rowFailed = "Nicht gesendet: %1",
            .rowUnsure = "Vielleicht gesendet (keine Antwort des Servers): %1",
            .rowSkipped = "Übersprungen: schon früher gesendet",
            .rowSuppressed = "Übersprungen: auf der Sperrliste",
            .rowLeft = "Offen: der Lauf kam nicht bis hierher",
        },
    .refusedWindowCaption = "Adressen ohne Vornamen oder mit Sendefehler",
    .refusalReasons = {"kein Vorname erkennbar", "Funktionsadresse ohne Person", "leeres Feld in Anführungszeichen",
                       "mehr als 64000 Empfänger", "leere Zeile"},
    .notAnAddressList = "In %1 steht in keiner Zeile eine gültige E-Mail-Adresse: Das ist wohl keine Adressliste "
                        "(sondern z.B. ein Mailtext). Nichts wurde übernommen; die Empfängerliste bleibt, wie sie war.",
    .listWithoutRows = "In %1 steht keine Zeile, die einen Empfänger geben könnte: Die Liste ist leer oder hat nur "
                       "ihre Überschriften.",
    .columnLine = "Spalte %1 „%2“: %3",
    .columnMeanings = {"Feld {{%1}}", "Vorname", "Nachname", "Anzeigename", "E-Mail-Adresse", "Titel", "Anrede",
                       "nicht verwendet"},
    .columnProblems =
        {"Spalte %1 „%2“: Diesen Feldnamen trägt schon eine andere Spalte; die Spalte wird nicht verwendet.",
         "Spalte %1 „%2“: So heißt schon ein eingebautes Feld; die Spalte wird nicht verwendet.",
         "Spalte %1 „%2“: Ein Feldname darf weder {{ noch }} enthalten; die Spalte wird nicht verwendet.",
         "Keine Spalte „%1“ in der Liste (Überschriften: %2).",
         "Spalte %1: „%2“ ist keine bekannte Verwendung (Vorname, Nachname, Anzeigename, E-Mail, Titel, Anrede, "
         "Feld oder -)."},
    .noAddressColumn = "In %1 ist keine Spalte für die E-Mail-Adresse zu finden (Überschriften: %2). Bitte die "
                       "Spalte mit --column E-Mail=ÜBERSCHRIFT nennen.",
    .noFirstNameColumn = "Keine Spalte gibt den Vornamen; er wird aus dem Anzeigenamen oder der Adresse gesucht.",
    .noAddressColumnChosen = "Keine Spalte gibt die E-Mail-Adresse: Bitte die Spalte mit den Adressen wählen.",
    .columnsWithoutHeadings = "%1 hat keine Zeile mit Überschriften; --column gilt nur für Listen mit Überschriften.",
    .columnDialogCaption = "Spalten der Adressliste",
    .columnDialogIntro = "Die erste Zeile von %1 enthält Überschriften. So werden die Spalten gelesen:",
    .columnDialogIntroFields = "%1 nennt seine Felder mit Namen. So werden sie gelesen:",
    .columnDialogHeadings = {"Überschrift", "erste Zeilen", "verwendet als"},
    .columnDialogImport = "Importieren",
    .help =
        {
            .synopsis =
                "Aufruf: postello-send --addresses FILE --text FILE --subject TEXT [--attach FILE ...] [--form "
                "0-4] [--title]\n"
                "                      [--english] [--priority 0-4] [--receipt] [--first N] [--last N] [--pause "
                "SECONDS]\n"
                "                      [--mailer smtp|system] [--config INI] [--dry-run DIR | --check | "
                "--preview ROW]\n"
                "                      [--resume | --resend] [--mailing FILE] [--keep-going] [--suppress FILE]\n"
                "                      [--per-minute N] [--per-day N] [--unsubscribe [URL]] [--cc ADDRESSES]\n"
                "                      [--bcc ADDRESSES] [--reply-to ADDRESS] [--max-size MB] [--test-mail ROW]\n"
                "                      [--column MEANING=COLUMN]... [--sheet NAME] [--keep-duplicates]\n"
                "        postello-send --sign-in [--provider microsoft|google|custom] [--client-id ID]\n"
                "                      [--client-secret SECRET|-] [--user ADDRESS] [--browser] [--config INI]\n",
            .intro = "Sendet jedem Empfänger einer Adressliste eine persönliche Mail, genau so wie das Fenster von "
                     "Postello:\n"
                     "derselbe Import, dieselben Anreden, dieselbe Zusammenstellung und derselbe Versandlauf, mit "
                     "seinen\n"
                     "Wartezeiten und seinem Halt bei der ersten gescheiterten Mail.\n",
            .optionsHeading = "Optionen:",
            .addresses = "Zu importierende Adressdatei (Pflicht), durch Kommas oder Semikolons getrennt, so wie "
                         "„Adressen importieren“ im Fenster sie liest. Abgelehnte Adressen werden auf der "
                         "Standardfehlerausgabe aufgeführt.",
            .text = "Mailtext (Pflicht); jeder Empfänger bekommt ihn unter der Anrede. Eine Datei *.md ist "
                    "Markdown, *.html oder *.htm HTML: Die Mail geht dann formatiert hinaus (ein HTML-Teil mit "
                    "seinen Bildern neben einem daraus gemachten Textteil); jede andere Datei ist reiner Text. Er "
                    "darf Empfängerfelder enthalten (siehe unten), deren Werte nie als Auszeichnung gelesen werden.",
            .subject = "Betreff jeder Mail (Pflicht, nicht leer). Er darf Empfängerfelder enthalten.",
            .attach = "Eine Datei, die jeder Mail angehängt wird; --attach einmal je Datei angeben. Mit "
                      "Empfängerfeldern im Pfad (z. B. Rechnungen/{{Name}}-{{Nr}}.pdf) bekommt jeder Empfänger seine "
                      "eigene Datei; die Dateien aller Zeilen werden vor der ersten Mail geprüft, und fehlt eine oder "
                      "wäre eine Mail größer als --max-size, wird nichts gesendet.",
            .maxSize = "Die größte erlaubte Mail nach der Kodierung, in MB (Vorgabe 20; 0: keine Grenze).",
            .cc = "Kopien jeder Mail an diese Adressen (durch Kommas getrennt). Ein Eintrag {{Name}} ist ein Feld "
                  "oder eine Spalte der Liste: Die Kopie jedes Empfängers geht an die Adresse in dieser Spalte.",
            .bcc = "Blindkopien, wie --cc: Ihre Empfänger bekommen die Mail, stehen aber in keinem Kopf.",
            .replyTo = "Antworten gehen an diese Adresse (oder die Adresse eines {{Feldes}}) statt an die "
                       "Antwortadresse der Einstellungen.",
            .testMail = "Nur die Mail der Zeile ROW senden, an die eigene Adresse des Absenders, mit „[Test]“ vor dem "
                        "Betreff, über den gewählten Mailer. Sie wird nicht ins Versandprotokoll geschrieben.",
            .form = "Anrede: 0 keine (Vorgabe), 1 „Sehr geehrte(r) Herr/Frau Name,“ / „Dear Mr./Mrs. Name,“, 2 "
                    "„Hallo Vorname,“ / „Hello first name,“, 3 „Hallo Vorname Name,“ / „Dear first name last name,“, 4 "
                    "„Liebe Anna,“ / „Lieber Hans,“ / „Dear first name,“ (ohne bekanntes Geschlecht „Hallo Vorname "
                    "Name,“ / „Hello first name last name,“).",
            .title = "Den Titel des Empfängers in die förmliche deutsche Anrede (Form 1) setzen.",
            .english = "Englische Anreden und Anredekürzel (Mr., Mrs., M/W) statt deutscher; auch die Meldungen dieses "
                       "Programms sind dann englisch.",
            .priority = "Priorität: 0 höchste, 1 hoch, 2 normal (Vorgabe), 3 niedrig, 4 niedrigste.",
            .receipt = "Eine Lesebestätigung anfordern, an die Absenderadresse.",
            .first = "Erste Zeile der Liste, an die gesendet wird (Vorgabe 1). Die Zeilen sind wie importiert ab 1 "
                     "nummeriert.",
            .last = "Letzte Zeile, an die gesendet wird (Vorgabe: die letzte importierte Zeile).",
            .pause = "Pause zwischen zwei Mails, wie im Feld „Pause“ des Fensters (Vorgabe 0). Auf jede Mail folgen "
                     "feste 2 s; eine Pause über 3 fügt die Sekunden über 3 hinzu.",
            .mailer = "smtp: der eigene SMTP-Client des Programms mit dem Server der Einstellungsdatei; system: das "
                      "Mailprogramm des Systems. Vorgabe: der in der Einstellungsdatei gespeicherte Mailer.",
            .config = "Einstellungsdatei (Vorgabe: die Postello.ini des Fensters, neben dem Programm oder, bei einer "
                      "installierten Kopie, in ~/.config/Postello/), dieselbe Datei im selben Format, die das Fenster "
                      "liest und schreibt.",
            .dryRun = "Nichts senden: jede zusammengesetzte Mail als DIR/NNNNN.eml schreiben (NNNNN die "
                      "Zeilennummer), Byte für Byte so, wie der SMTP-Client sie senden würde. Die Wartezeiten "
                      "entfallen. Schreibt kein Versandprotokoll.",
            .check = "Nichts senden und nichts schreiben: die Absenderadresse der Einstellungen und das E-Mail-Feld "
                     "jeder Zeile des Bereichs prüfen und jede Zeile aufführen, deren Mail an ihrer Adresse "
                     "scheitern würde. Rückgabewert 0, wenn keine scheitern würde, 1, wenn eine Zeile scheitern "
                     "würde, 2, wenn die Absenderadresse nicht brauchbar ist.",
            .preview = "Nichts senden: die Mail der Zeile ROW als .eml-Datei auf der Standardausgabe ausgeben, so wie "
                       "der eigene SMTP-Client des Programms sie senden würde.",
            .resume = "Wenn das Versandprotokoll Zeilen des Bereichs zeigt, an die dieselbe Mail (Betreff, Text, "
                      "Anhang) aus derselben Adressdatei schon ging, diese auslassen, ebenso die Zeilen, deren Mail "
                      "vielleicht hinausging (keine Antwort kam), und die Zeilen, die in den letzten 24 Stunden eine "
                      "andere Mail aus dieser Adressdatei bekamen. Ohne --resume oder --resend wird ein solcher Lauf "
                      "mit Rückgabewert 2 abgelehnt.",
            .resend = "An jede Zeile des Bereichs senden, auch an die Zeilen, die das Versandprotokoll als schon "
                      "versandt zeigt.",
            .mailing = "Den ganzen Versand aus einer Versand-Datei nehmen (im Fenster „Versand speichern“, oder "
                       "--save-mailing): Adressdatei, Betreff, Mailtext (auch formatiert), alle Anhänge, Kopien, "
                       "Antwortadresse, Anrede, Titel, Priorität, Empfangsbestätigung, Bereich, Pause, Größengrenze, "
                       "Weitermachen und Abmeldung; jede daneben angegebene Option ersetzt den Wert des Versands.",
            .saveMailing = "Nichts senden: den Versand dieser Optionen (mit --mailing auch alles Übrige der Datei) in "
                           "die Versand-Datei FILE schreiben, die das Fenster und --mailing öffnen.",
            .signIn = "Nichts senden: mit OAuth 2.0 beim Anbieter der Einstellungsdatei anmelden und die Anmeldung "
                      "dort speichern (geschützt wie das Passwort; der Login-Typ wird OAuth 2.0). Hat der Anbieter "
                      "eine Geräteanmeldung (Microsoft 365, ein eigener Anbieter mit Geräte-Endpunkt), werden eine "
                      "Adresse und ein Code ausgegeben, die in einem Browser auf einem beliebigen Gerät einzugeben "
                      "sind, und es wird auf die Zustimmung gewartet; sonst (Google) wird die Adresse ausgegeben, die "
                      "in einem Browser auf diesem Rechner zu öffnen ist, und gewartet, bis der Anbieter zu 127.0.0.1 "
                      "zurückkehrt.",
            .provider = "Mit --sign-in: der Anbieter (Microsoft 365, Google oder die eigenen Endpunkte der "
                        "Einstellungsdatei). Vorgabe: der der Einstellungen.",
            .clientId = "Mit --sign-in: die Client-ID Ihrer eigenen App-Registrierung beim Anbieter.",
            .clientSecret =
                "Mit --sign-in: der geheime Clientschlüssel der App-Registrierung, für Anbieter, die einen "
                "verlangen (Googles Clients vom Typ „Desktop app“). Er geht nur an den Token-Endpunkt und wird "
                "geschützt wie das Passwort gespeichert. „-“ liest ihn aus der ersten Zeile der "
                "Standardeingabe; so steht er nicht in der Liste der laufenden Prozesse.",
            .user = "Mit --sign-in: das Mailkonto, mit dem angemeldet wird (der Benutzername der Anmeldung).",
            .browser = "Mit --sign-in: stattdessen mit einem Browser auf diesem Rechner anmelden (gibt die zu öffnende "
                       "Adresse aus; der Anbieter kehrt zu 127.0.0.1 zurück).",
            .keepGoing =
                "Nach abgelehnten Empfängern weiter senden: Eine Mail, die allein wegen ihres Empfängers "
                "endgültig abgelehnt wird (eine Adresse, die es nicht mehr gibt, ein volles Postfach: 5.1.x "
                "oder 5.2.x, oder 550/553 auf RCPT TO), scheitert für ihre Zeile, die aufgeführt wird, und der "
                "Lauf geht weiter. Eine Ablehnung des Absenders, des Kontos oder der Verbindung hält ihn "
                "weiterhin an. Rückgabewert 1, wenn ein Empfänger abgelehnt wurde.",
            .suppress =
                "Sperrliste: eine Textdatei mit Adressen, an die nie gesendet wird, eine je Zeile (Groß- und "
                "Kleinschreibung zählt nicht; Zeilen, die mit # beginnen, sind Kommentare). Ihre Zeilen werden "
                "ausgelassen und als übersprungen protokolliert. Die genannte Datei muss es geben (sonst "
                "Rückgabewert 2). Vorgabe: die Liste Sperrliste.txt des Fensters neben dem Versandprotokoll, die "
                "fehlen darf.",
            .perMinute = "Höchstens N Mails je Minute: Der Lauf wartet vor einer Mail, die darüber läge (0: keine "
                         "Grenze). Vorgabe: MailsProMinute der Einstellungsdatei, sonst die Grenze des Anbieters "
                         "(Microsoft 365: 30).",
            .perDay = "Höchstens N Empfänger am Tag, gezählt über alle Läufe des Tages im Versandprotokoll (0: keine "
                      "Grenze). Ist die Grenze erreicht, hält der Lauf mit Rückgabewert 3 an und nennt die Zeile und "
                      "die Zeit, ab der es weitergeht; derselbe Befehl mit --resume macht dann weiter. Vorgabe: "
                      "EmpfaengerProTag der Einstellungsdatei, sonst die Grenze des Anbieters (Microsoft 365: 10000; "
                      "Google: 2000, ein Absender bei gmail.com 500).",
            .maxRefusals = "Mit --keep-going: nach N vom Server nacheinander abgelehnten Empfängern anhalten, denn "
                           "dann lehnt er vielleicht jeden ab; die letzte Antwort des Servers wird genannt "
                           "(Rückgabewert 1, 0: nie anhalten). Vorgabe: AblehnungenInFolge der Einstellungsdatei, "
                           "sonst 10.",
            .unsubscribe =
                "Einen Kopf List-Unsubscribe hinzufügen: ohne Wert ein mailto: an den Absender mit dem Betreff "
                "„unsubscribe“; mit einer https-Adresse, die ein Empfängerfeld enthält (--unsubscribe "
                "'https://example.org/ab?m={{E-Mail}}'), diese Adresse, für jeden Empfänger ausgefüllt und "
                "prozentkodiert, vor dem mailto:, und dazu List-Unsubscribe-Post: List-Unsubscribe=One-Click "
                "(RFC 8058).",
            .column = "Für eine Adressliste mit Überschriften: die Spalte COLUMN (eine Überschrift oder eine Nummer "
                      "ab 1) als MEANING lesen: E-Mail, Vorname, Nachname, Anzeigename, Titel, Anrede, Feld (ein "
                      "weiteres Feld) oder - (nicht verwendet); kann für mehrere Spalten angegeben werden. Was jede "
                      "Spalte liefert, wird vor den Zeilen ausgegeben; ohne Adressspalte hält der Lauf mit "
                      "Rückgabewert 2 an.",
            .sheet = "Für eine Adressliste aus Excel (.xlsx) oder LibreOffice (.ods): das Blatt NAME lesen (Groß- "
                     "und Kleinschreibung zählt nicht). Vorgabe: das erste Blatt.",
            .keepDuplicates = "Doppelte Zeilen (gleiche Adresse und gleicher Name wie eine frühere Zeile) "
                               "behalten; ohne diese Option werden sie weggelassen und aufgeführt.",
            .fetchBounces = "Rückläufer aus dem Posteingang des Absenders abholen (IMAP) und die Zeilen, deren Mail "
                            "dauerhaft nicht zugestellt wurde, im Versandprotokoll als \"bounced\" vermerken; "
                            "nichts wird gesendet.",
            .suppressBounces = "Mit --fetch-bounces: diese Adressen auch auf die Sperrliste setzen.",
            .since = "Mit --fetch-bounces: Mails ab diesem Tag (JJJJ-MM-TT) lesen; ohne: die letzten 30 Tage.",
            .start = "Nicht vor dieser Zeit senden (Ortszeit, „2026-03-06 20:00“): Der Lauf wartet mit einem "
                     "Countdown bis dahin; Strg+C beendet das Warten. Vorgabe: die der Versand-Datei, sonst sofort.",
            .hours = "Nur in diesen Versandzeiten senden, etwa „Mo-Fr 8-18“ oder „Mon-Fri 08:00-17:30“: außerhalb "
                     "wartet der Lauf bis zur nächsten erlaubten Zeit. Vorgabe: die der Versand-Datei, sonst immer.",
            .goOn = "Am Tageslimit nicht mit Rückgabewert 3 anhalten, sondern bis zum nächsten Tag (und seinen "
                    "Versandzeiten) warten und weitermachen; was das Versandprotokoll als gesendet zeigt, wird "
                    "ausgelassen, und der Tag zählt nach dem Protokoll. Vorgabe: die der Versand-Datei.",
            .relay = "Für einen Relay-Dienst (Amazon SES, SendGrid, Mailgun, Brevo, Googles SMTP-Relay): eine "
                     "Verbindung trägt viele Mails, mit PIPELINING, wenn der Server es anbietet, und die festen "
                     "Wartezeiten nach jeder Mail entfallen (es gelten nur --per-minute und --per-day). Nach einer "
                     "gescheiterten Mail setzt RSET die Verbindung zurück, nach 421 oder einer verlorenen Verbindung "
                     "kommt eine neue. Vorgabe: Relay=1 der Einstellungsdatei, sonst eine Verbindung je Mail.",
            .perConnection = "Mit --relay: höchstens N Mails auf einer Verbindung (--relay ist damit gesetzt). "
                             "Vorgabe: MailsProVerbindung der Einstellungsdatei, sonst 100.",
            .scheduleTimer = "Nichts jetzt senden: mit --mailing FILE einen systemd-Timer des Benutzers setzen, der zur "
                             "nächsten erlaubten Zeit (Beginn, Versandzeiten, Tageslimit) „postello-send --mailing "
                             "FILE --resume --continue“ startet, auch nach einem Neustart, und sich entfernt, wenn der "
                             "Versand fertig ist. Nur unter Linux mit systemd.",
            .help = "Diesen Text zeigen.",
            .epilogue =
                "Empfängerfelder in Betreff, Text und Anhangspfad werden für jeden Empfänger ausgefüllt:\n"
                "  {{Vorname}} {{Name}} {{Titel}} {{Anrede}} {{E-Mail}} {{Anzeigename}} {{Nr}}, oder auf "
                "Englisch\n"
                "  {{FirstName}} {{LastName}} {{Title}} {{Salutation}} {{Email}} {{DisplayName}} {{Row}}.\n"
                "Groß- und Kleinschreibung zählt nicht, Leerzeichen in den Klammern sind erlaubt; {{Anrede}} "
                "ist die\n"
                "Anredezeile von --form. Ein unbekannter Name oder ein {{ ohne }} hält vor der ersten Mail an.\n"
                "\n"
                "Der Fortschritt geht auf die Standardfehlerausgabe, eine Zeile je Mail; der Grund einer "
                "gescheiterten Mail\n"
                "geht als eine Zeile „Typ: Meldung“ auf die Standardausgabe. Strg+C hält den Lauf zwischen zwei "
                "Mails an, wie\n"
                "der Stopp-Knopf; ein zweites Strg+C beendet das Programm sofort.\n"
                "\n"
                "Eine vorübergehend abgelehnte Mail (eine Antwort 4xx oder eine Verbindung, die vor dem Ende "
                "ihrer Daten\n"
                "abbrach) wird nach 30 s, 2 min und 5 min noch einmal versucht; eine Antwort 5xx beendet den "
                "Lauf sofort.\n"
                "\n"
                "Versandprotokoll: Jeder Versuch jeder Mail eines echten Laufs, aus dem Fenster wie aus diesem "
                "Programm, wird\n"
                "in eine CSV-Datei geschrieben, die eine Tabellenkalkulation öffnet: Lauf, Zeit, Adressdatei "
                "und der SHA-256\n"
                "ihrer Bytes, SHA-256 von Betreff, Text und Anhang, Zeile, Adresse, Ergebnis (attempt, sent, "
                "failed, unknown,\n"
                "skipped), die Antwort des Servers, Versuch. Ein Versuch ohne Ergebnis gilt als unbekannt: "
                "Diese Mail ist\n"
                "vielleicht hinausgegangen. Die Datei liegt im Datenordner des Benutzers:\n"
                "  %1\n"
                "\n"
                "Rückgabewert:\n"
                "  0    jede Mail des Bereichs wurde gesendet oder als schon versandt ausgelassen (mit "
                "--dry-run: geschrieben;\n"
                "       mit --check: würde gehen)\n"
                "  1    eine Mail ist gescheitert oder bekam keine Antwort; die Meldung nennt die Zeile, ab der "
                "es weitergeht\n"
                "       (mit --check: eine Zeile würde an ihrer Adresse scheitern; mit --keep-going: ein "
                "Empfänger wurde\n"
                "       abgelehnt)\n"
                "  2    falsche Argumente, unlesbare Dateien, kein Empfänger, an den gesendet werden könnte, "
                "eine Absender-\n"
                "       adresse, die nicht genau eine gültige Adresse ist, ein unbekanntes oder nicht "
                "geschlossenes Feld, ein\n"
                "       fehlender persönlicher Anhang, ein nicht schreibbares Versandprotokoll oder schon "
                "versandte Zeilen\n"
                "       ohne --resume oder --resend (es wurde nichts gesendet)\n"
                "  3    die Tagesgrenze wurde erreicht (--per-day); die Meldung nennt die Zeile und die Zeit, "
                "ab der es\n"
                "       weitergeht\n"
                "  4    ein anderer Versand benutzt dasselbe Versandprotokoll (die Meldung nennt seine Sperre, "
                "<Protokoll>.lock);\n"
                "       es wurde nichts gesendet\n"
                "  130  mit Strg+C angehalten; die Meldung nennt die Zeile, ab der es weitergeht\n",
        },
    .checkUsage = "Aufruf: postello-check [--english] [--keep-duplicates] [--suppress FILE] [--sheet NAME] [--column "
                  "MEANING=COLUMN]... ADDRESSFILE\n"
                  "       postello-check [--english] --text MAILTEXT [--subject BETREFF] [ADDRESSFILE]",
    .textChecked = "%1: Felder, Bedingungen und Formate sind in Ordnung.",
    .mailingOpenTitle = "Versand öffnen",
    .mailingSaveTitle = "Versand speichern",
    .mailingFilter = "Postello-Versand",
    .plainTextFilter = "Nur Text ",
    .browserSignInDone = "Postello: Anmeldung abgeschlossen, Sie können dieses Fenster schließen.",
    .unknownError = "Unbekannter Fehler.",
    .bounces =
        {
            .fetchButton = "Rückläufer abholen",
            .fetching = "Rückläufer werden von %1 abgeholt ...",
            .bouncedLine = "Zurückgekommen: %1 (%2)",
            .delayedLine = "Verzögert: %1 (%2)",
            .failedLine = "Nicht zugestellt, nicht dauerhaft: %1 (%2)",
            .unmatchedLine = "Keine Zeile eines Versands: %1 (%2)",
            .summary = "%1 Mails angesehen, %2 Berichte: %3 Zeilen zurückgekommen, %4 verzögert, %5 ohne Zeile.",
            .suppressQuestion = "%1 Adressen sind dauerhaft nicht zustellbar:\n%2\n\nAuf die Sperrliste setzen?",
            .suppressed = "%1 Adressen auf die Sperrliste gesetzt: %2",
            .suppressHint = "Mit --suppress-bounces kommen sie auf die Sperrliste.",
            .noImapServer = "Kein Mailserver eingestellt, von dem die Rückläufer abgeholt werden könnten.",
            .oauthNotYet = "Rückläufer lassen sich mit einer OAuth-Anmeldung noch nicht abholen; bitte das Postfach "
                           "mit Benutzername und Passwort einstellen.",
            .fetchAlone = "--fetch-bounces sendet nichts; --%1 passt nicht dazu.",
            .sinceValue = "--since erwartet einen Tag als JJJJ-MM-TT, nicht \"%1\".",
        },
    .schedule =
        {
            .waiting = "Wartet bis %1 (noch %2)",
            .keptGoesOn = "\n\nDer Versand geht von selbst weiter; die nächste Mail darf %1 hinaus. Nach dem "
                          "Wiederherstellen setzt „Mails versenden“ ihn fort und wartet bis dahin.",
            .badStart = "--start verlangt eine Zeit wie „2026-03-06 20:00“, nicht „%1“.",
            .badHours = "--hours verlangt Versandzeiten wie „Mo-Fr 8-18“ oder „Mon-Fri 08:00-18:00“, nicht „%1“.",
            .timerSet = "Der systemd-Timer %1 setzt den Versand ab %2 fort (auch nach einem Neustart) und entfernt "
                        "sich, wenn er fertig ist. Vorher entfernen: %3",
            .timerFailed = "Der systemd-Timer ließ sich nicht setzen: %1",
            .timerNeedsMailing = "--schedule braucht die Versand-Datei (--mailing FILE), die der Timer fortsetzt.",
            .timerBadPath = "Ein Pfad mit Zeilenumbruch oder Steuerzeichen kann in keiner systemd-Unit stehen: %1",
            .dialogGroup = "Versandzeit",
            .dialogStart = "Beginn:",
            .dialogHours = "Versandzeiten",
            .dialogHoursHint = "jederzeit, oder z. B. Mo-Fr 8-18",
            .dialogGoOn = "Am Tageslimit und außerhalb der Versandzeiten warten und von selbst weitersenden",
            .dialogBadHours = "„%1“ sind keine Versandzeiten; gemeint ist etwa „Mo-Fr 8-18“ oder „Mo,Mi 09:30-17:00“.",
        },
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
    .fixSender =
        " Please enter your mail address as \"Sender address\" under \"Configuration\" and save it. Nothing was sent.",
    .fieldUnknown = "Unknown field \"%1\" %2, line %3, column %4. Known fields: %5.",
    .fieldUnclosed = "Unclosed field \"%1\" %2, line %3, column %4: \"}}\" is missing.",
    .fieldUnknownKeyword = "Unknown keyword \"%1\" %2, line %3, column %4. Known are {{#if …}}, {{#else if …}}, "
                           "{{#else}} and {{/if}} (in German {{#wenn …}}, {{#sonst wenn …}}, {{#sonst}}, {{/wenn}}); "
                           "after \"if\" comes Mr, Mrs, Ms, undecided, a field, \"not …\" or \"field = value\".",
    .conditionOpen = "The condition \"%1\" %2, line %3, column %4, is never closed: \"{{/if}}\" is missing.",
    .conditionStray = "\"%1\" %2, line %3, column %4, belongs to no open condition \"{{#if …}}\".",
    .conditionTooDeep = "The condition \"%1\" %2, line %3, column %4, stands deeper than %5 conditions inside each "
                        "other.",
    .fieldUnknownFormat = "Unknown format in \"%1\" %2, line %3, column %4. Known are date, long date, day, month, "
                          "year, number, number 0 to number 6 and amount.",
    .fieldNotDateOrNumber = "The field \"%1\" %2, line %3, column %4, needs a date or a number, but recipient %5 has "
                            "\"%6\" there.",
    .fieldPlaces = {"in the subject", "in the mail text", "in the attachment path", "in the copy addresses"},
    .nothingSent = "Nothing was sent.",
    .attachmentRow = "Row %1, attachment %2: %3",
    .attachmentFaults = {"missing", "not readable", "with a path character from a field"},
    .attachmentsRefused =
        "The personal attachment of %1 row(s) is missing or unusable; the error list names them. Nothing was sent.",
    .previewMenuItem = "Preview",
    .previewCaption = "Preview – row %1",
    .previewNoAttachment = "(none)",
    .previewAttachmentFault = "%1 (%2)",
    .sendLogFailed = "The send log %1 cannot be written (%2). The run stopped before another mail went out.",
    .sendLogNote = "Send log: %1",
    .runLocked = "Another run is using the send log %1: the lock %2 is held by %3. Nothing was sent; start this "
                 "run once the other one has ended.",
    .lockHolderUnknown = "another program",
    .runLockFailed = "The lock %1 beside the send log %2 cannot be made. Nothing was sent.",
    .sortWaits = "The list is not sorted while mails are being sent: the run sends to the recipients as they stood "
                 "when “Send mails” was clicked. Sort once the run has ended.",
    .importWaits = "No list is imported while mails are being sent: the run sends to the recipients as they stood "
                   "when “Send mails” was clicked. Import once the run has ended.",
    .suppressWaits = "While mails are being sent the suppression list stays as it was at the start: add the "
                     "address once the run has ended.",
    .resumeSent =
        "According to the send log, this mailing from this address list already went to %1 recipient(s) of this range "
        "(rows %3, sent %2).",
    .resumeMailingChanged = "The mailing was changed since (subject, text or attachments): these recipients got an "
                            "earlier version.",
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
    .runCounts = "%1 sent, %2 failed, %3 skipped",
    .failedMailReason = "  Reason: %1",
    .runFailedBox =
        "The mail to row %1 did not go out:\n%2\n\nThe mails before it were sent, those after it were "
        "not. Please mend the reason, then send on from row %1: set \"First receiver\" to %1 and click \"Send "
        "mails\".",
    .runUnknownBox =
        "No answer came after the mail to row %1; it may have arrived:\n%2\n\nThe mails before it were "
        "sent. Please ask the recipient, then send on from row %3 (from row %1 if the mail did not arrive): set "
        "\"First receiver\" and click \"Send mails\".",
    .signInCaption = "Sign-in:",
    .signedInAs = "signed in as %1",
    .notSignedIn = "not signed in",
    .unreadablePassword =
        "The stored password could not be read: the settings come from another computer or user, "
        "or its key is lost. Please type the password again after \"Configuration\" and keep it with \"Save "
        "configuration\"; until then the old value stays in the settings file.",
    .oauthRegistrationMissing =
        "The sign-in with OAuth 2.0 needs the client ID of your own app registration with the "
        "provider. Enter it in %1 as OAuthClientId (OAuthProvider 0 = Microsoft 365, 1 = Google, 2 = your own provider "
        "with OAuthAuthorizationUrl and OAuthTokenUrl), or sign in with postello-send --sign-in --provider "
        "microsoft|google --client-id ID.",
    .browserSignInWait = "Please sign in in your browser. Postello waits for the sign-in (5 minutes at most).",
    .signInAgain = "%1 Please sign in again: choose \"Configuration\", then the button beside \"Sign-in:\" and "
                   "\"Sign in\" there, or run postello-send --sign-in.",
    .command =
        {
            .tryHelp = "Try 'postello-send --help' for the options.",
            .errorPrefix = "Error: ",
            .errorListHeading = "Addresses without first name or sending error:",
            .cannotRead = "cannot read the %1 '%2'.",
            .notAFile = "the %1 '%2' is not a regular file (but a folder, a named pipe or a device) and is not read.",
            .fileKinds = {"address file", "mail-text file", "attachment", "settings file"},
            .cannotWriteFolder = "cannot write into the folder '%1'.",
            .imported = "%1 recipients imported, %2 refused.",
            .noRecipient = "no recipient to send to in '%1'.",
            .beyondLast = "%1 %2 lies beyond the last imported recipient (row %3).",
            .lastBeforeFirst = "--last %1 lies before --first %2.",
            .stoppedBeforeFirst = "Stopped before the first mail; nothing was sent.",
            .allAddressesValid = "All %1 rows of the range have one valid address.",
            .addressesWouldFail = "%1 of %2 rows of the range would fail for their address.",
            .mailOk = "%1/%2 %3 ok",
            .mailFailed = "%1/%2 %3 failed",
            .mailUnknown = "%1/%2 %3 unknown",
            .mailSkipped = "%1/%2 %3 skipped",
            .refusedForNow = "%1/%2 %3 refused for now (%4); try %5 in %6 s",
            .stopping = "Stopping: the mail under way is broken off (the signal again ends the program at once).",
            .sendLocked = "the send button is locked; nothing was sent.",
            .sentVerb = "sent",
            .writtenVerb = "written",
            .skippedPart = ", %1 left out as sent before",
            .resumeHint = "The same command with --resume leaves out the rows the send log shows sent.",
            .endedWithError = "%1 of %2 mails %3%4. Resume with --first %5.",
            .runMailFailed = "The mail to row %1 failed; %2 of %3 mails %4%5. Resume with --first %1.",
            .runMailUnknown = "No answer came after the mail to row %1 went out: it may have arrived, and the send log "
                              "marks it unknown; %2 of %3 mails %4%5. The same command with --resume goes on after it.",
            .runStopped = "Stopped after row %1; %2 of %3 mails %4%5. Resume with --first %6.",
            .allWritten = "%1 of %2 mails written to %3.",
            .allSent = "%1 of %2 mails sent%3.",
            .sentBefore =
                "the send log %1 shows rows of this range sent before with this mail and address file; nothing "
                "was sent. Give --resume to leave them out or --resend to send to them again.",
            .previewBeyond = "--preview %1 lies beyond the last imported recipient (row %2).",
            .previewDone = "The mail of row %1 is on standard output; nothing was sent.",
            .signInNeedsClientId = "the sign-in needs the client ID of your app registration (--client-id).",
            .openBrowser = "Open this address in a browser on this machine to sign in:",
            .enterCode = "To sign in, open %1 in a browser on any device and enter the code %2",
            .signedIn = "Signed in as %1; the sign-in is stored in %2.",
        },
    .options =
        {
            .unexpectedArgument = "Unexpected argument '%1'; every value follows its option.",
            .signInAlone = "--sign-in sends nothing; --%1 does not go with it.",
            .providerValues = "--provider takes microsoft, google or custom.",
            .signInOnly = "--%1 goes only with --sign-in.",
            .required = "--%1 is required.",
            .needFiles = "--addresses and --text need a file name.",
            .emptySubject = "--subject must not be empty.",
            .attachNeedsFile = "--attach needs a file name.",
            .wantsValue = "--%1 wants %2, not '%3'.",
            .expected = {"a whole number from 0 to 4", "a whole number from 0 to 4", "a row number from 1 up",
                         "a whole number of seconds, 0 or more"},
            .resumeOrResend = "--resume and --resend exclude each other.",
            .mailerValues = "--mailer wants smtp or system, not '%1'.",
            .configNeedsFile = "--config needs a file name.",
            .dryRunNeedsFolder = "--dry-run needs a folder.",
            .dryRunNotSystem = "--dry-run writes what the program's own SMTP client would send; it cannot be combined "
                               "with --mailer system.",
            .checkNotDryRun = "--check sends and writes nothing; it cannot be combined with --dry-run.",
            .checkNotPreview = "--check and --preview each send nothing in their own way; give only one.",
            .previewNotDryRun = "--preview prints one mail and writes no files; it cannot be combined with --dry-run.",
        },
    .errors =
        {
            .fileCannotOpen = "The file %1 cannot be opened: %2",
            .fileCannotRead = "The file %1 cannot be read: %2",
            .fileMissing = "The file %1 does not exist.",
            .fileNotRegular = "%1 is not a regular file (but a folder, a named pipe or a device) and is not read.",
            // The configuration file's message is the same in both languages.
            .iniCannotWrite = "In %1 kann nicht geschrieben werden",
            .mailFileCannotWrite = "%1 cannot be written: %2",
            .systemReason = "%1",
            .sendLogFolder = "the folder %1 cannot be made%2",
            .sendLogNotOpen = "the log is not open",
            .passwordNotProtected = "The password cannot be protected: %1",
            .passwordKeyInvalid = "The password cannot be protected: %1 is no valid key",
            .passwordNoRandom = "The password cannot be protected: no random bytes from the system",
            .passwordNoKeyFolder = "The password cannot be protected: no configuration folder for the key",
            .passwordSystemError = "The password cannot be protected: CryptProtectData (error %1)",
            .progressRange = "The range of the progress bar is invalid (minimum %1, maximum %2).",
            .addressHasControl = "The address \"%1\" is refused: it contains a control character or line break.",
            .addressHasAngle = "The address \"%1\" is refused: it contains an angle bracket.",
            .rowNoAddress = "Row %1 has no e-mail address; nothing can be sent to it.",
            .rowSeveralAddresses =
                "The e-mail field of row %1 holds several addresses (\"%2\"); one row is one recipient.",
            .rowInvalidAddress = "The e-mail field of row %1 holds no valid mail address (\"%2\").",
            .fieldPathSeparator = "A field value of row %1 would put a path separator into the attachment path \"%2\"",
            .attachmentCannotOpen = "Cannot open the attachment \"%1\": %2",
            .attachmentCannotRead = "Cannot read the attachment \"%1\": %2",
            .attachmentTooLarge = "The attachment \"%1\" is too large.",
            .mailNotWritten = "The mail could not be written.",
            .connectionClosed = "The connection to %1 was closed.",
            .connectionFailed = "The connection to %1 failed: %2",
            .serverClosed = "The server %1 closed the connection.",
            .connectTimeout = "No connection to %1 within the time limit.",
            .replyTimeout = "The server %1 did not answer within the time limit.",
            .stoppedByUser = "Stopped by the user; the connection to %1 was closed at once.",
            .dataNotTaken = "The server %1 stopped taking the data.",
            .lineTooLong = "The server %1 sent a line that is far too long.",
            .tlsFailed = "The TLS connection to %1 failed: %2",
            .handshakeTimeout = "The TLS handshake with %1 did not finish in time.",
            .dataAfterStartTls = "The server %1 sent data after agreeing to STARTTLS.",
            .noTlsLibrary = "No TLS library is available.",
            .tlsNeedsHandler = "A TLS mode needs a TLS handler.",
            .noConnection = "There is no connection to send the mail over.",
            .noSmtpReply = "The server sent something that is no SMTP reply: %1",
            .replyTooLong = "The server's reply runs beyond %1 lines or %2 bytes; no server sends such a reply.",
            .replyCodesMixed = "The server mixed reply codes %1 and %2 in one reply.",
            .sessionRefused = "The server %1 refused the session",
            .greetingRefused = "The server refused the greeting",
            .startTlsRefused = "The server refused STARTTLS",
            .noStartTls = "The server %1 offers no STARTTLS.",
            .unencryptedLogin = "The server %1 offers no encryption (STARTTLS); the password is not sent over an "
                                "unencrypted connection.",
            .loginRefused = "The server refused the login with %1%2",
            .noLoginOffered = "The server %1 offers no login.",
            .noKnownLogin = "The server %1 offers none of the login methods this program knows (it offers: %2).",
            .loginNotReady = "None of the login methods the server %1 offers can start (%2); they need a user name.",
            .challengeNotBase64 = "The server sent a challenge that is not Base64.",
            .loginAskedMore = "The server asked LOGIN for more than user name and password.",
            .skeyChallenge = "The server sent an SKEY challenge that is not \"<sequence> <seed>\".",
            .otpChallenge = "The server sent an OTP challenge this program cannot answer.",
            .noRecipient = "The mail has no recipient; nothing was sent.",
            .senderRefused = "The server refused the sender <%1>",
            .recipientRefused = "The server refused the recipient <%1>",
            .dataRefused = "The server refused the message data",
            .messageRefused = "The server refused the message",
            .imapRefused = "The IMAP server %1 refused the command %2",
            .imapUnreadable = "The IMAP server %1 sent something that is no IMAP response: %2",
            .imapTooLarge = "The IMAP server %1 answers one command beyond %2 items or %3 bytes; no server sends "
                            "that much.",
            .imapLiteralTooLarge = "The IMAP server %1 announces %2 bytes; %3 are still allowed.",
            .imapServerEnded = "The IMAP server %1 ended the session",
            .imapNoFolder = "The IMAP server %1 has no folder \"%2\"",
            .endpointNotHttps =
                "The OAuth endpoint \"%1\" is no https address; tokens go only over encrypted connections.",
            .providerTimeout = "%1 did not answer in time.",
            .providerUnreachable = "The OAuth endpoint %1 could not be reached: %2",
            .providerNoJson = "The OAuth endpoint %1 answered something other than JSON.",
            .signInNoLongerAccepted = "%1 no longer accepts the stored sign-in: %2",
            .tokenRequestRefused = "%1 refused the token request: %2",
            .noAccessToken = "%1 answered without an access token.",
            .tokenTypeNotBearer = "%1 handed out a token of the type \"%2\"; this program signs in only with Bearer "
                                  "tokens.",
            .redirectRefused = "The OAuth endpoint %1 redirected the request to %2; requests with tokens follow no "
                               "redirect to another address.",
            .noStoredSignIn = "There is no stored sign-in.",
            .noDeviceEndpoint = "The provider's settings name no device authorization endpoint.",
            .deviceSignInRefused = "%1 refused the device sign-in: %2",
            .deviceAnswerIncomplete = "%1 answered the device sign-in without a code or address.",
            .signInCancelled = "The sign-in was cancelled.",
            .codeExpired = "The code expired before the sign-in was approved.",
            .signInRefused = "The sign-in was refused.",
            .signInRefusedReason = "The sign-in was refused: %1",
            .signInRefusedBy = "%1 refused the sign-in: %2",
            .signInNotInTime = "The sign-in was not completed in time.",
            .signInNeedsSettings = "The sign-in needs the client ID of your app registration and the provider's "
                                   "authorization and token endpoints.",
            .noRedirectPort = "No port on 127.0.0.1 could be opened for the sign-in's redirect.",
            .noCodeInAnswer = "%1 refused the sign-in: the answer to the sign-in carried no authorization code.",
            .answerOfOtherSignIn =
                "%1 refused the sign-in: the answer to the sign-in belongs to another sign-in (its state "
                "differs).",
            .noRefreshToken =
                "The provider gave no refresh token; the scopes need offline access (offline_access) for a "
                "lasting sign-in.",
            .noBrowserSignIn = "This program cannot open a browser for the sign-in; run postello-send --sign-in.",
            .oauthWithoutSignIn = "OAuth 2.0 is the login type, but this program has no sign-in.",
            // Refusals of the sender, the account or the connection
            .accountLoginRefused =
                "The server refused the login: the user name or the password is wrong, or the provider takes no "
                "password for this account. Please check the user name and password in the settings; Microsoft 365 "
                "and Google want a sign-in with OAuth 2.0 (login type in the settings) or an app password. The "
                "server's reply",
            .accountPasswordLoginOff =
                "The provider takes no password login for this mailbox (basic authentication or SMTP sending is "
                "switched off). Please choose OAuth 2.0 as the login type in the settings and sign in, or ask the "
                "administrator to switch on SMTP sending (SMTP AUTH) for the mailbox. The server's reply",
            .accountNotAuthenticated =
                "The provider refused the mail because it is not authenticated as mail of the sender's domain (SPF, "
                "DKIM, DMARC). Please send through the server of the sender's domain, or ask the domain's "
                "administrator to set up SPF and DKIM for this server. The server's reply",
            .accountSendAsDenied =
                "This account may not send with the sender address of the settings. Please enter the account's own "
                "address as the sender, or ask the administrator to grant \"Send As\". The server's reply",
            .accountBlocked =
                "The provider has blocked sending from this account, mostly after mails it took for spam. Only the "
                "administrator or the provider can lift the block. The server's reply",
            .accountTenantLimit =
                "The provider has limited sending for this account or the organisation (too many mails or "
                "recipients). Please wait until the limit is lifted (often until tomorrow), then send on from this "
                "row. The server's reply",
            .accountRateLimit =
                "The server takes no mail from this account for now (too many in a short time) and closed the "
                "connection. Please wait a while, send fewer mails a minute, then send on from this row. The "
                "server's reply",
            .accountDailyLimit =
                "This account has reached the number of mails the provider allows in one day. Please wait until "
                "tomorrow, then send on from this row. The server's reply",
            .sheetDamaged = "The spreadsheet %1 is damaged or no Excel or LibreOffice spreadsheet (%2).",
            .sheetProtected = "The spreadsheet %1 is protected by a password or an old Excel file (.xls). Please save "
                              "it as .xlsx or .ods without a password and import it again.",
            .sheetTooLarge = "The spreadsheet %1 is not imported: unpacked, it would take more than %2 MB.",
            .sheetNotFound = "The spreadsheet %1 has no sheet named \"%2\". Its sheets: %3",
            .sheetFormulaWithoutValue =
                "The spreadsheet %1, row %2: the cell %3 holds a formula without a stored result. Please open the "
                "file in a spreadsheet program, save it and import it again.",
            .suppressionTooLarge = "The suppression list %1 is larger than %2 MB, which is no list of addresses. It "
                                   "is not read.",
            .suppressionTooManyLines = "The suppression list %1 has more than %2 lines. It is not read.",
            .suppressionLineTooLong = "The suppression list %1 is not read: line %2 is longer than %3 bytes, far "
                                      "longer than an address.",
            .vcardTooLarge = "The file %1 is larger than %2 MB, far larger than any list of contacts. It is not "
                             "read.",
            .vcardNoCard = "The file %1 holds no contact card (BEGIN:VCARD).",
            .vcardNoEnd = "In the file %1 the card of line %2 does not end (END:VCARD is missing).",
            .vcardBeginInCard = "In the file %1 a card begins at line %2 before the one before it ends (END:VCARD "
                                "is missing).",
            .vcardNoColon = "In the file %1 line %2 is no vCard property (the colon is missing).",
            .vcardEndWithoutBegin = "In the file %1 a card ends at line %2 that has not begun (BEGIN:VCARD is "
                                    "missing).",
            .sheetNoWorkbook =
                "The spreadsheet %1 is damaged or no Excel or LibreOffice spreadsheet: it holds no workbook.",
            .sheetNoSheets = "The spreadsheet %1 is damaged: it holds no sheet.",
            .sheetPartMissing = "The spreadsheet %1 is damaged: its part %2 is missing.",
            .sheetSheetPartMissing = "The spreadsheet %1 is damaged: the content of the sheet \"%2\" is missing.",
            .sheetUnreadable = "The spreadsheet %1 is damaged: a part of it cannot be read.",
            .sheetCellNoText =
                "The spreadsheet %1 is damaged: the cell %2 refers to the text %3, which the file does not hold.",
            .sheetXmlError = "The spreadsheet %1 is damaged (%2, line %3).",
            .sheetTooManyCells = "The spreadsheet %1 is not imported: from cell %3 on, the sheet \"%2\" would "
                                 "hold more than %4 cells with text (repeated rows and cells counted as often as "
                                 "they stand).",
            .sheetTooMuchText = "The spreadsheet %1 is not imported: from cell %3 on, the sheet \"%2\" would "
                                "hold more than %4 characters of text (repeated rows and cells counted as often as "
                                "they stand).",
            .sheetCellTooLong = "The spreadsheet %1 is not imported: cell %3 of the sheet \"%2\" is longer "
                                "than %4 characters.",
            .sheetSharedTextTooLong = "The spreadsheet %1 is not imported: its shared text no. %2 is too long (more "
                                      "than %3 characters).",
            .formattedTooLarge = "The formatted text %1 is larger than %2 MB, larger than any mail text. It is not "
                                 "read.",
            .formattedNotAFile = "The formatted text %1 is no ordinary file (a folder, a device or a pipe) and is not "
                                 "read.",
            .formattedTooComplex = "The formatted text has more than %1 paragraphs, changes of look and pictures, more "
                                   "than any mail text. It is not read.",
            .formattedFileTooComplex = "The formatted text %1 has more than %2 paragraphs, changes of look and "
                                       "pictures, more than any mail text. It is not read.",
            .pictureNotAllowed = "The picture %1 does not go out: a mail takes only picture files from its text's "
                                 "folder (or below it) or ones picked in the editor.",
        },
    // OAuth 2.0 with the real providers
    .clientSecretEmpty = "--client-secret takes the client secret, or - to read it from standard input.",
    .clientSecretNotOnInput = "--client-secret - found no client secret on standard input.",
    .signInRevoked = "The provider no longer accepts the stored OAuth 2.0 sign-in: it was revoked or has expired (%1).",
    .signInMissing = "No OAuth 2.0 sign-in is stored.",
    .googleTestingNote = " A Google app in the publishing status \"Testing\" loses its sign-in after 7 days; once "
                         "published (\"In production\") it keeps it.",
    .signInDialogTitle = "Sign-in with OAuth 2.0",
    .signInProviderCaption = "Provider:",
    .signInClientIdCaption = "Client ID:",
    .signInClientSecretCaption = "Client secret:",
    .signInAuthorizationUrlCaption = "Authorization endpoint:",
    .signInTokenUrlCaption = "Token endpoint:",
    .signInDeviceUrlCaption = "Device endpoint:",
    .signInScopesCaption = "Scopes:",
    .signInAccountCaption = "Account:",
    .signInProviderNames = {"Microsoft 365", "Google", "Own provider"},
    .signInClientIdHelp =
        {"The client ID is the \"Application (client) ID\" of your own app registration in the Azure portal "
         "(Microsoft Entra ID → App registrations → Overview). It needs no client secret. The README lists the "
         "steps.",
         "The client ID and client secret come from your own OAuth client of the type \"Desktop app\" in the "
         "Google Cloud console (Google Auth Platform → Clients). Google wants the secret with every token request. "
         "The README lists the steps.",
         "The client ID (and, where the provider wants one, the client secret) come from your app registration "
         "with your provider, together with its authorization and token endpoints, the scopes and, where it has "
         "one, the device authorization endpoint."},
    .signInClientSecretHint = "only where the provider wants one (Google)",
    .signInButton = "Sign in",
    .signOutButton = "Sign out",
    .signInCancelButton = "Cancel",
    .signInCloseButton = "Close",
    .signInNeedsAccount = "Please enter the account you sign in with (your mail address).",
    // the security choice
    .securityByPort = "by port: %1",
    .securityKinds = {"plain", "STARTTLS", "TLS"},
    // the mailing that survives
    .mailingCannotWrite = "The mailing cannot be saved in %1 (%2).",
    .mailingNotAMailing = "%1 is no mailing file of Postello.",
    .keptRunUnfinished = "The last mailing did not finish: list %1, subject \"%2\", last changed %3.\n\n"
                         "Restore it? \"Send mails\" then asks whether to skip the recipients who got the mail "
                         "already.",
    .keptNotClosed = "Postello did not close properly last time. The mailing of then: list %1, subject \"%2\", "
                     "last changed %3.\n\nRestore it?",
    .keptAtClose = "When Postello was closed last time, this mailing was edited and not saved: list %1, subject "
                   "\"%2\", last changed %3.\n\nRestore it?",
    .keptRestore = "Restore",
    .keptDiscard = "Discard",
    .noListName = "(none)",
    .mailingSaved = "The mailing is saved (%1).",
    .recentOtherMail = "Note: %1 recipient(s) of this list got another mailing from Postello within the last 24 "
                       "hours (rows %3, last %2); they get this one too.",
    .mailingFile =
        {
            .newerFormat = "%1 is a mailing file of a newer Postello (format %2); please update Postello.",
            .badValue = "%1, line %2: \"%4\" is not a valid value for \"%3\".",
            .truncated = "%1 is incomplete (it ends at line %2); the file was not changed.",
        },
    .rules =
        {
            .keepGoingCounts = "%1 sent, %2 refused, %3 skipped, %4 left",
            .refusedBox = "%1 mails sent. %2 recipients were refused and got nothing; the error list names them with "
                          "the reason (rows %3).",
            .runRefused = "%1 of %2 mails %3%4; %5 recipients refused (rows %6).",
            .suppressedRow = "On the suppression list, gets nothing: row %1 %2",
            .mailSuppressed = "%1/%2 %3 suppressed (suppression list)",
            .suppressMenuItem = "Put the address on the suppression list",
            .suppressAdded = "%1 is now on the suppression list (%2) and gets no more mails.",
            .suppressNeedsFile = "--suppress needs a file name.",
            .minuteWait = "Per-minute limit: next mail in %1 s",
            .dailyLimitBox = "The daily limit of %1 recipients is reached; the provider would take no more mails "
                             "today. From %3 on, send on from row %2: set \"First receiver\" to %2 and click \"Send "
                             "mails\".",
            .runDailyLimit = "Daily limit of %1 recipients reached; %2 of %3 mails %4%5. From %6 on, the same command "
                             "with --resume goes on (from row %7).",
            .wantsCount = "--%1 needs a whole number, 0 or more, not \"%2\".",
            .tooManyRefusalsBox = "The server refused %1 recipients in a row; it may be refusing every recipient. The "
                                  "run has stopped; once the cause is mended, send on from row %2. The server's last "
                                  "reply: %3",
            .runTooManyRefusals = "The server refused %1 recipients in a row and may be refusing every recipient; "
                                  "stopped. %2 of %3 mails %4%5. Resume with --first %6. The server's last reply: %7",
            .unsubscribeNotHttps = "The unsubscribe address must be an https address without blanks, not \"%1\".",
            .unsubscribeNoField = "The unsubscribe address %1 needs a recipient field such as {{Email}}, so that the "
                                  "click names the recipient.",
            .unsubscribeUnknownField = "The unsubscribe address %1 names an unknown field: %2",
        },
    .compose =
        {
            .attachmentEveryRow = "Every row, attachment %1: %2",
            .mailTooLargeRow = "Row %1: the mail would be about %2 MB, more than the limit of %3 MB%4",
            .mailTooLargeEveryRow = "Every row: the mail would be about %1 MB, more than the limit of %2 MB%3",
            .mailsRefused = "For %1 row(s) an attachment is missing or unusable, or the mail would be too large; "
                            "the error list names the rows and files. Nothing was sent.",
            .copyKinds = {"Cc", "Bcc", "Reply-To"},
            .copyNotAddress = "%1: \"%2\" is not exactly one valid mail address.",
            .copyUnknownField = "%1: the field \"%2\" is neither a recipient field nor a column of the list.",
            .copyRowFault = "Row %1, %2: \"%3\" is not exactly one valid mail address.",
            .testMailMenuItem = "Test mail to me",
            .testMailSubject = "[Test] %1",
            .testMailSent = "The test mail with the mail of row %1 went to %2.",
            .testMailFailed = "The test mail with the mail of row %1 did not go out: %2",
            .testMailBeyond = "There is no row %1; the list has %2 row(s).",
            .copyOptionEmpty = "--%1 needs at least one address.",
            .sizeLimitValue = "--max-size needs a size in MB (0 for no limit), not \"%1\".",
            .testMailAlone = "--test-mail sends the test mail only and does not go with --%1.",
            .textKinds = "a text file (.txt), HTML (.html, .htm) or Markdown (.md)",
            .mailingCaption = "Attachments and copies",
            .attachmentsLabel = "Attachments (each path may hold fields such as {{LastName}}):",
            .addAttachment = "Add",
            .removeAttachment = "Remove",
            .editAttachment = "Edit",
            .browseAttachment = "Browse ...",
            .attachmentPathHint = "Path of the file, e.g. /home/anna/Card-{{Nr}}.pdf",
            .attachmentMissing = " (file missing)",
            .attachmentsTotal = "%1 file(s), %2 MB in all",
            .attachmentsMore = " (+%1 more)",
            .copiesSummary = "; copies: %1",
            .copiesHint = "Addresses separated by commas; {{Column}} takes each recipient's address from that column "
                          "of the list.",
            .sizeLimitLabel = "Largest mail in MB (0: no limit):",
            .editorCaption = "Format text",
            .editorTools = {"Bold", "Italic", "Underline", "Heading 1", "Heading 2", "Paragraph", "Bullets", "Numbers",
                            "Link ...", "Picture ..."},
            .linkPrompt = "Address of the link (https://..., mailto:...):",
            .linkTextPrompt = "Text of the link:",
            .editorDiscard = "Discard the changes to the text?",
            .editorDiscardYes = "Discard",
            .editorDiscardNo = "Keep editing",
            .insertField = "Insert field",
            .insertCondition = "Insert condition",
            .conditionWoman = "Woman, else man",
            .conditionMan = "Man",
            .conditionUndecided = "Sex undecided",
            .conditionFilled = "%1 not empty",
            .pictureDialog = "Insert picture",
            .pictureRefused = "Picture %1 in the formatted text: %2",
            .pictureFaults = {"lies outside the text's folder (and its subfolders) and was not picked in the editor",
                              "is no ordinary file (a folder, a device or a pipe)",
                              "is no picture (PNG, JPEG, GIF, WebP or BMP)", "is not readable", "is missing"},
        },
    .listState =
        {
            .duplicateKept = "Row %1 repeats row %2 (same address, same name): %3 %4",
            .duplicateLeftOut = "Duplicate, left out: %1 %2 (as row %3)",
            .duplicatesQuestion = "%1 row(s) of the list repeat an earlier row with the same address and the same "
                                  "name (rows %2); they would get the mail twice. The error list names them. Leave "
                                  "the duplicate rows out?",
            .leaveOutDuplicates = "Leave duplicates out",
            .keepDuplicates = "Keep all",
            .runPosition = "%1 of %2",
            .rowSent = "Sent",
            .rowFailed = "Not sent: %1",
            .rowUnsure = "Maybe sent (no answer from the server): %1",
            .rowSkipped = "Skipped: sent before",
            .rowSuppressed = "Skipped: on the suppression list",
            .rowLeft = "Left: the run did not get this far",
        },
    .refusedWindowCaption = "Addresses without First Name or Sending Error",
    .refusalReasons = {"no first name found", "role address without a person", "empty field in quotes",
                       "more than 64000 recipients", "empty line"},
    .notAnAddressList = "No line of %1 holds a valid mail address: this is not an address list (perhaps a mail "
                        "text). Nothing was taken over; the recipient list stays as it was.",
    .listWithoutRows = "%1 holds no row that could give a recipient: the list is empty or has its headings only.",
    .columnLine = "Column %1 \"%2\": %3",
    .columnMeanings = {"field {{%1}}", "first name", "last name", "display name", "e-mail address", "title",
                       "salutation", "not used"},
    .columnProblems =
        {"Column %1 \"%2\": another column already has this field name; the column is not used.",
         "Column %1 \"%2\": a built-in field has this name; the column is not used.",
         "Column %1 \"%2\": a field name may hold neither {{ nor }}; the column is not used.",
         "No column \"%1\" in the list (headings: %2).",
         "Column %1: \"%2\" is no known use (first name, last name, display name, e-mail, title, salutation, "
         "field or -)."},
    .noAddressColumn = "No column of %1 holds the e-mail address (headings: %2). Please name the column with "
                       "--column Email=HEADING.",
    .noFirstNameColumn = "No column gives the first name; it is looked for in the display name or the address.",
    .noAddressColumnChosen = "No column gives the e-mail address: please choose the column that holds the addresses.",
    .columnsWithoutHeadings = "%1 has no line of headings; --column applies to lists with headings only.",
    .columnDialogCaption = "Columns of the address list",
    .columnDialogIntro = "The first line of %1 holds headings. The columns are read like this:",
    .columnDialogIntroFields = "%1 names its fields. They are read like this:",
    .columnDialogHeadings = {"Heading", "first rows", "used as"},
    .columnDialogImport = "Import",
    .help =
        {
            .synopsis =
                "Usage: postello-send --addresses FILE --text FILE --subject TEXT [--attach FILE ...] [--form "
                "0-4] [--title]\n"
                "                     [--english] [--priority 0-4] [--receipt] [--first N] [--last N] [--pause "
                "SECONDS]\n"
                "                     [--mailer smtp|system] [--config INI] [--dry-run DIR | --check | "
                "--preview ROW]\n"
                "                     [--resume | --resend] [--mailing FILE] [--keep-going] [--suppress FILE]\n"
                "                     [--per-minute N] [--per-day N] [--unsubscribe [URL]] [--cc ADDRESSES]\n"
                "                     [--bcc ADDRESSES] [--reply-to ADDRESS] [--max-size MB] [--test-mail ROW]\n"
                "                     [--column MEANING=COLUMN]... [--sheet NAME] [--keep-duplicates]\n"
                "       postello-send --sign-in [--provider microsoft|google|custom] [--client-id ID]\n"
                "                     [--client-secret SECRET|-] [--user ADDRESS] [--browser] [--config INI]\n",
            .intro = "Sends one personalised mail to each recipient of an address list, exactly as the Postello "
                     "window does:\n"
                     "the same import, salutations, composition and send run, with its waits and its stop at the "
                     "first failed mail.\n",
            .optionsHeading = "Options:",
            .addresses = "Address file to import (required), comma- or semicolon-separated, as the window's \"Import "
                         "addresses\" reads it. Refused addresses are listed on standard error.",
            .text = "Mail text (required); every recipient gets it below the salutation. A file named *.md is "
                    "Markdown and *.html or *.htm HTML: the mail then goes out formatted (an HTML part with its "
                    "pictures, beside a plain-text part made from it); any other file is plain text. It may hold "
                    "recipient fields (see below), whose values are never read as markup.",
            .subject = "Subject of every mail (required, not empty). It may hold recipient fields.",
            .attach = "A file attached to every mail; give --attach once per file. With recipient fields in the path "
                      "(e.g. Rechnungen/{{Name}}-{{Nr}}.pdf) every recipient gets a file of their own; the files of "
                      "all rows are checked before the first mail, and when one is missing, or a mail would be larger "
                      "than --max-size, nothing is sent.",
            .maxSize = "The largest a mail may be after encoding, in MB (default 20; 0: no limit).",
            .cc = "Copies of every mail to these addresses (comma-separated). An entry {{Name}} is a field or a "
                  "column of the list: every recipient's copy goes to the address in that column.",
            .bcc = "Blind copies, as --cc: they get the mail but stand in no header.",
            .replyTo = "Replies go to this address (or the address of a {{field}}) instead of the reply-to address of "
                       "the settings.",
            .testMail =
                "Send only the mail of row ROW, to the sender's own address, with \"[Test]\" before the subject, "
                "through the chosen mailer. It is not written to the send log.",
            .form =
                "Form of address: 0 none (default), 1 \"Sehr geehrte(r) Herr/Frau Name,\" / \"Dear Mr./Mrs. "
                "Name,\", 2 \"Hallo Vorname,\" / \"Hello first name,\", 3 \"Hallo Vorname Name,\" / \"Dear first name "
                "last name,\", 4 \"Liebe Anna,\" / \"Lieber Hans,\" / \"Dear first name,\" (without a known sex "
                "\"Hallo Vorname Name,\" / \"Hello first name last name,\").",
            .title = "Put the recipient's title into the formal German salutation (form 1).",
            .english = "English salutations and salutation codes (Mr., Mrs., M/W) instead of German ones.",
            .priority = "Priority: 0 highest, 1 high, 2 normal (default), 3 low, 4 lowest.",
            .receipt = "Ask for a read receipt, sent to the sender address.",
            .first = "First row of the list to send to (default 1). Rows are numbered as imported, from 1.",
            .last = "Last row to send to (default: the last imported row).",
            .pause = "Pause between two mails, as in the window's Pause field (default 0). Every mail is followed by "
                     "a fixed 2 s; a pause above 3 adds the seconds beyond 3.",
            .mailer = "smtp: the program's own SMTP client with the server of the settings file; system: the system's "
                      "mail program. Default: the mailer saved in the settings file.",
            .config = "Settings file (default: the window's Postello.ini, beside the executable or, for an installed "
                      "copy, in ~/.config/Postello/), the same file and format the window reads and writes.",
            .dryRun = "Send nothing: write each composed mail as DIR/NNNNN.eml (NNNNN the row number), byte for byte "
                      "as the SMTP client would send it. Takes no time for the waits. Writes no send log.",
            .check = "Send and write nothing: check the sender address of the settings and the e-mail field of every "
                     "row of the range, and list each row whose mail would fail for its address. Exit status 0 when "
                     "none would, 1 when a row would, 2 when the sender address is not usable.",
            .preview = "Send nothing: print the mail of row ROW on standard output as an .eml file, as the program's "
                       "own SMTP client would send it.",
            .resume = "When the send log shows rows of the range sent before with the same mail (subject, text, "
                      "attachment) and address file, leave them out, and also the rows whose mail may have gone out "
                      "(no answer came) and the rows that got another mail to this address file within the last 24 "
                      "hours. Without --resume or --resend such a run is refused with status 2.",
            .resend = "Send to every row of the range, also to the rows the send log shows sent before.",
            .mailing = "Take the whole mailing from a mailing file (\"Save mailing\" in the window, or "
                       "--save-mailing): address file, subject, mail text (formatted too), every attachment, copies, "
                       "reply address, form, title, priority, receipt, range, pause, size limit, keep-going and "
                       "unsubscribe; each option given besides it overrides the mailing's value.",
            .saveMailing = "Send nothing: write the mailing of these options (with --mailing also the rest of that "
                           "file) into the mailing file FILE, which the window and --mailing open.",
            .signIn = "Send nothing: sign in with OAuth 2.0 for the provider of the settings file and store the "
                      "sign-in there (protected like the password; the login type becomes OAuth 2.0). Where the "
                      "provider has a device sign-in (Microsoft 365, a custom provider with a device endpoint), "
                      "prints an address and a code to enter in a browser on any device and waits for the approval; "
                      "otherwise (Google) prints the address to open in a browser on this machine and waits for the "
                      "provider to return to 127.0.0.1.",
            .provider = "With --sign-in: the provider (Microsoft 365, Google, or the custom endpoints of the settings "
                        "file). Default: the settings'.",
            .clientId = "With --sign-in: the client ID of your own app registration with the provider.",
            .clientSecret =
                "With --sign-in: the client secret of the app registration, for providers that want one "
                "(Google's \"Desktop app\" clients). Sent only to the token endpoint and stored protected like "
                "the password. \"-\" reads it from the first line of standard input, which keeps it out of the "
                "list of running processes.",
            .user = "With --sign-in: the mail account to sign in with (the login user name).",
            .browser = "With --sign-in: sign in with a browser on this machine instead (prints the address to open; "
                       "the provider returns to 127.0.0.1).",
            .keepGoing = "Go on past refused recipients: a mail refused for good for its recipient alone (an address "
                         "that no longer exists, a full mailbox: 5.1.x or 5.2.x, or 550/553 to RCPT TO) fails its row, "
                         "which is listed, and the run goes on. A refusal of the sender, the account or the connection "
                         "still stops it. Exit status 1 when a recipient was refused.",
            .suppress = "Suppression list: a text file of addresses never sent to, one a line (case does not matter; "
                        "lines starting with # are comments). Their rows are left out and logged as skipped. The file "
                        "named must exist (else exit status 2). Default: the window's list Sperrliste.txt beside the "
                        "send log, which may be missing.",
            .perMinute = "At most N mails a minute: the run waits before a mail that would be more (0: no limit). "
                         "Default: the settings file's MailsProMinute, else the provider's (Microsoft 365: 30).",
            .perDay = "At most N recipients a day, counting every run of the day in the send log (0: no limit). Once "
                      "reached, the run stops with exit status 3 and names the row and the time to go on from; the "
                      "same command with --resume goes on. Default: the settings file's EmpfaengerProTag, else the "
                      "provider's (Microsoft 365: 10000; Google: 2000, a gmail.com sender 500).",
            .maxRefusals = "With --keep-going: stop after N recipients in a row refused by the server, which "
                           "may then be refusing every recipient; its last reply is named (exit status 1; 0: never "
                           "stop). Default: AblehnungenInFolge of the settings file, else 10.",
            .unsubscribe =
                "Add a List-Unsubscribe header: without a value a mailto: to the sender with the subject "
                "\"unsubscribe\"; with an https address holding a recipient field (--unsubscribe "
                "'https://example.org/ab?m={{E-Mail}}') that address, filled in and percent-encoded for each "
                "recipient, before the mailto:, and List-Unsubscribe-Post: List-Unsubscribe=One-Click (RFC "
                "8058).",
            .column = "For an address list with headings: read COLUMN (a heading or a number from 1) as MEANING: "
                      "E-Mail, Vorname, Nachname, Anzeigename, Titel, Anrede, Feld (a further field) or - (not used); "
                      "may be given for several columns. What each column gives is printed before the rows; without "
                      "an address column the run stops with status 2.",
            .sheet = "For an Excel (.xlsx) or LibreOffice (.ods) address list: read the sheet NAME (case does not "
                     "matter). Default: the first sheet.",
            .keepDuplicates = "Keep duplicate rows (the same address and name as an earlier row); without this "
                               "option they are left out and listed.",
            .fetchBounces = "Fetch the delivery reports from the sender's inbox (IMAP) and mark the rows whose "
                            "mail could not be delivered for good as \"bounced\" in the send log; nothing is sent.",
            .suppressBounces = "With --fetch-bounces: put these addresses on the suppression list too.",
            .since = "With --fetch-bounces: read the mails from this day on (YYYY-MM-DD); without: the last 30 days.",
            .start = "Send nothing before this time (local time, \"2026-03-06 20:00\"): the run waits until then "
                     "with a countdown; Ctrl+C ends the wait. Default: the mailing file's, else at once.",
            .hours = "Send only within these sending hours, such as \"Mon-Fri 8-18\" or \"Mo-Fr 08:00-17:30\": "
                     "outside them the run waits for the next allowed time. Default: the mailing file's, else any "
                     "time.",
            .goOn = "At the daily limit, do not stop with exit status 3 but wait for the next day (and its sending "
                    "hours) and go on; what the send log shows sent is left out, and the day counts by the log. "
                    "Default: the mailing file's.",
            .relay = "For a relay service (Amazon SES, SendGrid, Mailgun, Brevo, Google's SMTP relay): one "
                     "connection carries many mails, with PIPELINING when the server offers it, and the fixed "
                     "waits after each mail give way (only --per-minute and --per-day hold). After a failed mail "
                     "RSET resets the connection; after 421 or a lost connection a new one is opened. Default: "
                     "Relay=1 of the settings file, else one connection per mail.",
            .perConnection = "With --relay: at most N mails on one connection (sets --relay). Default: "
                             "MailsProVerbindung of the settings file, else 100.",
            .scheduleTimer = "Send nothing now: with --mailing FILE, set a systemd user timer that starts "
                             "\"postello-send --mailing FILE --resume --continue\" at the next allowed time (start, "
                             "sending hours, daily limit), also after a restart, and removes itself when the mailing is "
                             "done. Linux with systemd only.",
            .help = "Show this text.",
            .epilogue =
                "Recipient fields in the subject, the text and the attachment path are filled in for each "
                "recipient:\n"
                "  {{Vorname}} {{Name}} {{Titel}} {{Anrede}} {{E-Mail}} {{Anzeigename}} {{Nr}}, or in English\n"
                "  {{FirstName}} {{LastName}} {{Title}} {{Salutation}} {{Email}} {{DisplayName}} {{Row}}.\n"
                "Case does not matter and blanks inside the braces are allowed; {{Anrede}} is the salutation "
                "line of\n"
                "--form. An unknown name or a {{ without }} stops before the first mail.\n"
                "\n"
                "Progress goes to standard error, one line per mail; the reason of a failed mail goes to "
                "standard output\n"
                "as one line \"Type: message\". Ctrl+C stops the run between two mails, like the Stop button; a "
                "second\n"
                "Ctrl+C ends the program at once.\n"
                "\n"
                "A mail refused for a while (a 4xx reply, or a connection lost before the end of its data) is "
                "tried\n"
                "again after 30 s, 2 min and 5 min; a 5xx reply ends the run at once.\n"
                "\n"
                "Send log: every try of every mail of a real run, the window's and this program's alike, is "
                "written\n"
                "to a CSV file that a spreadsheet opens: run, time, address file and the SHA-256 of its bytes, "
                "SHA-256\n"
                "of subject, text and attachment, row, address, outcome (attempt, sent, failed, unknown, "
                "skipped),\n"
                "the server's reply, try. An attempt without an outcome reads as unknown: that mail may have "
                "gone out.\n"
                "It lies in the user's data folder:\n"
                "  %1\n"
                "\n"
                "Exit status:\n"
                "  0    every mail of the range was sent or left out as sent before (or written, with "
                "--dry-run;\n"
                "       would go, with --check)\n"
                "  1    a mail failed or got no answer; the message names the row to resume from (with --check: "
                "a row\n"
                "       would fail for its address; with --keep-going: a recipient was refused)\n"
                "  2    bad arguments, unreadable files, no recipient to send to, a sender address that is not "
                "one\n"
                "       valid address, an unknown or unclosed field, a missing personal attachment, an "
                "unwritable send\n"
                "       log, or rows sent before without --resume or --resend (nothing was sent)\n"
                "  3    the daily limit was reached (--per-day); the message names the row and the time to go "
                "on from\n"
                "  4    another run is using the same send log (the message names its lock, <log>.lock); "
                "nothing was sent\n"
                "  130  stopped with Ctrl+C; the message names the row to resume from\n",
        },
    .checkUsage = "usage: postello-check [--english] [--keep-duplicates] [--suppress FILE] [--sheet NAME] [--column "
                  "MEANING=COLUMN]... ADDRESSFILE\n"
                  "       postello-check [--english] --text MAILTEXT [--subject SUBJECT] [ADDRESSFILE]",
    .textChecked = "%1: fields, conditions and formats are fine.",
    .mailingOpenTitle = "Open mailing",
    .mailingSaveTitle = "Save mailing",
    .mailingFilter = "Postello mailing",
    .plainTextFilter = "Plain text ",
    .browserSignInDone = "Postello: Sign-in complete, you may close this window.",
    .unknownError = "Unknown error.",
    .bounces =
        {
            .fetchButton = "Fetch bounces",
            .fetching = "Fetching bounces from %1 ...",
            .bouncedLine = "Bounced: %1 (%2)",
            .delayedLine = "Delayed: %1 (%2)",
            .failedLine = "Not delivered, not for good: %1 (%2)",
            .unmatchedLine = "No row of a run: %1 (%2)",
            .summary = "%1 mails looked at, %2 reports: %3 rows bounced, %4 delayed, %5 without a row.",
            .suppressQuestion = "%1 addresses cannot be delivered to for good:\n%2\n\nPut them on the suppression list?",
            .suppressed = "%1 addresses put on the suppression list: %2",
            .suppressHint = "--suppress-bounces puts them on the suppression list.",
            .noImapServer = "No mail server is set up to fetch the bounces from.",
            .oauthNotYet = "Bounces cannot be fetched with an OAuth sign-in yet; please set up the mailbox with a user "
                           "name and password.",
            .fetchAlone = "--fetch-bounces sends nothing; --%1 does not go with it.",
            .sinceValue = "--since wants a day as YYYY-MM-DD, not \"%1\".",
        },
    .schedule =
        {
            .waiting = "Waiting until %1 (%2 left)",
            .keptGoesOn = "\n\nThe run goes on by itself; its next mail may go %1. After restoring, \"Send mails\" "
                          "continues it and waits until then.",
            .badStart = "--start takes a time such as \"2026-03-06 20:00\", not \"%1\".",
            .badHours = "--hours takes sending hours such as \"Mon-Fri 8-18\" or \"Mo-Fr 08:00-18:00\", not \"%1\".",
            .timerSet = "The systemd timer %1 goes on with the mailing from %2 (also after a restart) and removes "
                        "itself when it is done. To remove it before: %3",
            .timerFailed = "The systemd timer could not be set: %1",
            .timerNeedsMailing = "--schedule needs the mailing file (--mailing FILE) for the timer to go on with.",
            .timerBadPath = "A path with a line break or a control character cannot stand in a systemd unit: %1",
            .dialogGroup = "Sending time",
            .dialogStart = "Start:",
            .dialogHours = "Sending hours",
            .dialogHoursHint = "any time, or e.g. Mon-Fri 8-18",
            .dialogGoOn = "At the day's limit and outside the hours, wait and go on sending by itself",
            .dialogBadHours = "\"%1\" are no sending hours; meant is e.g. \"Mon-Fri 8-18\" or \"Mon,Wed 09:30-17:00\".",
        },
};

} // namespace

const Texts &textsFor(Language language)
{
    return language == Language::English ? English : German;
}

QString megabytesText(qint64 bytes, Language language)
{
    const QLocale locale(language == Language::English ? QLocale::English : QLocale::German);
    return locale.toString(double(bytes) / (1024 * 1024), 'f', 1);
}

QString Texts::caption(Control control, int item) const
{
    for (const CaptionText &t : captions) {
        if (t.control == control && t.item == item)
            return QString::fromUtf8(t.text);
    }
    return {};
}
