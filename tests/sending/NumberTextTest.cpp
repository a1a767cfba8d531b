#include "sending/run/NumberText.h"

#include <gtest/gtest.h>

struct NumberCase
{
    const char *text;
    qint32 lenient;
    std::optional<qint32> strict;
};

class NumberTextTest : public testing::TestWithParam<NumberCase>
{};

TEST_P(NumberTextTest, ReadsLikeTheWindowExpects)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(LenientToInt(QString::fromUtf8(c.text)), c.lenient) << c.text;
    EXPECT_EQ(StrictToInt(QString::fromUtf8(c.text)), c.strict) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextTest,
    testing::Values(NumberCase{"", 0, std::nullopt}, NumberCase{"12", 12, 12}, NumberCase{"  7", 7, 7},
                    NumberCase{"7 ", 7, std::nullopt}, NumberCase{"+5", 5, 5}, NumberCase{"-3", -3, -3},
                    NumberCase{"abc", 0, std::nullopt}, NumberCase{"12abc", 12, std::nullopt},
                    NumberCase{"$1F", 31, 31}, NumberCase{"0x10", 16, 16}, NumberCase{"X0a", 10, 10},
                    NumberCase{"-$10", -16, -16}, NumberCase{"1.5", 1, std::nullopt},
                    NumberCase{"99999999999", 2147483647, std::nullopt},
                    NumberCase{"-2147483648", -2147483647 - 1, -2147483647 - 1}, NumberCase{"-", 0, std::nullopt}));
