#pragma once

// Recipients as tests put them into the list: the salutation code written as the grid shows
// it ("Herr", "Mrs.", "H/F" or empty), the list row, and the grid showing it.
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientState.h"
#include "window/WindowOps.h"

#include <QString>

inline Recipient recipientOf(const QString &code, const QString &title, const QString &firstName,
                             const QString &lastName, const QString &email, const QString &displayName = {})
{
    Recipient r;
    Language language = Language::German;
    r.sex = sexOfCode(code, &language);
    r.codeLanguage = language;
    r.title = title;
    r.firstName = firstName;
    r.lastName = lastName;
    r.email = email;
    r.displayName = displayName;
    return r;
}

// Puts `recipient` at `row` of the list (rows before it that the list lacks stay empty) and
// shows it in the grid, which grows to hold it.
inline void putRecipient(WindowOps &ui, RecipientState &st, int row, Recipient recipient)
{
    st.list.put(row, std::move(recipient));
    if (ui.rowCount() <= row)
        ui.setRowCount(row + 1);
    showRecipient(ui, st.list[row], st.list.fieldNames());
}

// Changes the recipient at `row` (which the list holds) and shows it again.
template<typename Change> void changeRecipient(WindowOps &ui, RecipientState &st, int row, Change &&change)
{
    Recipient recipient = st.list[row];
    change(recipient);
    st.list.put(row, std::move(recipient));
    showRecipient(ui, st.list[row], st.list.fieldNames());
}
