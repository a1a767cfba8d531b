#pragma once

// The interface language: German unless the British flag was clicked.
enum class Language { German, English };

// The program's part that holds the interface language; the flag handlers write it.
struct LanguageState
{
    bool LanguageIsEnglish = false;

    [[nodiscard]] Language language() const { return LanguageIsEnglish ? Language::English : Language::German; }
};
