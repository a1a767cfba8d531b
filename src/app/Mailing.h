#pragma once

#include "recipients/AddressImport.h"
#include "sending/compose/Mailing.h"
#include "sending/compose/MailingFile.h"
#include "window/WindowOps.h"

#include <QString>

struct ProgramState;

// The window's side of the mailing (st.mailing): the program keeps the mailing as a value;
// these put it into the window and follow the person's edits into it.

// Makes `mailing` the program's and puts it into the window: imports its list (when it names
// one) as the import button does, its columns as the mailing chose them (`askColumns` asks
// when it chose none, or its choices no longer fit the list's headings), then subject, text, attachments, form, title, priority,
// receipt, range, pause and the keep-going choice. A list that cannot be imported raises as
// the import does, after all the other fields.
void ShowMailing(WindowOps &ui, ProgramState &st, const Mailing &mailing, const QString &firstNamesFile,
                 const ColumnCheck &askColumns = {});

// A new mailing as the window shows it at start: its form, title, priority, receipt, pause,
// keep-going and sample text as the window's design sets them, with an id of its own.
[[nodiscard]] Mailing mailingAsDesigned();

// The person edited `control`: the mailing takes over what it holds now. False when the
// control is none of the mailing's or nothing changed.
bool FollowMailingEdit(const WindowOps &ui, ProgramState &st, Control control);

// The mailing's text as the memo holds it now (the sample it starts with too). A formatted text that the memo no longer shows in its plain form was typed over: the
// mailing becomes plain.
void FollowMemo(const WindowOps &ui, ProgramState &st);
