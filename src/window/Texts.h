#pragma once

#include "platform/system/ErrorTexts.h"
#include "platform/system/Text.h"
#include "window/Language.h"
#include "window/WindowOps.h"

#include <QString>
#include <span>

// Every text of the program that differs between the two interface languages: one table per
// language, each filled by field name, so that a text missing from one of them does not
// compile. The few texts that are the same in both languages (the `Sendlab` texts, the
// bilingual notes of the error list, the mail program's messages) stay beside the code that
// shows them.

// A caption or item text of a control. `item` -1 is the control's caption or text, 0 and up
// an item of a radio group.
struct CaptionText
{
    Control control;
    int item;
    const char *text;
};

// A placeholder that the settings edits show while no password is stored.
struct PlaceholderText
{
    Control control;
    const char *prefix; // put before `example`, or the whole text when there is no example
    const QString *example;
};

// What postello-send prints (the server's reply stays as it came).
struct CommandTexts
{
    Text tryHelp;           // after a refused command line
    Text errorPrefix;       // before an error that a window would show in its error box
    Text errorListHeading;  // before the lines of the error window
    Text cannotRead;        // %1 one of fileKinds, %2 path
    Text notAFile;          // %1 one of fileKinds, %2 path: a folder, a named pipe or a device
    Text fileKinds[4];      // address file, mail-text file, attachment, settings file
    Text cannotWriteFolder; // %1 folder
    Text imported;          // %1 imported, %2 refused
    Text noRecipient;       // %1 the address file
    Text beyondLast;        // %1 --first or --last, %2 its row, %3 the last row
    Text lastBeforeFirst;   // %1 last, %2 first
    Text stoppedBeforeFirst;
    Text allAddressesValid;  // %1 rows
    Text addressesWouldFail; // %1 failing, %2 rows
    Text mailOk;             // %1/%2 index and total, %3 the address
    Text mailFailed;
    Text mailUnknown;
    Text mailSkipped;
    Text refusedForNow; // %1/%2, %3 address, %4 the error, %5 next try, %6 seconds
    Text stopping;
    Text sendLocked;
    Text sentVerb;    // "sent" in "%1 of %2 mails sent"
    Text writtenVerb; // the same for a dry run
    Text skippedPart; // %1 rows left out
    Text resumeHint;
    Text endedWithError; // %1 done, %2 total, %3 verb, %4 skippedPart or nothing, %5 next row
    Text runMailFailed;  // %1 row, %2 done, %3 total, %4 verb, %5 skippedPart
    Text runMailUnknown; // as runMailFailed
    Text runStopped;     // %1 last row done, %2 done, %3 total, %4 verb, %5 skippedPart, %6 next row
    Text allWritten;     // %1 done, %2 total, %3 folder
    Text allSent;        // %1 done, %2 total, %3 skippedPart
    Text sentBefore;     // %1 the send log
    Text previewBeyond;  // %1 row, %2 last row
    Text previewDone;    // %1 row
    Text signInNeedsClientId;
    Text openBrowser;
    Text enterCode; // %1 address, %2 code
    Text signedIn;  // %1 account, %2 settings file
    // After it: the provider granted sending but not the mailbox (%1 the scope it lacks).
    Text signedInWithoutMailbox;
};

// The reasons postello-send gives for a command line it refuses.
struct OptionTexts
{
    Text unexpectedArgument; // %1 the argument
    Text signInAlone;        // %1 the option that does not go with --sign-in
    Text providerValues;
    Text signInOnly; // %1 the option
    Text required;   // %1 the option
    Text needFiles;
    Text emptySubject;
    Text attachNeedsFile;
    Text wantsValue;  // %1 option, %2 one of expected, %3 what was given
    Text expected[4]; // form, priority, a row, the pause
    Text sentCopyOrNot; // --sent-copy with --no-sent-copy
    Text resumeOrResend;
    Text mailerValues; // %1 what was given
    Text configNeedsFile;
    Text dryRunNeedsFolder;
    Text dryRunNotSystem;
    Text checkNotDryRun;
    Text checkNotPreview;
    Text previewNotDryRun;
};

