#pragma once

#include <QString>

#include "window/Language.h"

class WindowOps;
struct MailDraft;
struct Recipient;
struct SalutationCodes;

// The forms of address, by their item index in `AnredeWahl`.
namespace SalutationForm {
inline constexpr int None = 0;          // no salutation line
inline constexpr int Formal = 1;        // "Sehr geehrte(r) H/F Name," / "Dear Mr./Mrs. name,"
inline constexpr int FirstName = 2;     // "Hallo Vorname," / "Hello first name,"
inline constexpr int FullName = 3;      // "Hallo Vorname Name," / "Dear first name last name,"
}

// What one salutation is built from: the row's cells, the chosen form and title option,
// and the current code words for a man and a woman.
struct SalutationInput
{
    int form = SalutationForm::None;
    QString code;        // column 1
    QString title;       // column 2
    QString firstName;   // column 3
    QString lastName;    // column 4
    bool useTitle = false;
    QString maleCode;
    QString femaleCode;
};

// The salutation text without its comma, in German or English. Empty for form 0 and for
// any form outside 1 to 3. Codes are compared exactly (case and blanks count); the title is
// used only by the German formal form, with the option on and a last name to follow.
[[nodiscard]] QString GermanSalutation(const SalutationInput &in);
[[nodiscard]] QString EnglishSalutation(const SalutationInput &in);

// The salutation line for a recipient under the draft's form and title option, in the given
// language, with the current codes. Forms 1 to 3 end with "," and, unless `noBreak`, CR LF;
// form 0 (and no form chosen) gives an empty text.
[[nodiscard]] QString BuildSalutation(const Recipient &recipient, const MailDraft &draft, Language language,
                                      const SalutationCodes &codes, bool noBreak);

// The same for grid row `row` (1 and up), with the row's cells, `AnredeWahl` and `chkTitel`
// read now.
[[nodiscard]] QString BuildSalutation(const WindowOps &ui, Language language, const SalutationCodes &codes, int row,
                                      bool noBreak);
