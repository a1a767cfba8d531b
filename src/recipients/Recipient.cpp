#include "recipients/Recipient.h"

#include "window/Texts.h"

#include <array>

namespace {
// The words per language, in the order of Sex.
using Words = std::array<QString, 4>;

Words wordsOf(Language language)
{
    const Texts &t = textsFor(language);
    return {QString(), t.maleCode.str(), t.femaleCode.str(), t.undecidedCode.str()};
}
} // namespace

const QString &codeWord(Sex sex, Language language)
{
    static const Words german = wordsOf(Language::German);
    static const Words english = wordsOf(Language::English);
    return (language == Language::English ? english : german)[static_cast<size_t>(sex)];
}

const QString &Recipient::code() const
{
    return codeWord(sex, codeLanguage);
}

Sex sexOfCode(const QString &code, Language *language)
{
    if (code.isEmpty())
        return Sex::Unknown;
    for (Language l : {Language::German, Language::English}) {
        for (Sex s : {Sex::Male, Sex::Female, Sex::Either}) {
            if (codeWord(s, l) == code) {
                if (language)
                    *language = l;
                return s;
            }
        }
    }
    return Sex::Unknown;
}