// Sending within the providers' rules: refused recipients, sending limits, the suppression
// list and the unsubscribe header.
struct RuleTexts
{
    // `Status` at the end of a run that went on past refused recipients: sent (%1), failed
    // or refused (%2), skipped (%3) and left (%4).
    Text keepGoingCounts;
    // The message box after such a run when recipients were refused (%1 sent, %2 refused,
    // %3 their rows).
    Text refusedBox;
    // postello-send's last line after such a run (%1 done, %2 total, %3 verb, %4 skippedPart,
    // %5 refused, %6 their rows).
    Text runRefused;
    // The suppression list: the error list's line for an imported row on it (%1 row, %2
    // address); postello-send's line for a row left out for it (%1/%2 index and total, %3
    // address); the grid's context menu item that adds a row's address; the confirmation
    // (%1 address, %2 the list's file); --suppress without a file.
    Text suppressedRow;
    Text mailSuppressed;
    Text suppressMenuItem;
    Text suppressAdded;
    Text suppressNeedsFile;
    // Sending limits: `Sendlab` while waiting for the minute's limit (%1 seconds); the message
    // box when the day's limit ended a run (%1 the limit, %2 the row to go on from, %3 from
    // when); postello-send's last line then (%1 limit, %2 done, %3 total, %4 verb, %5
    // skippedPart, %6 from when, %7 the row); --per-minute or --per-day without a count (%1
    // the option, %2 what was given).
    Text minuteWait;
    Text dailyLimitBox;
    Text runDailyLimit;
    Text wantsCount;
    // Going on past refused recipients: the message box when the server refused so many in a
    // row that the run stopped (%1 how many, %2 the row to go on from, %3 its last reply);
    // postello-send's last line then (%1 how many, %2 done, %3 total, %4 verb, %5
    // skippedPart, %6 the row to go on from, %7 the last reply).
    Text tooManyRefusalsBox;
    Text runTooManyRefusals;
    // The unsubscribe header: an address that is no https address (%1); one without a
    // recipient field (%1); one with an unknown field (%1 the address, %2 the field).
    Text unsubscribeNotHttps;
    Text unsubscribeNoField;
    Text unsubscribeUnknownField;
};

// What the import tells of its rows, and the state of each row after a run.
struct ListStateTexts
{
    // The error list's line for a duplicate row that stays (%1 its row, %2 the row it
    // repeats, %3 name, %4 address), or that was left out (%1 name, %2 address, %3 the row it
    // repeats); the question after an import with duplicates (%1 how many, %2 their rows) and
    // its two answers.
    Text duplicateKept;
    Text duplicateLeftOut;
    Text duplicatesQuestion;
    Text leaveOutDuplicates;
    Text keepDuplicates;
    // `Status` while a run goes through its rows (%1 the mail under way, %2 the range's mails).
    Text runPosition;
    // A grid row's state after a run, as its tooltip says it: sent, failed (%1 why), maybe
    // sent (%1 why), left out as sent before, left out for the suppression list, not reached.
    Text rowSent;
    Text rowFailed;
    Text rowUnsure;
    Text rowSkipped;
    Text rowSuppressed;
    Text rowLeft;
    // ... and bounced, after the reports were fetched (%1 the reason: status and the server's words).
    Text rowBounced;
};

