#include "recipients/RecipientRow.h"

#include "recipients/RecipientTypes.h"
#include "window/WindowOps.h"

Recipient readRecipient(const WindowOps &ui, int row)
{
    Recipient r;
    r.row = row;
    r.number = ui.cell(RecipientColumn::Number, row);
    r.code = ui.cell(RecipientColumn::Salutation, row);
    r.title = ui.cell(RecipientColumn::Title, row);
    r.firstName = ui.cell(RecipientColumn::FirstName, row);
    r.lastName = ui.cell(RecipientColumn::LastName, row);
    r.email = ui.cell(RecipientColumn::Email, row);
    r.displayName = ui.cell(RecipientColumn::DisplayName, row);
    return r;
}
