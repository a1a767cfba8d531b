#include "sending/compose/Salutation.h"

#include "recipients/RecipientState.h"
#include "sending/compose/MailDraft.h"

namespace {

QString withBlank(const QString &part)
{
    return part.isEmpty() ? QString() : QLatin1Char(' ') + part;
}

} // namespace

Sex salutationSex(const Recipient &recipient, const SalutationCodes &codes)
{
    // A recipient whose code words were made in another language than the current ones, or
    // while there were none yet, gets the neutral form.
    if (recipient.sex != Sex::Male && recipient.sex != Sex::Female)
        return Sex::Unknown;
    return codes.language() == recipient.codeLanguage ? recipient.sex : Sex::Unknown;
}

QString GermanSalutation(const SalutationInput &in)
{
    switch (in.form) {
    case SalutationForm::Formal: {
        const bool male = in.sex == Sex::Male;
        const bool female = in.sex == Sex::Female;
        if (in.lastName.isEmpty()) {
            // Without a last name the title has nothing to stand before, so it is dropped.
            if (male)
                return QStringLiteral("Sehr geehrter Herr");
            if (female)
                return QStringLiteral("Sehr geehrte Dame");
            return QStringLiteral("Sehr geehrte Dame, sehr geehrter Herr");
        }
        const QString title = in.useTitle ? withBlank(in.title) : QString();
        const QString name = title + QLatin1Char(' ') + in.lastName;
        if (male)
            return QStringLiteral("Sehr geehrter Herr") + name;
        if (female)
            return QStringLiteral("Sehr geehrte Frau") + name;
        return QStringLiteral("Sehr geehrte(r) Frau/Herr") + name;
    }
    case SalutationForm::FirstName:
        return QStringLiteral("Hallo") + withBlank(in.firstName);
    case SalutationForm::FullName:
        // The last name is used only together with a first name.
        if (in.firstName.isEmpty())
            return QStringLiteral("Hallo");
        return QStringLiteral("Hallo ") + in.firstName + withBlank(in.lastName);
    case SalutationForm::Informal:
        // "Liebe(r)" needs the sex and a first name; anyone else is greeted by the whole name.
        if (!in.firstName.isEmpty() && in.sex == Sex::Male)
            return QStringLiteral("Lieber ") + in.firstName;
        if (!in.firstName.isEmpty() && in.sex == Sex::Female)
            return QStringLiteral("Liebe ") + in.firstName;
        return QStringLiteral("Hallo") + withBlank(in.firstName) + withBlank(in.lastName);
    default:
        return {};
    }
}

QString EnglishSalutation(const SalutationInput &in)
{
    switch (in.form) {
    case SalutationForm::Formal: {
        const bool male = in.sex == Sex::Male;
        const bool female = in.sex == Sex::Female;
        if (in.lastName.isEmpty()) {
            if (male)
                return QStringLiteral("Dear Sir");
            if (female)
                return QStringLiteral("Dear Madam");
            return QStringLiteral("Dear Madam, Dear Sir");
        }
        if (male)
            return QStringLiteral("Dear Mr. ") + in.lastName;
        if (female)
            return QStringLiteral("Dear Mrs. ") + in.lastName;
        return QStringLiteral("Dear Mrs./Mr. ") + in.lastName;
    }
    case SalutationForm::FirstName:
        return QStringLiteral("Hello") + withBlank(in.firstName);
    case SalutationForm::FullName:
        if (in.firstName.isEmpty())
            return QStringLiteral("Dear Sir/Madam");
        return QStringLiteral("Dear ") + in.firstName + withBlank(in.lastName);
    case SalutationForm::Informal:
        if (!in.firstName.isEmpty() && (in.sex == Sex::Male || in.sex == Sex::Female))
            return QStringLiteral("Dear ") + in.firstName;
        return QStringLiteral("Hello") + withBlank(in.firstName) + withBlank(in.lastName);
    default:
        return {};
    }
}

QString BuildSalutation(const Recipient &recipient, const MailDraft &draft, Language language,
                        const SalutationCodes &codes, bool noBreak)
{
    SalutationInput in;
    in.form = draft.form;
    in.sex = salutationSex(recipient, codes);
    in.title = recipient.title;
    in.firstName = recipient.firstName;
    in.lastName = recipient.lastName;
    in.useTitle = draft.useTitle;

    // Only the real forms get the comma: with no form chosen (index -1 or out of range) a
    // lone "," would otherwise stand above the mail text.
    if (in.form < SalutationForm::Formal || in.form > SalutationForm::Informal)
        return {};

    QString line = language == Language::English ? EnglishSalutation(in) : GermanSalutation(in);
    line += QLatin1Char(',');
    if (!noBreak)
        line += QStringLiteral("\r\n");
    return line;
}

