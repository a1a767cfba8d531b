#pragma once

#include "platform/system/UserText.h"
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

    [[nodiscard]] QString heading(int col) const { return headings[col]; }
    // The caption (`item` -1) or item text the flags write for `control`.
    [[nodiscard]] QString caption(Control control, int item = -1) const;
};

[[nodiscard]] const Texts &textsFor(Language language);
