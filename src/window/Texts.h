#pragma once

#include "window/Language.h"
#include "window/WindowOps.h"

#include <QString>
#include <span>

// Every text of the program that differs between the two interface languages: one table per
// language. The few texts that are the same in both languages (the `Sendlab` texts, the
// bilingual notes of the error list) stay beside the code that shows them.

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
    const char *headings[7];

    // The salutation codes of the grid's column "Anr.".
    const char *maleCode;
    const char *femaleCode;
    const char *undecidedCode;

    // Messages of the send run: an empty subject; a range whose last row lies before the first
    // (%1 last, %2 first); a pause text that is no whole number (%1 the text, %2 the row).
    const char *noSubject;
    const char *rangeReversed;
    const char *pauseNotANumber;
    // The sender check before the first mail: no sender; a sender that is not one address
    // (%1 the text); and, behind either, what to do.
    const char *noSender;
    const char *senderNotOneAddress;
    const char *fixSender;

    // Recipient fields ({{Vorname}}, ...) in the subject, the mail text and the attachment
    // path: an unknown name (%1 the field as written, %2 the place, %3 line, %4 column, %5
    // the field names of this language); an unclosed field (%1 its start as written, %2 ..
    // %4 as before); the places: subject, mail text, attachment path; the sentence added
    // when a run refuses to start.
    const char *fieldUnknown;
    const char *fieldUnclosed;
    const char *fieldPlaces[3];
    const char *nothingSent;
    // Personal attachments checked before the first mail: the error list's line (%1 row,
    // %2 what is wrong, %3 path); what can be wrong: missing, unreadable, a field value with
    // a path character; the message when rows were listed (%1 how many).
    const char *attachmentRow;
    const char *attachmentFaults[3];
    const char *attachmentsRefused;

    // The preview: the grid's context menu item, the window's caption (%1 row), the
    // attachment field without attachment, and an attachment with its fault (%1 name, %2
    // one of attachmentFaults).
    const char *previewMenuItem;
    const char *previewCaption;
    const char *previewNoAttachment;
    const char *previewAttachmentFault;

    // The send log: it cannot be opened or written (%1 its path, %2 the system's reason); the
    // line under a failed mail in the error window that says where it is (%1 its path).
    const char *sendLogFailed;
    const char *sendLogNote;
    // The question when the log shows rows of the range sent before with the same mail and
    // list: how many were sent (%1) and when (%2: one time, or timeSpan of the first and the
    // last), the rows whose mail may have gone out (%1 how many, %2 their numbers), the
    // question itself and its three buttons.
    const char *resumeSent;
    const char *resumeUnknown;
    const char *resumeAsk;
    const char *resumeSkip;
    const char *resumeSendAgain;
    const char *resumeCancel;
    const char *timeFormat; // QDateTime::toString format of the times named
    const char *timeSpan;   // %1 to %2
    // `Sendlab` while a temporarily refused mail waits for its next try (%1 the time left, m:ss).
    const char *retryWait;
    // `Status` of the sending window at the end of a run: how many mails were sent (%1),
    // failed (%2) and left out as sent before (%3).
    const char *runCounts;

    [[nodiscard]] QString heading(int col) const { return QString::fromUtf8(headings[col]); }
};

[[nodiscard]] const Texts &textsFor(Language language);
