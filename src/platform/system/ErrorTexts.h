#pragma once

#include "platform/system/Text.h"

// The sentences of the program's errors, one field each; the language tables (window/Texts)
// fill them in German and English. An error names its field and carries the values for
// %1, %2, ...; a server's reply follows the sentence after ": ".
struct ErrorTexts
{
    // Files
    Text fileCannotOpen; // %1 path, %2 the system's reason
    Text fileCannotRead; // %1 path, %2 the system's reason
    Text fileMissing;    // %1 path: a file the user named is not there
    Text fileNotRegular; // %1 path: a folder, a named pipe or a device where a file was named
    Text iniCannotWrite; // %1 path
    Text mailFileCannotWrite; // a dry run's .eml file: %1 path, %2 the system's reason
    Text systemReason;   // %1 the system's reason, as it gives it
    Text sendLogFolder;  // %1 the folder that cannot be made, %2 ": " and the system's reason, or nothing
    Text sendLogNotOpen;
    Text passwordNotProtected; // %1 why
    Text passwordKeyInvalid;   // %1 the key file
    Text passwordNoRandom;
    Text passwordNoKeyFolder;
    Text passwordSystemError;  // %1 the system's error number
    Text progressRange;  // %1 minimum, %2 maximum

    // Addresses and attachments
    Text addressHasControl;    // %1 the address
    Text addressHasAngle;      // %1 the address
    Text rowNoAddress;         // %1 row
    Text rowSeveralAddresses;  // %1 row, %2 the field
    Text rowInvalidAddress;    // %1 row, %2 the field
    Text fieldPathSeparator;   // %1 row, %2 the attachment path
    Text attachmentCannotOpen; // %1 path, %2 the system's reason
    Text attachmentCannotRead; // %1 path, %2 the system's reason
    Text attachmentTooLarge;   // %1 path
    Text mailNotWritten;

    // The connection (%1 the server as host:port)
    Text connectionClosed;
    Text connectionFailed; // %2 the system's reason
    Text serverClosed;
    Text connectTimeout;
    Text replyTimeout;
    Text stoppedByUser; // %1 the server: the user stopped; the connection was closed at once
    Text dataNotTaken;
    Text lineTooLong;
    Text tlsFailed; // %2 the TLS library's reasons
    Text handshakeTimeout;
    Text dataAfterStartTls;
    Text noTlsLibrary;
    Text tlsNeedsHandler;
    Text noConnection;

    // The SMTP session; the refusals are followed by the server's reply
    Text noSmtpReply;     // %1 what came
    Text replyTooLong;    // %1 lines, %2 bytes
    Text replyCodesMixed; // %1, %2 the codes
    Text sessionRefused;  // %1 host
    Text greetingRefused;
    Text startTlsRefused;
    Text noStartTls;       // %1 host
    Text unencryptedLogin; // %1 host
    Text loginRefused;     // %1 the method, %2 the provider's reason in brackets or nothing
    Text noLoginOffered;   // %1 host
    Text noKnownLogin;     // %1 host, %2 the methods it offers
    Text loginNotReady;    // %1 host, %2 the methods
    Text challengeNotBase64;
    Text loginAskedMore;
    Text skeyChallenge;
    Text otpChallenge;
    Text noRecipient;
    Text senderRefused;    // %1 the address
    Text recipientRefused; // %1 the address
    Text dataRefused;
    Text messageRefused;

    // The IMAP session (%1 the server as host:port); a refusal is followed by the server's answer
    Text imapRefused;         // %1 the server, %2 the command
    Text imapUnreadable;      // %2 what came
    Text imapTooLarge;        // %2 items, %3 bytes: the answers to one command run beyond them
    Text imapLiteralTooLarge; // %2 the announced size, %3 the bytes still allowed
    Text imapServerEnded;     // the server said BYE before the command was done
    Text imapNoFolder;        // %2 the folder's name

