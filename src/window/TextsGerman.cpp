// The German texts of the program.
#include "window/TextTables.h"

#include "window/MainFormDesign.h"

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
    {Control::BounceBut, -1, "Rückläufer abholen"},
    {Control::MailboxBut, -1, "Postfach ..."},
};

const PlaceholderText GermanPlaceholders[] = {
    {Control::SenderName, "Ihr Name", nullptr},
    {Control::SenderAdr, "Ihre Mailadresse", nullptr},
    {Control::ReplyName, "Ihre Mailadresse", nullptr},
    {Control::SMTPServer, "z.B. ", &ExampleSmtpHost},
    {Control::edtAccount, "Ihr Login-Name", nullptr},
    {Control::edtPassword, "Ihr Passwort", nullptr},
};

} // namespace

const Texts GermanTexts = {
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
            .signedInWithoutMailbox = "Der Anmeldung wurde kein Zugriff auf das Postfach gewährt (%1): Mails gehen "
                                      "hinaus, aber Rückläufer lassen sich damit nicht abholen. Bitte den Zugriff bei "
                                      "der Anmeldung erlauben.",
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
            .sentCopyOrNot = "--sent-copy und --no-sent-copy schließen einander aus.",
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
            .mailboxScopeMissing =
                "Die Anmeldung erlaubt keinen Zugriff auf das Postfach (%1 wurde nicht gewährt). Bitte melden Sie "
                "sich neu an: „Konfiguration“, dann den Knopf neben „Anmeldung:“ und dort „Anmelden“, oder "
                "postello-send --sign-in.",
            .mailboxTokenRefused =
                "Die Anmeldung erlaubt keinen Zugriff auf das Postfach: %1 hat sie abgelehnt (%2). Bitte melden Sie "
                "sich neu an: „Konfiguration“, dann den Knopf neben „Anmeldung:“ und dort „Anmelden“, oder "
                "postello-send --sign-in. Bei Microsoft 365 muss für das Postfach außerdem IMAP eingeschaltet sein.",
            .mailboxNoTokenLogin = "Der Postfach-Server %1 bietet keine Anmeldung mit OAuth 2.0 an (XOAUTH2 oder "
                                   "OAUTHBEARER).",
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
            .rowBounced = "Zurückgekommen: %1",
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
                     "kommt eine neue. Vorgabe: Relay der Einstellungsdatei (1 an, 0 aus), ohne den Schlüssel der "
                     "Relay-Modus für die bekannten Relay-Dienste nach dem Namen des Servers, sonst eine Verbindung "
                     "je Mail.",
            .perConnection = "Mit --relay: höchstens N Mails auf einer Verbindung (--relay ist damit gesetzt). "
                             "Vorgabe: MailsProVerbindung der Einstellungsdatei, sonst die des Relay-Dienstes (SendGrid: "
                             "5000), sonst 100.",
            .scheduleTimer = "Nichts jetzt senden: mit --mailing FILE einen systemd-Timer des Benutzers setzen, der zur "
                             "nächsten erlaubten Zeit (Beginn, Versandzeiten, Tageslimit) „postello-send --mailing "
                             "FILE --resume --continue“ startet, auch nach einem Neustart, und sich entfernt, wenn der "
                             "Versand fertig ist. Nur unter Linux mit systemd.",
            .sentCopy = "Eine Kopie jeder Mail im Ordner „Gesendet“ des Postfachs ablegen (IMAP, Einstellungen unter "
                        "„Postfach ...“), auch wenn die Einstellungen es nicht vorsehen; nicht bei Anbietern, die "
                        "selbst eine ablegen (Microsoft 365, Gmail, iCloud).",
            .noSentCopy = "Keine Kopie in „Gesendet“ ablegen, auch wenn die Einstellungen es vorsehen.",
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
    .checkUsage = "Aufruf: postello-check [--english] [--keep-duplicates] [--suppress FILE] [--send-log FILE] "
                  "[--sheet NAME] [--column MEANING=COLUMN]... ADDRESSFILE\n"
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
            .fetchAlone = "--fetch-bounces sendet nichts; --%1 passt nicht dazu.",
            .sinceValue = "--since erwartet einen Tag als JJJJ-MM-TT, nicht \"%1\".",
            .fetchFailed = "Die Rückläufer ließen sich nicht von %1 abholen: %2",
            .serverReply = "Antwort des Servers: %1",
            .windowSummary = "Rückläufer von %1:\ngesendet %2, zurückgekommen %3, verzögert %4, ohne Zeile eines "
                             "Versands %5.",
            .failedCount = "%1 nicht zugestellt, aber nicht dauerhaft.",
            .copiesKept = "Kopien in „Gesendet“ abgelegt: %1.",
            .suppressLine = "%1 – %2",
            .moreAddresses = "… und %1 weitere",
            .suppressQuestionOne = "Eine Adresse ist dauerhaft nicht zustellbar:\n%1\n\nAuf die Sperrliste setzen?",
            .suppressYes = "Auf die Sperrliste",
            .suppressNo = "Nicht sperren",
            .suppressCancel = "Abbrechen",
            .suppressedWindow = "%1 Adressen stehen jetzt auf der Sperrliste %2.",
            .suppressedWindowOne = "Die Adresse steht jetzt auf der Sperrliste %1.",
            .waitingToFetch = "Rückläufer abholen in %1",
            .fetchingLabel = "Rückläufer abholen ...",
            .statusLine = "%1 gesendet, %2 zurückgekommen, %3 verzögert",
            .fetchWaits = "Die Rückläufer lassen sich abholen, wenn der Versand zu Ende ist.",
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
    .presets =
        {
            .internalOnly = "Achtung: %1 stellt nur an Empfänger der eigenen Organisation zu (seit 2025). Mails an "
                            "Adressen außerhalb werden abgewiesen; für Rundschreiben an Mitglieder oder Kunden "
                            "taugt der Server nicht, dafür braucht es einen Relay-Dienst.",
            .withRegion = "%1, Region %2",
            .relayMode = "%1: Relay-Modus, eine Verbindung für bis zu %2 Mails, ohne die festen Wartezeiten.",
            .ports = "Ports: %1 mit STARTTLS, %2 mit TLS von Anfang an.",
            .portsStartTls = "Port: %1 mit STARTTLS.",
            .limits = "Grenzen eines neuen Kontos: %1. Die Ihres Kontos tragen Sie in Postello.ini ein "
                      "(MailsProSekunde, MailsProMinute, EmpfaengerProTag; 0 schaltet eine Grenze ab).",
            .noLimits = "Keine festen Grenzen veröffentlicht; die Ihres Kontos tragen Sie in Postello.ini ein "
                        "(MailsProSekunde, MailsProMinute, EmpfaengerProTag).",
            .perSecond = "Mails je Sekunde: %1",
            .perMinute = "Mails je Minute: %1",
            .perDay = "Empfänger am Tag: %1",
            .recipientsPerMail = "Empfänger je Mail: %1",
            .runNote = "postello-send: %1",
            .tooManyRecipients = "Die Mail hat %1 Empfänger; der Server nimmt höchstens %2 je Mail.",
        },
    .mailbox =
        {
            .dialogTitle = "Postfach (IMAP)",
            .serverCaption = "IMAP-Server:",
            .portCaption = "Port:",
            .securityCaption = "Sicherheit:",
            .securityItems = {"TLS", "STARTTLS", "keine (nur auf diesem Rechner)"},
            .loginNote = "Anmeldung wie beim SMTP-Server: %1",
            .bounceFolderCaption = "Ordner für verarbeitete Rückläufer:",
            .bounceFolderHint = "leer: sie bleiben im Posteingang",
            .sentCopyOption = "Kopie in 'Gesendet' ablegen",
            .keepsCopyItself = "%1 legt selbst eine Kopie ab",
            .ownClientOnly = "Nur beim Versand mit Postello selbst, nicht über das Standard-Mailprogramm.",
            .sentFolderCaption = "Ordner für die Kopien:",
            .sentFolderHint = "leer: der Ordner „Gesendet“ des Servers",
            .saveButton = "Speichern",
            .cancelButton = "Abbrechen",
            .badPort = "„%1“ ist kein Port; gemeint ist eine Zahl von 1 bis 65535.",
            .bounceWaitCaption = "Nach dem Versand Rückläufer abholen nach",
            .bounceWaitUnit = "Minuten (0: nicht)",
            .badBounceWait = "„%1“ sind keine Minuten; gemeint ist eine Zahl von 0 bis %2.",
            .copyFailedLine = "Keine Kopie in „Gesendet“ für Zeile %1 (%2): %3",
            .noSentFolder = "Das Postfach nennt keinen Ordner für gesendete Mails; bitte einen in den "
                            "Postfach-Einstellungen nennen.",
            .copiesGivenUp = "keine Verbindung zum Postfach, in diesem Lauf kein weiterer Versuch (%1)",
            .copiesCounted = "Kopien in „%2“: %1 abgelegt, %3 nicht.",
            .copyNotNeeded = "%1 legt selbst eine Kopie in „Gesendet“ ab; --sent-copy legt keine zweite dazu.",
        },
};