// Several attachments, copies, the test mail and the formatted text (one block, for the
// mail as people write it today).
struct ComposeTexts
{
    Text attachmentEveryRow;   // error list: %1 one of attachmentFaults, %2 path (a file without fields)
    Text mailTooLargeRow;      // error list: %1 row, %2 size in MB, %3 the limit in MB, %4 " (the files)" or nothing
    Text mailTooLargeEveryRow; // error list: %1 size in MB, %2 the limit in MB, %3 " (the files)" or nothing
    Text mailsRefused;         // %1 rows: attachments missing or the mail too large
    Text copyKinds[3];         // Cc, Bcc, Reply-To
    Text copyNotAddress;       // %1 one of copyKinds, %2 the entry
    Text copyUnknownField;     // %1 one of copyKinds, %2 the entry
    Text copyRowFault;         // %1 row, %2 one of copyKinds, %3 the entry or value
    Text testMailMenuItem;     // the grid's context menu
    Text testMailSubject;      // %1 the subject
    Text testMailSent;         // %1 row, %2 the sender's address
    Text testMailFailed;       // %1 row, %2 the reason
    Text testMailBeyond;       // %1 row, %2 the last row
    // postello-send
    Text copyOptionEmpty;      // %1 the option
    Text sizeLimitValue;       // %1 what was given
    Text testMailAlone;        // %1 the option that does not go with --test-mail
    Text textKinds;            // the mail-text kinds postello-send reads, for a refused --text
    // The attachments and copies dialog
    Text mailingCaption;
    Text attachmentsLabel;
    Text addAttachment;        // takes the typed path into the list
    Text removeAttachment;
    Text editAttachment;       // opens the chosen entry for editing in the list
    Text browseAttachment;     // a file dialog for the path
    Text attachmentPathHint;   // the grey hint of the empty path field
    Text attachmentMissing;    // after an entry without fields whose file does not exist
    Text attachmentsTotal;     // %1 files, %2 the size in MB
    Text attachmentsMore;      // FName after the first attachment: %1 further ones
    Text copiesSummary;        // FName after the attachments: %1 the copies ("Cc 2, Bcc 1")
    Text copiesHint;           // how to name a column for the copies
    Text sizeLimitLabel;       // the limit, in MB (0: none)
    // The formatting editor
    Text editorCaption;
    Text editorTools[10];      // bold, italic, underline, heading 1, heading 2, paragraph, bullets, numbers, link, picture
    Text linkPrompt;           // the link's address
    Text linkTextPrompt;       // the text the link shows (asked when nothing is selected)
    Text editorDiscard;        // asked before Escape or Cancel throws edits away
    Text editorDiscardYes;
    Text editorDiscardNo;
    // The editor's two menus that put a field or a condition at the cursor: their buttons;
    // the conditions on a woman (with "else" for a man), a man, an undecided sex, and a field
    // (%1) that is not empty.
    Text insertField;
    Text insertCondition;
    Text conditionWoman;
    Text conditionMan;
    Text conditionUndecided;
    Text conditionFilled;
    Text pictureDialog;        // the picture file dialog's caption
    // A picture of the formatted text that may not go out: error list line (%1 the path, %2
    // one of pictureFaults): outside the text's folder and not picked in the editor, no
    // regular file (a folder, a device, a pipe), no picture by its content, unreadable,
    // missing.
    Text pictureRefused;
    Text pictureFaults[5];
};

// A mailing file that cannot be opened: of a newer format (%1 path, %2 its format's number),
// with a value out of range (%1 path, %2 line, %3 key, %4 value), or cut short (%1 path, %2 the
// line it ends at).
struct MailingFileTexts
{
    Text newerFormat;
    Text badValue;
    Text truncated;
};

// postello-send --help: the synopsis, the lines before and after the options, and what each
// option does (the option names and their value names are the same in both languages).
struct HelpTexts
{
    Text synopsis;
    Text intro;
    Text optionsHeading;
    Text addresses;
    Text text;
    Text subject;
    Text attach;
    Text maxSize;
    Text cc;
    Text bcc;
    Text replyTo;
    Text testMail;
    Text form;
    Text title;
    Text english;
    Text priority;
    Text receipt;
    Text first;
    Text last;
    Text pause;
    Text mailer;
    Text config;
    Text dryRun;
    Text check;
    Text preview;
    Text resume;
    Text resend;
    Text mailing;
    Text saveMailing;
    Text signIn;
    Text provider;
    Text clientId;
    Text clientSecret;
    Text user;
    Text browser;
    Text keepGoing;
    Text suppress;
    Text perMinute;
    Text perDay;
    Text maxRefusals;
    Text unsubscribe;
    Text column;
    Text sheet;
    Text keepDuplicates;
    Text fetchBounces;
    Text suppressBounces;
    Text since;
    Text start;
    Text hours;
    Text goOn;
    Text relay;
    Text perConnection;
    Text scheduleTimer;
    Text sentCopy;
    Text noSentCopy;
    Text help;
    Text epilogue; // %1 the send log
};

