#pragma once

#include <QString>

#include "recipients/Recipient.h"
#include "window/Language.h"

struct MailDraft;
struct RecipientState;
struct SalutationCodes;

// The forms of address, by their item index in `AnredeWahl`.
namespace SalutationForm {
inline constexpr int None = 0;          // no salutation line
inline constexpr int Formal = 1;        // "Sehr geehrte(r) H/F Name," / "Dear Mr./Mrs. name,"
inline constexpr int FirstName = 2;     // "Hallo Vorname," / "Hello first name,"
inline constexpr int FullName = 3;      // "Hallo Vorname Name," / "Dear first name last name,"
// "Liebe(r) Vorname," / "Dear first name,": "Liebe Anna," / "Lieber Hans,", and "Hallo Anna
// Berger," / "Hello Anna Berger," where the sex is undecided.
inline constexpr int Informal = 4;
inline constexpr int Count = 5;
}

// What one salutation is built from: the recipient's names and title, the sex the formal
// form addresses (see salutationSex; anything but a man or a woman takes the neutral form),
// and the chosen form and title option.
struct SalutationInput
{
    int form = SalutationForm::None;
    Sex sex = Sex::Unknown;
    QString title;
    QString firstName;
    QString lastName;
    bool useTitle = false;
};

// The sex a salutation addresses: the recipient's, when it is a man or a woman and its code
// words are of the language of the current code words; otherwise Unknown (the neutral form).
// A list imported in English ("Mr.") therefore gets the neutral form after a switch to
// German, which sets the German code words; a list imported in German keeps its forms.
[[nodiscard]] Sex salutationSex(const Recipient &recipient, const SalutationCodes &codes);

// The salutation text without its comma, in German or English. Empty for form 0 and for
// any form outside 1 to 4. The title is used only by the German formal form, with the
// option on and a last name to follow.
[[nodiscard]] QString GermanSalutation(const SalutationInput &in);
[[nodiscard]] QString EnglishSalutation(const SalutationInput &in);

// The salutation line for a recipient under the draft's form and title option, in the given
// language, with the current codes. Forms 1 to 4 end with "," and, unless `noBreak`, CR LF;
// form 0 (and no form chosen) gives an empty text.
[[nodiscard]] QString BuildSalutation(const Recipient &recipient, const MailDraft &draft, Language language,
                                      const SalutationCodes &codes, bool noBreak);

