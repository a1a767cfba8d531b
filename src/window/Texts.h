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
    Text resumeOrResend;
    Text mailerValues; // %1 what was given
    Text configNeedsFile;
    Text dryRunNeedsFolder;
    Text dryRunNotSystem;
    Text checkNotDryRun;
    Text checkNotPreview;
    Text previewNotDryRun;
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
    // %4 as before); the places: subject, mail text, attachment path; the sentence added
    // when a run refuses to start.
    Text fieldUnknown;
    Text fieldUnclosed;
    Text fieldPlaces[3];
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
    // The question when the log shows rows of the range sent before with the same mail and
    // list: how many were sent (%1) and when (%2: one time, or timeSpan of the first and the
    // last), the rows whose mail may have gone out (%1 how many, %2 their numbers), the
    // question itself and its three buttons.
    Text resumeSent;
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
    // The stored sign-in is no longer good (%1 the provider's reason).
    Text signInAgain;

    // postello-send's own lines, and its reasons for refusing a command line.
    CommandTexts command;
    OptionTexts options;
    // The sentences of errors (ErrorSentence makes them).
    ErrorTexts errors;

    [[nodiscard]] QString heading(int col) const { return headings[col]; }
    // The caption (`item` -1) or item text the flags write for `control`.
    [[nodiscard]] QString caption(Control control, int item = -1) const;
};

[[nodiscard]] const Texts &textsFor(Language language);