// Fetching the delivery reports from the sender's mailbox (window and postello-send).
struct BounceTexts
{
    Text fetchButton;      // the window's button
    Text fetching;         // %1 the IMAP server
    Text bouncedLine;      // %1 the address, %2 the reason
    Text delayedLine;      // %1 the address, %2 the reason
    Text failedLine;       // %1 the address, %2 the reason: failed, but not for good
    Text unmatchedLine;    // %1 the address, %2 the reason: no row of the runs
    Text summary;          // %1 mails looked at, %2 reports, %3 rows bounced, %4 delayed, %5 without a row
    Text suppressQuestion; // %1 how many addresses, %2 the addresses
    Text suppressed;       // %1 how many, %2 the addresses
    Text suppressHint;     // postello-send without --suppress-bounces
    Text noImapServer;     // no SMTP server to take the IMAP server from
    Text fetchAlone;       // %1 an option that does not go with --fetch-bounces
    Text sinceValue;       // %1 what was given
    // The window. The reports could not be read (%1 the server, %2 why); the server's reply
    // under it (%1).
    Text fetchFailed;
    Text serverReply;
    // What a fetch found (%1 the server, %2 mails sent, %3 bounced, %4 delayed, %5 without a
    // row); failed but not for good (%1); copies kept in the Sent folder (%1).
    Text windowSummary;
    Text failedCount;
    Text copiesKept;
    // A line of the question's list (%1 the address, %2 the reason); the rest not listed (%1).
    Text suppressLine;
    Text moreAddresses;
    // The question for one address (%1 its line), where suppressQuestion asks for several.
    Text suppressQuestionOne;
    // The question's answers.
    Text suppressYes;
    Text suppressNo;
    Text suppressCancel;
    // After "yes" (%1 how many, %2 the suppression list); for one address (%1 the list).
    Text suppressedWindow;
    Text suppressedWindowOne;
    // `Sendlab` while the end of a run waits before fetching (%1 the countdown), and while fetching.
    Text waitingToFetch;
    Text fetchingLabel;
    // `Status` after a fetch (%1 sent, %2 bounced, %3 delayed).
    Text statusLine;
    // The button clicked while a run goes on.
    Text fetchWaits;
};

// A run's start, its sending hours and going on by itself.
struct ScheduleTexts
{
    // `Sendlab` while the run waits for its start, its hours or the next day (%1 until when,
    // %2 the countdown).
    Text waiting;
    // The paragraph the question at start adds for a run that goes on by itself (%1 when its
    // next mail may go).
    Text keptGoesOn;
    // postello-send's --start and --hours with a value that is no time or no hours (%1).
    Text badStart;
    Text badHours;
    // postello-send --schedule: the timer is set (%1 the unit, %2 when, %3 the command that
    // removes it); it could not be set (%1 why); it needs --mailing; a path no unit can carry.
    Text timerSet;
    Text timerFailed;
    Text timerNeedsMailing;
    Text timerBadPath;
    // The attachments dialog's part for the schedule: its group, the start's check box, the
    // hours' label and hint, the check box for going on by itself; hours that are none (%1).
    Text dialogGroup;
    Text dialogStart;
    Text dialogHours;
    Text dialogHoursHint;
    Text dialogGoOn;
    Text dialogBadHours;
};

// The known SMTP servers (ServerPresetNote): what the settings block tells of one when it is saved.
struct PresetTexts
{
    // The first line for a server that delivers only inside the sender's organisation (%1 the
    // provider).
    Text internalOnly;
    // The provider with its region (%1 provider, %2 region); the relay mode (%1 the provider,
    // %2 the mails one connection carries).
    Text withRegion;
    Text relayMode;
    // The documented ports (%1 with STARTTLS, %2 with TLS from the first byte), or only STARTTLS.
    Text ports;
    Text portsStartTls;
    // The limits (%1 the parts below joined), or none documented; the parts (%1 the count).
    Text limits;
    Text noLimits;
    Text perSecond;
    Text perMinute;
    Text perDay;
    Text recipientsPerMail;
    // postello-send's line before a run through a server with a note (%1 the note).
    Text runNote;
    // A mail with more envelope recipients than the relay takes (%1 how many, %2 the limit).
    Text tooManyRecipients;
};