    // OAuth 2.0 (%1 the provider's host where one is named; %2 the provider's reason)
    Text endpointNotHttps;    // %1 the address
    Text providerTimeout;
    Text providerUnreachable;
    Text providerNoJson;
    Text signInNoLongerAccepted;
    Text tokenRequestRefused;
    Text noAccessToken;
    Text tokenTypeNotBearer; // %1 host, %2 the token type
    Text redirectRefused;    // %1 host, %2 where it redirected to
    Text noStoredSignIn;
    Text noDeviceEndpoint;
    Text deviceSignInRefused;
    Text deviceAnswerIncomplete;
    Text signInCancelled;
    Text codeExpired;
    Text signInRefused;       // the user said no
    Text signInRefusedReason; // %1 the provider's reason
    Text signInRefusedBy;     // %1 host, %2 what was wrong
    Text signInNotInTime;
    Text signInNeedsSettings;
    Text noRedirectPort;
    Text noCodeInAnswer;
    Text answerOfOtherSignIn;
    Text noRefreshToken;
    Text noBrowserSignIn;
    Text oauthWithoutSignIn;
    // The mailbox (IMAP) with an OAuth sign-in: the grant lacks the scope the mailbox needs
    // (%1 the scope), or the mailbox server refused the token even after a renewal (%1 the
    // server, %2 its answer); both ask the user to sign in again. The server offers no login
    // with a token (%1 the server).
    Text mailboxScopeMissing;
    Text mailboxTokenRefused;
    Text mailboxNoTokenLogin;

    // A refusal of the sender, the account or the connection: what the provider means and
    // what to do (the server's reply follows). A login with a wrong user name or password; a
    // password login switched off for the mailbox; mail from the sender's domain taken for
    // unauthenticated; the account may not send as the sender; the account blocked; limits of
    // the organisation; too many mails too fast; the day's limit reached.
    Text accountLoginRefused;
    Text accountPasswordLoginOff;
    Text accountNotAuthenticated;
    Text accountSendAsDenied;
    Text accountBlocked;
    Text accountTenantLimit;
    Text accountRateLimit;
    Text accountDailyLimit;

    // Spreadsheets (%1 the file)
    Text sheetDamaged;             // %2 what is wrong
    Text sheetProtected;
    Text sheetTooLarge;            // %2 the bound in MB
    Text sheetNotFound;            // %2 the sheet asked for, %3 the sheets the file has
    Text sheetFormulaWithoutValue; // %2 the row, %3 the cell

    // The suppression list (%1 the file): larger than %2 MB; more than %2 lines; line %2
    // longer than %3 bytes.
    Text suppressionTooLarge;
    Text suppressionTooManyLines;
    Text suppressionLineTooLong;

    // vCard files (%1 the file's path, %2 the line)
    Text vcardTooLarge;        // %2 the limit in MB
    Text vcardNoCard;
    Text vcardNoEnd;           // %2 the line of the card's BEGIN:VCARD
    Text vcardBeginInCard;
    Text vcardNoColon;
    Text vcardEndWithoutBegin;

    // What is wrong in a damaged spreadsheet (%1 the file): no workbook, no sheet at all, a
    // part of the file missing (%2 the part), the part of a sheet missing (%2 the sheet), an
    // entry that cannot be read, a cell naming a text the file does not hold (%2 the cell, %3
    // the text's number), XML the parser refuses (%2 its reason, %3 the line).
    Text sheetNoWorkbook;
    Text sheetNoSheets;
    Text sheetPartMissing;
    Text sheetSheetPartMissing;
    Text sheetUnreadable;
    Text sheetCellNoText;
    Text sheetXmlError;
    // What a sheet would build beyond its bounds (%1 the file, %2 the sheet, %3 the cell where
    // it runs over, %4 the bound): too many cells with text, too much text together, one cell
    // too long; a shared text too long (%2 its number, %3 the bound).
    Text sheetTooManyCells;
    Text sheetTooMuchText;
    Text sheetCellTooLong;
    Text sheetSharedTextTooLong;
    // A formatted mail text (%1 its file): over the size bound (%2 MB), no regular file,
    // making too many blocks and spans (%1 the bound, without a file); a picture of it that may not go out
    // (%1 the path).
    Text formattedTooLarge;
    Text formattedNotAFile;
    Text formattedTooComplex;
    Text formattedFileTooComplex; // %1 the file, %2 the bound
    Text pictureNotAllowed;
};
