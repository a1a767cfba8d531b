// The language tables and the one place that turns an error into a sentence.
#include "platform/system/PostelloError.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Each key pairs the control with its item number, so one control can have several captions. The
// set drops repeated pairs, and the size check in the first test relies on that.
QSet<std::pair<int, int>> captionKeys(Language language)
{
    QSet<std::pair<int, int>> keys;
    for (const CaptionText &t : textsFor(language).captions)
        keys.insert({static_cast<int>(t.control), t.item});
    return keys;
}

// A placeholder is keyed by its control alone, without an item number.
QSet<int> placeholderKeys(Language language)
{
    QSet<int> keys;
    for (const PlaceholderText &p : textsFor(language).placeholders)
        keys.insert(static_cast<int>(p.control));
    return keys;
}

} // namespace

TEST(Texts, BothLanguagesNameTheSameCaptionsAndPlaceholders)
{
    EXPECT_EQ(captionKeys(Language::German), captionKeys(Language::English));
    // A pair listed twice in the German table would shrink the set but not the array, so equal
    // sizes prove that each caption key is there once.
    EXPECT_EQ(captionKeys(Language::German).size(), qsizetype(std::size(textsFor(Language::German).captions)));
    EXPECT_EQ(placeholderKeys(Language::German), placeholderKeys(Language::English));
}

TEST(ErrorSentence, SpeaksTheInterfaceLanguageAndKeepsTheServersReplyVerbatim)
{
    // The enhanced code is not passed in: 5.1.1 has to be read out of the reply text.
    const PostelloError refusal = PostelloError::refusal(&ErrorTexts::recipientRefused, {QStringLiteral("a@b.example")},
                                                         550, QStringLiteral("550 5.1.1 Mailbox unavailable"));
    EXPECT_EQ(refusal.kind(), ErrorKind::SmtpReply);
    EXPECT_EQ(refusal.replyCode(), 550);
    EXPECT_EQ(refusal.enhancedCode(), QStringLiteral("5.1.1"));
    EXPECT_EQ(ErrorSentence(refusal, Language::German),
              QStringLiteral("Der Server hat den Empfänger <a@b.example> abgelehnt: 550 5.1.1 Mailbox unavailable"));
    EXPECT_EQ(ErrorSentence(refusal, Language::English),
              QStringLiteral("The server refused the recipient <a@b.example>: 550 5.1.1 Mailbox unavailable"));
    EXPECT_EQ(ErrorLine(refusal, Language::English),
              QStringLiteral("ESmtpReplyError: The server refused the recipient <a@b.example>: 550 5.1.1 Mailbox "
                             "unavailable"));
}

TEST(ErrorSentence, FillsEachValueOnceAndLeavesFinishedTextsAsTheyAre)
{
    // A value that looks like a placeholder stays as it is.
    const PostelloError lost(ErrorKind::Socket, &ErrorTexts::connectionFailed,
                             {QStringLiteral("%2.example:25"), QStringLiteral("refused")});
    // Filling in one value after the other would find the %2 inside the host name on the second
    // pass and give "refused.example:25".
    EXPECT_EQ(ErrorSentence(lost, Language::English), QStringLiteral("The connection to %2.example:25 failed: refused"));
    EXPECT_EQ(lost.replyCode(), 0);

    // This error carries a finished text instead of a table entry, so it stays German although
    // English is asked for.
    const PostelloError fixed(ErrorKind::MailProgram, QStringLiteral("Unbekannter Fehler."));
    EXPECT_EQ(ErrorSentence(fixed, Language::English), QStringLiteral("Unbekannter Fehler."));
    EXPECT_EQ(ErrorLine(fixed, Language::English), QStringLiteral("Exception: Unbekannter Fehler."));
    // An exception that is no PostelloError passes through with its own text, whatever the
    // language.
    EXPECT_EQ(ErrorSentence(std::runtime_error("boom"), Language::German), QStringLiteral("boom"));
}

TEST(ErrorSentence, ReadsTheEnhancedStatusCodeOnlyWhenItMatchesTheReplyClass)
{
    // The first digit of the enhanced code must equal that of the reply code: 451 with 4.3.0
    // counts, 550 with 4.1.1 yields an empty string.
    const struct
    {
        int code;
        const char *reply;
        const char *enhanced;
    } cases[] = {
        {451, "451 4.3.0 Try again later", "4.3.0"},
        {550, "550 Mailbox unavailable", ""},
        {550, "550 4.1.1 mismatched class", ""},
        {421, "421 4.7.0 first line 421 4.7.0 last", "4.7.0"},
    };
    for (const auto &c : cases) {
        const PostelloError e = PostelloError::refusal(&ErrorTexts::messageRefused, {}, c.code, QString::fromUtf8(c.reply));
        EXPECT_EQ(e.enhancedCode(), QString::fromUtf8(c.enhanced)) << c.reply;
        // The detail keeps the whole reply even where no enhanced code was accepted.
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.reply));
    }
}

// Sizes as each language writes its numbers.
TEST(MegabytesText, GermanWritesADecimalComma)
{
    // A megabyte is 1024 * 1024 bytes here: 1572864 / 1048576 = 1.5. Dividing by 1000000 would
    // give about 1.57 and fail.
    EXPECT_EQ(megabytesText(1572864, Language::German), QStringLiteral("1,5"));
    EXPECT_EQ(megabytesText(1572864, Language::English), QStringLiteral("1.5"));
    // Zero keeps its one decimal place too.
    EXPECT_EQ(megabytesText(0, Language::German), QStringLiteral("0,0"));
}