// The mailbox over IMAP and the copies in "Sent".
struct MailboxTexts
{
    // The mailbox dialog (opened by MailboxBut): its title; the captions of the server, the
    // port, the security and its items (TLS, STARTTLS, none); the login note (%1 the SMTP
    // login); the folder for processed bounces with its hint; the option of the copy in "Sent",
    // what it says when the provider keeps one itself (%1 the provider) or when the system's
    // mail program sends, the folder for the copies with its hint; its two buttons.
    Text dialogTitle;
    Text serverCaption;
    Text portCaption;
    Text securityCaption;
    Text securityItems[3];
    Text loginNote;
    Text bounceFolderCaption;
    Text bounceFolderHint;
    Text sentCopyOption;
    Text keepsCopyItself;
    Text ownClientOnly;
    Text sentFolderCaption;
    Text sentFolderHint;
    Text saveButton;
    Text cancelButton;
    Text badPort; // %1 what was typed
    // The minutes after a run before its end fetches the bounces: caption, the unit beside the
    // field, and what is said of a value that is none (%1 what was typed, %2 the most).
    Text bounceWaitCaption;
    Text bounceWaitUnit;
    Text badBounceWait;
    // A copy that was not kept: its line in the error window and in postello-send (%1 the
    // row, %2 the address, %3 why); why: the server names no folder for sent mail; the run
    // gave up after connections that failed (%1 the last reason).
    Text copyFailedLine;
    Text noSentFolder;
    Text copiesGivenUp;
    // postello-send at the end of a run: copies kept (%1) in the folder (%2), not kept (%3);
    // --sent-copy for a provider that keeps one itself (%1 the provider).
    Text copiesCounted;
    Text copyNotNeeded;
};

struct Texts
{
    // Captions and item texts the flags write.
    std::span<const CaptionText> captions;
    // The placeholders of the six settings edits.
    std::span<const PlaceholderText> placeholders;
    // The grid headings, columns 0 to 6 of row 0.
    Text headings[7];

    // The salutation codes of the grid's column "Anr.".
    Text maleCode;
    Text femaleCode;
    Text undecidedCode;

    // Messages of the send run: an empty subject; a range whose last row lies before the first
    // (%1 last, %2 first); a pause text that is no whole number (%1 the text, %2 the row).
    Text noSubject;
    Text rangeReversed;
    Text pauseNotANumber;
    // The sender check before the first mail: no sender; a sender that is not one address
    // (%1 the text); and, behind either, what to do.
    Text noSender;
    Text senderNotOneAddress;
    Text fixSender;

    // Recipient fields ({{Vorname}}, ...) in the subject, the mail text and the attachment
    // path: an unknown name (%1 the field as written, %2 the place, %3 line, %4 column, %5
    // the field names of this language); an unclosed field (%1 its start as written, %2 ..
    // %4 as for the unknown name); the places: subject, mail text, attachment path; the sentence added
    // when a run refuses to start.
    Text fieldUnknown;
    Text fieldUnclosed;
    // Conditions and formats, with %1 .. %4 as above: a word after "{{#" or "{{/" that is no
    // keyword; a condition never closed; an "else" or end without its condition (or a second
    // "else"); conditions deeper than %5; a format that is none; a cell (%6) of row %5 that
    // the field's date or number format cannot show.
    Text fieldUnknownKeyword;
    Text conditionOpen;
    Text conditionStray;
    Text conditionTooDeep;
    Text fieldUnknownFormat;
    Text fieldNotDateOrNumber;
    // Subject, mail text, attachment path, copy entries (Cc, Bcc, reply address).
    Text fieldPlaces[4];
    Text nothingSent;
    // Personal attachments checked before the first mail: the error list's line (%1 row,
    // %2 what is wrong, %3 path); what can be wrong: missing, unreadable, a field value with
    // a path character; the message when rows were listed (%1 how many).
    Text attachmentRow;
    Text attachmentFaults[3];
    Text attachmentsRefused;

    // The preview: the grid's context menu item, the window's caption (%1 row), the
    // attachment field without attachment, and an attachment with its fault (%1 name, %2
    // one of attachmentFaults).
    Text previewMenuItem;
    Text previewCaption;
    Text previewNoAttachment;
    Text previewAttachmentFault;

