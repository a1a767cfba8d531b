#include "recipients/RecipientGrid.h"

#include "recipients/RecipientList.h"
#include "recipients/RecipientTypes.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <algorithm>

QString columnText(const Recipient &recipient, int col)
{
    switch (col) {
    case RecipientColumn::Number: return recipient.number();
    case RecipientColumn::Salutation: return recipient.code();
    case RecipientColumn::Title: return recipient.title;
    case RecipientColumn::FirstName: return recipient.firstName;
    case RecipientColumn::LastName: return recipient.lastName;
    case RecipientColumn::Email: return recipient.email;
    case RecipientColumn::DisplayName: return recipient.displayName;
    default: return {};
    }
}

void showRecipient(WindowOps &ui, const Recipient &recipient, const QStringList &fieldNames, int firstCol)
{
    // The recipient's own texts go to the cells, which share them.
    const QString number = firstCol <= RecipientColumn::Number ? recipient.number() : QString();
    const QString *const texts[RecipientColumn::Count] = {
        &number,          &recipient.code(),      &recipient.title, &recipient.firstName, &recipient.lastName,
        &recipient.email, &recipient.displayName,
    };
    for (int col = firstCol; col < RecipientColumn::Count; ++col)
        ui.setCell(col, recipient.row, *texts[col]);
    // The further fields of the list, in the columns after the seven (showFieldColumns).
    for (int col = std::max<int>(firstCol, RecipientColumn::Count); col < ui.colCount(); ++col) {
        const qsizetype field = col - RecipientColumn::Count;
        ui.setCell(col, recipient.row, field < fieldNames.size() ? recipient.field(fieldNames[field]) : QString());
    }
}

void showFieldColumns(WindowOps &ui, const QStringList &fieldNames)
{
    ui.setColCount(RecipientColumn::Count + int(fieldNames.size()));
    for (qsizetype i = 0; i < fieldNames.size(); ++i)
        ui.setCell(RecipientColumn::Count + int(i), 0, fieldNames[i]);
}

QString rowStateText(RowState state, const QString &reason, Language language)
{
    const ListStateTexts &texts = textsFor(language).listState;
    switch (state) {
    case RowState::None: return {};
    case RowState::Sent: return texts.rowSent.str();
    case RowState::Failed: return texts.rowFailed.arg(reason);
    case RowState::Unsure: return texts.rowUnsure.arg(reason);
    case RowState::Skipped: return texts.rowSkipped.str();
    case RowState::Suppressed: return texts.rowSuppressed.str();
    case RowState::Left: return texts.rowLeft.str();
    case RowState::Bounced: return texts.rowBounced.arg(reason);
    }
    return {};
}

void showRowState(WindowOps &ui, const RecipientList &list, int row, Language language)
{
    const RowState state = list.stateAt(row);
    ui.setRowState(row, state, rowStateText(state, list.stateReasonAt(row), language));
}

void showRowStates(WindowOps &ui, const RecipientList &list, Language language)
{
    for (int row = 1; row <= list.size(); ++row)
        showRowState(ui, list, row, language);
    // The grid's rows past the list (a shorter list than before) show no state.
    for (int row = list.size() + 1; row < ui.rowCount(); ++row)
        ui.setRowState(row, RowState::None, QString());
}

int recipientRowAt(const WindowOps &ui, const RecipientList &list, int y)
{
    const int rows = ui.rowCount();
    int start = ui.rowHeight(0) + 1;
    if (y < start)
        return 0;
    for (int row = std::max(ui.topRow(), 1); row < rows && start < y; ++row) {
        const int height = ui.rowHeight(row);
        if (y < start + height)
            return list.holds(row) ? row : 0;
        start += height + 1;
    }
    return 0;
}
