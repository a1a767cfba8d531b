#pragma once

#include "platform/system/PostelloError.h"
#include "window/Language.h"

#include <QString>
#include <optional>

// What an address text holds, judged as one recipient row or the sender setting needs it:
// exactly one plain mail address "local@domain".
enum class AddressKind {
    Single,  // one address, blanks around it aside
    Empty,   // nothing but blanks
    Several, // more than one address, separated by commas, semicolons or blanks
    Invalid, // no plain address: no or several "@", an empty part, a display name, angle
             // brackets, quotes, blanks or control characters inside
};

[[nodiscard]] AddressKind ClassifyAddress(const QString &text);

// None when the e-mail field of grid row `row` holds exactly one address; otherwise the
// error (ERecipientError, the field as detail) whose sentence names the row and the field
// and says what is wrong with it.
[[nodiscard]] std::optional<PostelloError> RecipientAddressError(const QString &field, int row);

// That sentence in the interface language; empty when the field holds exactly one address.
[[nodiscard]] QString RecipientAddressProblem(const QString &field, int row, Language language);

// Raises RecipientAddressError when the field does not hold exactly one address. One row is one
// recipient: a field of several addresses fails as a whole.
void CheckRecipientAddress(const QString &field, int row);