    // The send log: it cannot be opened or written (%1 its path, %2 the system's reason); the
    // line under a failed mail in the error window that says where it is (%1 its path).
    Text sendLogFailed;
    Text sendLogNote;
    // One run at a time per send log: another run holds its lock (%1 the send log, %2 the
    // lock file, %3 its holder or lockHolderUnknown); the lock file cannot be made (%1 the
    // lock file with the reason, %2 the send log).
    Text runLocked;
    Text lockHolderUnknown;
    Text runLockFailed;
    // While a run goes on, what would change the list under it waits until the run has ended:
    // a sort by a heading click, an import (also by opening a mailing), and the row menu's
    // entry onto the suppression list.
    Text sortWaits;
    Text importWaits;
    Text suppressWaits;
    // The question when the log shows rows of the range sent before with the same mail and
    // list: how many were sent (%1) and when (%2: one time, or timeSpan of the first and the
    // last), %3 their rows; that the mailing changed since; the rows whose mail may have gone
    // out (%1 how many, %2 their numbers), the
    // question itself and its three buttons.
    Text resumeSent;
    Text resumeMailingChanged;
    Text resumeUnknown;
    Text resumeAsk;
    Text resumeSkip;
    Text resumeSendAgain;
    Text resumeCancel;
    Text timeFormat; // QDateTime::toString format of the times named
    Text timeSpan;   // %1 to %2
    // `Sendlab` while a temporarily refused mail waits for its next try (%1 the time left, m:ss).
    Text retryWait;
    // The system's reasons a file cannot be written: the disk is full, permission denied, a
    // read-only file system.
    Text fileFaults[3];
    // The short confirmation after the settings were saved (%1 the settings file).
    Text configSaved;
    // `Status` of the sending window at the end of a run: how many mails were sent (%1),
    // failed (%2) and left out as sent before (%3).
    Text runCounts;
    // The line under a failed mail in the error window (%1 the reason with the server's reply).
    Text failedMailReason;
    // The message box at the end of a run that stopped at a failed mail (%1 its row, %2 the
    // reason), or at a mail that got no answer (%3 the row after it).
    Text runFailedBox;
    Text runUnknownBox;

    // The sign-in beside the login type OAuth 2.0: the caption in front of it (instead of the
    // password's), the state when signed in (%1 the account) and when not.
    Text signInCaption;
    Text signedInAs;
    Text notSignedIn;
    // Told at start when the stored password could not be read.
    Text unreadablePassword;
    // OAuth 2.0 chosen before the settings file names the app registration (%1 the file).
    Text oauthRegistrationMissing;
    // The box that waits while the user signs in in the browser.
    Text browserSignInWait;
    // The stored sign-in is no longer good (%1 why: signInRevoked or signInMissing).
    Text signInAgain;

    // postello-send's own lines, and its reasons for refusing a command line.
    CommandTexts command;
    OptionTexts options;
    // The sentences of errors (ErrorSentence makes them).
    ErrorTexts errors;

    // OAuth 2.0 with the real providers: the client secret of postello-send --sign-in (an
    // empty --client-secret; "-" with nothing on standard input); the stored sign-in refused by
    // the provider (revoked or expired, %1 its answer) or none stored, which signInAgain wraps;
    // what Google's apps in the status "Testing" add to it.
    Text clientSecretEmpty;
    Text clientSecretNotOnInput;
    Text signInRevoked;
    Text signInMissing;
    Text googleTestingNote;
    // The sign-in dialog, opened by the sign-in state beside "Anmeldung:" / "Sign-in:": its
    // title; the captions of the provider, client ID, client secret, an own provider's
    // endpoints and scopes, and the account; the provider names (Microsoft 365, Google, own);
    // where the client ID comes from, per provider; the client secret's placeholder; the
    // buttons; the message when the account is empty.
    Text signInDialogTitle;
    Text signInProviderCaption;
    Text signInClientIdCaption;
    Text signInClientSecretCaption;
    Text signInAuthorizationUrlCaption;
    Text signInTokenUrlCaption;
    Text signInDeviceUrlCaption;
    Text signInScopesCaption;
    Text signInAccountCaption;
    Text signInProviderNames[3];
    Text signInClientIdHelp[3];
    Text signInClientSecretHint;
    Text signInButton;
    Text signOutButton;
    Text signInCancelButton;
    Text signInCloseButton;
    Text signInNeedsAccount;

