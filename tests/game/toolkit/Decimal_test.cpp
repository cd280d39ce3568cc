/*
 * Checks how Decimal reads text, converts to double, is built from integers and raw parts, and
 * compares. A typical check makes a value from text and looks at it through ToString, which keeps
 * trailing zeros and so pins the scale along with the digits. TryParse reports a failure by
 * returning false and Parse by throwing, so both are run on the same inputs. The range under test
 * is a 96-bit whole number with 0 to 28 decimal places.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "game/toolkit/Decimal.h"
#include "game/toolkit/ToolkitErrors.h"

namespace {

struct ParseCase {
    const char* text;
    const char* general;  // the general text form of what was read
    int scale;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    return os << '"' << c.text << '"';
}

class DecimalParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsAndWritesBackKeepingTheScale) {
    Decimal d;
    ASSERT_TRUE(Decimal::TryParse(GetParam().text, d));
    EXPECT_EQ(d.ToString(), GetParam().general);
    EXPECT_EQ(d.Scale(), GetParam().scale);
    EXPECT_EQ(Decimal::Parse(GetParam().text).ToString(), GetParam().general);
}

// The rounding rows are easiest to read in units of 1e-28, the smallest step. 5e-29 is half a unit
// and goes to the even 0, 1.5e-28 lies between 1 and 2 and goes to 2, and 5.1e-29 is past the half
// and goes to 1. The largest number is 2^96 - 1, or 79228162514264337593543950335;
// 7.92281625142643375935439503355 would round to one more than that at 28 places, so it is rounded
// at 27 instead.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalParse,
    testing::Values(ParseCase{"0", "0", 0}, ParseCase{"1.50", "1.50", 2}, ParseCase{"-0.001", "-0.001", 3},
                    ParseCase{"+42", "42", 0}, ParseCase{"  7.25\t", "7.25", 2}, ParseCase{".5", "0.5", 1},
                    ParseCase{"5.", "5", 0}, ParseCase{"-0.00", "0.00", 2}, ParseCase{"007", "7", 0},
                    ParseCase{"79228162514264337593543950335", "79228162514264337593543950335", 0},
                    ParseCase{"-79228162514264337593543950335", "-79228162514264337593543950335", 0},
                    ParseCase{"0.0000000000000000000000000001", "0.0000000000000000000000000001", 28},
                    // past 28 places the digits round half to even
                    ParseCase{"0.00000000000000000000000000001", "0.0000000000000000000000000000", 28},
                    ParseCase{"0.00000000000000000000000000005", "0.0000000000000000000000000000", 28},
                    ParseCase{"0.00000000000000000000000000015", "0.0000000000000000000000000002", 28},
                    ParseCase{"0.000000000000000000000000000051", "0.0000000000000000000000000001", 28},
                    // past 96 bits too; a carry out of 96 bits gives up a place
                    ParseCase{"1.23456789012345678901234567891", "1.2345678901234567890123456789", 28},
                    ParseCase{"7.9228162514264337593543950335", "7.9228162514264337593543950335", 28},
                    ParseCase{"7.92281625142643375935439503355", "7.922816251426433759354395034", 27},
                    ParseCase{"7922816251426433759354395033.59", "7922816251426433759354395034", 0}));

TEST(DecimalParse, RefusesWhatIsNotAPlainDecimal) {
    for (const char* text :
         {"", " ", "+", "-", ".", "1,000", "1e5", "1.2.3", "5-", "abc", "0x10", "1 2", "--1", "NaN", "(5)"}) {
        // Starting from 3.5 and not from the default makes a write to the result by a failed read
        // visible.
        Decimal d = Decimal::Parse("3.5");
        EXPECT_FALSE(Decimal::TryParse(text, d)) << text;
        EXPECT_EQ(d.ToString(), "3.5") << "a failed read leaves the result";
        EXPECT_THROW(Decimal::Parse(text), Generic::FormatError) << text;
    }
}

TEST(DecimalParse, NumbersPastNinetySixBitsAreAnOverflow) {
    // The last text is below 2^96, but its .5 is a tie that rounds to the even neighbour, which is
    // 2^96, and with no decimal place left to give up it cannot be stored.
    for (const char* text :
         {"79228162514264337593543950336", "-100000000000000000000000000000", "79228162514264337593543950335.5"}) {
        Decimal d;
        EXPECT_FALSE(Decimal::TryParse(text, d)) << text;
        EXPECT_THROW(Decimal::Parse(text), Generic::OverflowError) << text;
    }
}

TEST(DecimalConversion, ToDoubleRoundsOnce) {
    struct Case {
        const char* text;
        double expected;
    };
    // The expected literals are the doubles nearest to the same digits and the comparison is
    // exact, so a conversion that rounds the digits and then rounds again after scaling could miss
    // by the last bit.
    for (Case c : {Case{"0.1", 0.1}, Case{"1.50", 1.5}, Case{"-2.5", -2.5}, Case{"0", 0.0},
                   Case{"79228162514264337593543950335", 79228162514264337593543950335.0},
                   Case{"0.0000000000000000000000000001", 1e-28},
                   Case{"12345678901234567890.123456789", 12345678901234567890.123456789},
                   Case{"0.3333333333333333333333333333", 0.3333333333333333333333333333}}) {
        EXPECT_EQ(Decimal::Parse(c.text).ToDouble(), c.expected) << c.text;
        EXPECT_EQ(static_cast<double>(Decimal::Parse(c.text)), c.expected) << c.text;
    }
}

TEST(DecimalConstruction, FromIntegersAndParts) {
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::int64_t{-12}).ToString(), "-12");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
    EXPECT_EQ(Decimal::FromParts(1, 0, 0, true, 2).ToString(), "-0.01");
    EXPECT_EQ(Decimal::FromParts(0xffffffffu, 0xffffffffu, 0xffffffffu, false, 28).ToString(),
              "7.9228162514264337593543950335");
    EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, 29), Generic::InvalidArgumentError);
    EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, -1), Generic::InvalidArgumentError);
    EXPECT_EQ((-Decimal::Parse("1.5")).ToString(), "-1.5");
}

TEST(DecimalEquality, ComparesNumbersNotDigits) {
    // 1.5 is 15 at scale 1 and 1.50 is 150 at scale 2, so comparing the stored digits alone would
    // call them different.
    EXPECT_EQ(Decimal::Parse("1.5"), Decimal::Parse("1.50"));
    EXPECT_EQ(Decimal::Parse("0"), Decimal::Parse("-0.000"));
    EXPECT_EQ(Decimal(std::int64_t{20}), Decimal::Parse("20.0"));
    EXPECT_FALSE(Decimal::Parse("1.5") == Decimal::Parse("-1.5"));
    EXPECT_FALSE(Decimal::Parse("2") == Decimal::Parse("20"));
    EXPECT_FALSE(Decimal::Parse("0.2") == Decimal::Parse("2"));
}

}  // namespace
