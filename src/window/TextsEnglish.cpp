// The English texts of the program.
#include "window/TextTables.h"

#include "window/MainFormDesign.h"

namespace {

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
    {Control::BounceBut, -1, "Fetch bounces"},
    {Control::MailboxBut, -1, "Mailbox ..."},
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

} // namespace

const Texts EnglishTexts = {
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
            .signedInWithoutMailbox = "The sign-in was not granted access to the mailbox (%1): mails go out, "
                                      "but bounces cannot be fetched with it. Allow the access when signing in.",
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
            .sentCopyOrNot = "--sent-copy and --no-sent-copy exclude each other.",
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
            .mailboxScopeMissing =
                "The sign-in does not allow access to the mailbox (it was not granted %1). Please sign in again: "
                "choose \"Configuration\", then the button beside \"Sign-in:\" and \"Sign in\" there, or run "
                "postello-send --sign-in.",
            .mailboxTokenRefused =
                "The sign-in does not allow access to the mailbox: %1 refused it (%2). Please sign in again: "
                "choose \"Configuration\", then the button beside \"Sign-in:\" and \"Sign in\" there, or run "
                "postello-send --sign-in. At Microsoft 365, IMAP must also be switched on for the mailbox.",
            .mailboxNoTokenLogin = "The mailbox server %1 offers no login with an OAuth 2.0 sign-in (XOAUTH2 or "
                                   "OAUTHBEARER).",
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
            .rowBounced = "Bounced: %1",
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
                     "Relay of the settings file (1 on, 0 off); without the key relay mode for the known relay "
                     "services by the server's name, else one connection per mail.",
            .perConnection = "With --relay: at most N mails on one connection (sets --relay). Default: "
                             "MailsProVerbindung of the settings file, else the relay service's (SendGrid: 5000), else "
                             "100.",
            .scheduleTimer = "Send nothing now: with --mailing FILE, set a systemd user timer that starts "
                             "\"postello-send --mailing FILE --resume --continue\" at the next allowed time (start, "
                             "sending hours, daily limit), also after a restart, and removes itself when the mailing is "
                             "done. Linux with systemd only.",
            .sentCopy = "Keep a copy of each mail in the mailbox's Sent folder (IMAP, set up under \"Mailbox "
                        "...\"), also when the settings do not; not for providers that keep one themselves (Microsoft "
                        "365, Gmail, iCloud).",
            .noSentCopy = "Keep no copy in Sent, also when the settings do.",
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
    .checkUsage = "usage: postello-check [--english] [--keep-duplicates] [--suppress FILE] [--send-log FILE] "
                  "[--sheet NAME] [--column MEANING=COLUMN]... ADDRESSFILE\n"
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
            .fetchAlone = "--fetch-bounces sends nothing; --%1 does not go with it.",
            .sinceValue = "--since wants a day as YYYY-MM-DD, not \"%1\".",
            .fetchFailed = "The bounces could not be fetched from %1: %2",
            .serverReply = "The server's reply: %1",
            .windowSummary = "Bounces from %1:\nsent %2, bounced %3, delayed %4, without a row of a run %5.",
            .failedCount = "%1 not delivered, but not for good.",
            .copiesKept = "Copies kept in \"Sent\": %1.",
            .suppressLine = "%1 – %2",
            .moreAddresses = "… and %1 more",
            .suppressQuestionOne = "One address cannot be delivered to for good:\n%1\n\nPut it on the suppression list?",
            .suppressYes = "Suppress them",
            .suppressNo = "Do not suppress",
            .suppressCancel = "Cancel",
            .suppressedWindow = "%1 addresses are now on the suppression list %2.",
            .suppressedWindowOne = "The address is now on the suppression list %1.",
            .waitingToFetch = "Fetching bounces in %1",
            .fetchingLabel = "Fetching bounces ...",
            .statusLine = "%1 sent, %2 bounced, %3 delayed",
            .fetchWaits = "The bounces can be fetched once the run has ended.",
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
    .presets =
        {
            .internalOnly = "Warning: %1 delivers only to recipients in your own organisation (since 2025). Mails "
                            "to addresses outside it are refused; it does not serve a mailing to members or "
                            "customers, which needs a relay service.",
            .withRegion = "%1, region %2",
            .relayMode = "%1: relay mode, one connection for up to %2 mails, without the fixed waits.",
            .ports = "Ports: %1 with STARTTLS, %2 with TLS from the first byte.",
            .portsStartTls = "Port: %1 with STARTTLS.",
            .limits = "Limits of a new account: %1. Enter your account's in Postello.ini (MailsProSekunde, "
                      "MailsProMinute, EmpfaengerProTag; 0 switches a limit off).",
            .noLimits = "No fixed limits published; enter your account's in Postello.ini (MailsProSekunde, "
                        "MailsProMinute, EmpfaengerProTag).",
            .perSecond = "mails a second: %1",
            .perMinute = "mails a minute: %1",
            .perDay = "recipients a day: %1",
            .recipientsPerMail = "recipients a mail: %1",
            .runNote = "postello-send: %1",
            .tooManyRecipients = "The mail has %1 recipients; the server takes at most %2 a mail.",
        },
    .mailbox =
        {
            .dialogTitle = "Mailbox (IMAP)",
            .serverCaption = "IMAP server:",
            .portCaption = "Port:",
            .securityCaption = "Security:",
            .securityItems = {"TLS", "STARTTLS", "none (this computer only)"},
            .loginNote = "Login as for the SMTP server: %1",
            .bounceFolderCaption = "Folder for processed bounces:",
            .bounceFolderHint = "empty: they stay in the inbox",
            .sentCopyOption = "Keep a copy in Sent",
            .keepsCopyItself = "%1 keeps a copy itself",
            .ownClientOnly = "Only when Postello itself sends, not through the standard mail program.",
            .sentFolderCaption = "Folder for the copies:",
            .sentFolderHint = "empty: the server's Sent folder",
            .saveButton = "Save",
            .cancelButton = "Cancel",
            .badPort = "\"%1\" is no port; meant is a number from 1 to 65535.",
            .bounceWaitCaption = "After a run, fetch bounces after",
            .bounceWaitUnit = "minutes (0: never)",
            .badBounceWait = "\"%1\" are no minutes; meant is a number from 0 to %2.",
            .copyFailedLine = "No copy in Sent for row %1 (%2): %3",
            .noSentFolder = "The mailbox names no folder for sent mail; please name one in the mailbox settings.",
            .copiesGivenUp = "no connection to the mailbox, no further try in this run (%1)",
            .copiesCounted = "Copies in \"%2\": %1 kept, %3 not.",
            .copyNotNeeded = "%1 keeps a copy in Sent itself; --sent-copy adds no second one.",
        },
};
