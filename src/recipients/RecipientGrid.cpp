#include "recipients/RecipientGrid.h"

#include "recipients/RecipientTypes.h"
#include "window/WindowOps.h"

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

void showRecipient(WindowOps &ui, const Recipient &recipient, int firstCol)
{
    for (int col = firstCol; col < RecipientColumn::Count; ++col)
        ui.setCell(col, recipient.row, columnText(recipient, col));
}