    // The security choice beside the port (cboSecurity): its first item says what the port
    // decides (%1 one of securityKinds: plain, STARTTLS, TLS); the other three are STARTTLS,
    // TLS and plain.
    Text securityByPort;
    Text securityKinds[3];

    // The mailing that survives: a mailing file that cannot be written (%1 path, %2 the
    // system's reason) or is none (%1 path); the question at start after a run that did not
    // finish, or after a program that did not close (%1 the list, %2 the subject, %3 when it
    // was last changed), its buttons; the list's name when there is none; the confirmation
    // after saving (%1 path); the paragraph of the resume
    // question for rows that got another mail from this program within a day (%1 how many,
    // %2 when).
    Text mailingCannotWrite;
    Text mailingNotAMailing;
    Text keptRunUnfinished;
    Text keptNotClosed;
    Text keptAtClose; // a mailing edited and not saved when the window was closed (%1 list, %2 subject, %3 when)
    Text keptRestore;
    Text keptDiscard;
    Text noListName;
    Text mailingSaved;
    Text recentOtherMail;
    MailingFileTexts mailingFile;

    // Sending within the providers' rules.
    RuleTexts rules;

    // Several attachments, copies, the test mail, the formatted text.
    ComposeTexts compose;
    // The import's warnings and duplicates, the run's position and each row's state after it.
    ListStateTexts listState;
    // Address lists: the error window's caption; behind each refused line of an import, why
    // (no first name, a role address, an empty quoted field, more than 64000 recipients, an
    // empty line); a file in which no line holds a valid mail address (%1 the file).
    Text refusedWindowCaption;
    Text refusalReasons[5];
    Text notAnAddressList;
    // A list without a single row below its headings, or without any line (%1 the file).
    Text listWithoutRows;
    // Lists with headings: what a column gives (%1 its number, %2 its heading, %3 one of
    // columnMeanings: a further field, first name, last name, display name, address, title,
    // salutation, not used); why a column cannot be a field (%1 number, %2 heading: a name two
    // columns share, a built-in field's name, braces in it); a --column choice that names no
    // column (%1 the choice, %2 the headings) or no meaning (%1 number, %2 the meaning asked).
    Text columnLine;
    Text columnMeanings[8];
    Text columnProblems[5];
    // No column gives the address (%1 the file, %2 the headings), or the first name.
    Text noAddressColumn;
    Text noFirstNameColumn;
    Text noAddressColumnChosen; // the same in the column dialog
    Text columnsWithoutHeadings; // --column for a list without headings (%1 the file)
    // The column dialog: its caption, the line above the columns (%1 the file), the headings
    // of its table (heading, first rows, choice), and its button.
    Text columnDialogCaption;
    Text columnDialogIntro;
    Text columnDialogIntroFields; // a vCard file: its fields have names, there is no line of headings
    Text columnDialogHeadings[3];
    Text columnDialogImport;

    // postello-send --help; postello-check's usage line; the mailing file dialogs' titles
    // (open, save) and filter name, and the name of the mail-text dialog's filter for plain
    // text; the page the browser shows when the sign-in came back to the program; the
    // message of an error that is none of the program's own.
    HelpTexts help;
    Text checkUsage;
    // postello-check --text: nothing wrong in the mail text %1.
    Text textChecked;
    Text mailingOpenTitle;
    Text mailingSaveTitle;
    Text mailingFilter;
    Text plainTextFilter;
    Text browserSignInDone;
    Text unknownError;
    BounceTexts bounces;
    ScheduleTexts schedule;
    PresetTexts presets;
    MailboxTexts mailbox;

    [[nodiscard]] QString heading(int col) const { return headings[col]; }
    // The caption (`item` -1) or item text the flags write for `control`.
    [[nodiscard]] QString caption(Control control, int item = -1) const;
};

[[nodiscard]] const Texts &textsFor(Language language);

// A size in megabytes with one decimal, as the language writes numbers ("1,5" / "1.5").
[[nodiscard]] QString megabytesText(qint64 bytes, Language language);
