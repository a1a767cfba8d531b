/*
 * Checks the conversions between bytes and text and the rule that picks an encoding, all on byte
 * strings in memory. DecodeAnsi and EncodeAnsi are tested against fixed samples and against each
 * other over all 256 byte values. IsValidUtf8 gets the most cases because DetectEncoding has to
 * tell UTF-8 from ANSI by the bytes alone when there is no mark.
 */
#include "platform/text/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

struct AnsiCase
{
    const char *name;
    QByteArray bytes;
    QString text;
};

class DecodeAnsiTest : public testing::TestWithParam<AnsiCase>
{
};

TEST_P(DecodeAnsiTest, DecodesByTheCodePage)
{
    EXPECT_EQ(DecodeAnsi(GetParam().bytes), GetParam().text);
}

// Windows-1252 leaves five bytes without a character. They decode to the control character of the
// same number, 81 to U+0081, so that no byte is lost.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeAnsiTest,
    testing::Values(AnsiCase{"Ascii", "Hallo", u"Hallo"_qs},
                    AnsiCase{"Umlauts", "M\xFCller Stra\xDF" "e", u"Müller Straße"_qs},
                    AnsiCase{"Euro", "\x80", u"€"_qs},
                    AnsiCase{"QuotesAndDashes", "\x84" "a\x93\x96\x97", u"„a“–—"_qs},
                    AnsiCase{"LastOfTable", "\x9F", u"Ÿ"_qs},
                    AnsiCase{"UndefinedBytes", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"_qs},
                    AnsiCase{"Nul", QByteArray("a\0b", 3), QStringView(u"a\0b", 3).toString()},
                    AnsiCase{"Latin1Top", "\xA0\xFF", u"\u00A0ÿ"_qs}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EncodeAnsi, EncodesWhatTheCodePageHas)
{
    EXPECT_EQ(EncodeAnsi(u"Grüße € „Zitat“"), QByteArray("Gr\xFC\xDF" "e \x80 \x84Zitat\x93"));
}

// Ł and ź are missing but ó is F3, hence "?\xF3" "d?". The emoji takes two UTF-16 units and must
// still give one question mark, not two.
TEST(EncodeAnsi, MissingCharactersBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(EncodeAnsi(u"Łódź"), QByteArray("?\xF3" "d?"));
    EXPECT_EQ(EncodeAnsi(u"a😀b"), QByteArray("a?b"));
    EXPECT_EQ(EncodeAnsi(u"\u0080"), QByteArray("?")); // C1 control where the code page has €
}

// Holds only as long as the bytes without a character decode to something distinct that EncodeAnsi
// knows; a common replacement character would break it.
TEST(EncodeAnsi, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(EncodeAnsi(DecodeAnsi(all)), all);
}

struct Utf8Case
{
    const char *name;
    QByteArray bytes;
    bool valid;
};

class IsValidUtf8Test : public testing::TestWithParam<Utf8Case>
{
};

TEST_P(IsValidUtf8Test, JudgesStrictly)
{
    // With 37 bytes in front, the sequence starts five bytes into a group of eight, so the skip
    // must stop in time and hand over to the byte-wise check.
    EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
    // The same sequence behind a long ASCII run, where the eight-byte skip is at work.
    EXPECT_EQ(IsValidUtf8(QByteArray(37, 'x') + GetParam().bytes + QByteArray(19, 'y')), GetParam().valid);
}

// Each limit is tested from both sides where it matters: ED 9F BF is U+D7FF and valid, ED A0 80
// would be the surrogate U+D800. F4 8F BF BF is U+10FFFF, F4 90 80 80 would be one above it.
// Overlong forms are refused too: C0 AF would be a second spelling of "/".
INSTANTIATE_TEST_SUITE_P(
    Sequences, IsValidUtf8Test,
    testing::Values(Utf8Case{"Empty", "", true},
                    Utf8Case{"TwoBytes", "M\xC3\xBCller", true},
                    Utf8Case{"ThreeBytes", "\xE2\x82\xAC", true},
                    Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", true},
                    Utf8Case{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                    Utf8Case{"LastBeforeSurrogates", "\xED\x9F\xBF", true},
                    Utf8Case{"Nul", QByteArray("a\0b", 3), true},
                    Utf8Case{"Latin1Umlaut", "M\xFCller", false},
                    Utf8Case{"OverlongTwoBytes", "\xC0\xAF", false},
                    Utf8Case{"OverlongC1", "\xC1\xBF", false},
                    Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false},
                    Utf8Case{"OverlongFourBytes", "\xF0\x80\x80\xAF", false},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                    Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", false},
                    Utf8Case{"F5", "\xF5\x80\x80\x80", false},
                    Utf8Case{"LoneContinuation", "\x80", false},
                    Utf8Case{"Truncated", "\xE2\x82", false},
                    Utf8Case{"BadContinuation", "\xC3\x28", false},
                    Utf8Case{"BadThirdByte", "\xE2\x82\x28", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Here nothing follows the cut-off sequence, so the check has to notice the end of the data and
// not read on for the fourth byte.
TEST(IsValidUtf8, TruncatedSequenceAtTheVeryEnd)
{
    EXPECT_FALSE(IsValidUtf8(QByteArray(64, 'a') + "\xF0\x9F\x98"));
}

// Plain ASCII is the same in both encodings and counts as UTF-8. The first sample is invalid as
// UTF-8, which shows that the mark is looked at before the bytes.
TEST(DetectEncoding, FollowsTheFileRule)
{
    EXPECT_EQ(DetectEncoding("\xEF\xBB\xBF" "M\xFCller"), TextEncoding::Utf8); // the mark wins
    EXPECT_EQ(DetectEncoding("M\xC3\xBCller"), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("plain ascii"), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("M\xFCller"), TextEncoding::Ansi);
}

TEST(DecodeUtf8, DecodesAndReplacesBadBytes)
{
    EXPECT_EQ(DecodeUtf8("Gr\xC3\xBC\xC3\x9F" "e"), u"Grüße"_qs);
    // Only the bad byte is replaced; the "b" behind it must not be swallowed.
    EXPECT_EQ(DecodeUtf8("a\xFF" "b"), u"a\uFFFDb"_qs);
}

} // namespace
