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

    [[nodiscard]] QString heading(int col) const { return QString::fromUtf8(headings[col]); }
};

[[nodiscard]] const Texts &textsFor(Language language);
