/*
 * Checks IdleCurrency as a number, a mantissa Value with a decimal exponent Exp: how it is built,
 * calculated with, brought into display form, compared, hashed and converted back to built-in
 * types. Building from a number scales it below 1, while the two-argument constructor keeps the
 * pair as given, which lets the tests feed pairs that scaling would not make and see how the
 * operations cope with them. Two helpers judge results: exactly wants the same pair, and near
 * allows a small error in the mantissa and none in the exponent.
 */
#include <gmock/gmock.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <unordered_set>

#include "game/toolkit/IdleCurrency.h"
#include "game/toolkit/ToolkitErrors.h"

// Lets googletest print a value as its stored pair. It stands outside the unnamed namespace, in
// the global one with IdleCurrency, because it is found by argument-dependent lookup.
void PrintTo(const IdleCurrency& c, std::ostream* os) {
    *os << "(" << c.Value << ", " << c.Exp << ")";
}

namespace {

constexpr std::int32_t kMaxExp = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinExp = std::numeric_limits<std::int32_t>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Close in the mantissa (repeated division by 10 rounds a little), exact in
// the exponent.
testing::AssertionResult near(const IdleCurrency& got, double value, std::int32_t exp) {
    // The tolerance is relative, so an expected 0 allows no error at all.
    double tolerance = std::fabs(value) * 1e-14;
    if (got.Exp == exp && std::fabs(got.Value - value) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << got.Value << ", " << got.Exp << "), expected about (" << value
                                       << ", " << exp << ")";
}

testing::AssertionResult exactly(const IdleCurrency& got, double value, std::int32_t exp) {
    if (got.Exp == exp && got.Value == value) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << got.Value << ", " << got.Exp << "), expected exactly (" << value
                                       << ", " << exp << ")";
}

// --- construction -------------------------------------------------------------

struct ConstructionCase {
    const char* name;
    IdleCurrency made;
    double value;
    std::int32_t exp;
};

class Construction : public testing::TestWithParam<ConstructionCase> {};

TEST_P(Construction, ScalesByTheRuleOfItsSourceType) {
    const auto& c = GetParam();
    EXPECT_TRUE(near(c.made, c.value, c.exp)) << c.name;
}

// A value is divided by 10 until it is below 1, and the divisions are counted: 1234 becomes
// (0.1234, 4), and 1 becomes (0.1, 1). Negative numbers are below 1 from the start and stay, so
// -20 is (-20, 0). A bool is not scaled, which leaves true as (1, 0) where the double 1 is (0.1,
// 1). The largest std::uint64_t has no exact double, so its mantissa is a rounded one.
INSTANTIATE_TEST_SUITE_P(
    Types, Construction,
    testing::Values(
        ConstructionCase{"double 1234", IdleCurrency(1234.0), 0.1234, 4},
        ConstructionCase{"double 1", IdleCurrency(1.0), 0.1, 1},
        ConstructionCase{"double 0.5 stays", IdleCurrency(0.5), 0.5, 0},
        ConstructionCase{"double -3 stays", IdleCurrency(-3.0), -3, 0},
        ConstructionCase{"largest double", IdleCurrency(std::numeric_limits<double>::max()), 0.17976931348623157, 309},
        ConstructionCase{"float widened", IdleCurrency(0.1f), static_cast<double>(0.1f), 0},
        ConstructionCase{"float 250", IdleCurrency(250.0f), 0.25, 3},
        ConstructionCase{"decimal 12.5", IdleCurrency(Decimal::Parse("12.5")), 0.125, 2},
        ConstructionCase{"decimal 0.75 stays", IdleCurrency(Decimal::Parse("0.75")), 0.75, 0},
        ConstructionCase{"int -20 stays", IdleCurrency(-20), -20, 0}, ConstructionCase{"int 0", IdleCurrency(0), 0, 0},
        ConstructionCase{"int 7", IdleCurrency(7), 0.7, 1},
        ConstructionCase{"long", IdleCurrency(std::int64_t{123456789012}), 0.123456789012, 12},
        ConstructionCase{"sbyte -5 stays", IdleCurrency(std::int8_t{-5}), -5, 0},
        ConstructionCase{"short", IdleCurrency(std::int16_t{32767}), 0.32767, 5},
        ConstructionCase{"byte", IdleCurrency(std::uint8_t{255}), 0.255, 3},
        ConstructionCase{"char", IdleCurrency(u'A'), 0.65, 2},
        ConstructionCase{"ushort", IdleCurrency(std::uint16_t{10}), 0.1, 2},
        ConstructionCase{"uint", IdleCurrency(std::uint32_t{4000000000u}), 0.4, 10},
        ConstructionCase{"ulong max", IdleCurrency(std::numeric_limits<std::uint64_t>::max()), 0.18446744073709552, 20},
        ConstructionCase{"ulong 0", IdleCurrency(std::uint64_t{0}), 0, 0},
        ConstructionCase{"true", IdleCurrency(true), 1.0, 0}, ConstructionCase{"false", IdleCurrency(false), 0.0, 0},
        ConstructionCase{"pair kept as given", IdleCurrency(50.0, -3), 50.0, -3}),
    [](const auto& p) {
        // Test names may hold only letters, digits and underscores, so other characters are
        // replaced. isalnum is undefined for negative char values, hence the cast.
        std::string n = p.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(IdleCurrencyConstruction, IntegersConvertImplicitlyLikeTheirType) {
    IdleCurrency fromInt = 1000;
    IdleCurrency fromByte = std::uint8_t{9};
    EXPECT_TRUE(near(fromInt, 0.1, 4));
    EXPECT_TRUE(near(fromByte, 0.9, 1));
    static_assert(!std::is_convertible_v<double, IdleCurrency>, "doubles convert explicitly");
    static_assert(!std::is_convertible_v<float, IdleCurrency>, "floats convert explicitly");
    // Pointers convert to bool by a built-in conversion, so a plain implicit bool constructor
    // would take a string literal as true. This check keeps that from compiling.
    static_assert(!std::is_convertible_v<const char*, IdleCurrency>, "a pointer is not a bool here");
}

TEST(IdleCurrencyConstruction, ScalesByRepeatedDivisionNotByAPowerOfTen) {
    // The two round differently for some of these: the stored mantissa is the
    // one the division chain gives, bit for bit.
    for (double x : {1234.0, 7777777.0, 123456789.123, 9.87654321e200}) {
        // Each division rounds, so the chain and one division by a power of ten can differ in the
        // last bit. The comparison below is exact and fails if the constructor's repeated division
        // is replaced by std::pow.
        double chained = x;
        std::int32_t count = 0;
        while (chained >= 1) {
            chained /= 10;
            ++count;
        }
        IdleCurrency c(x);
        EXPECT_EQ(c.Value, chained) << x;
        EXPECT_EQ(c.Exp, count) << x;
    }
    // Without a case on which the two methods differ, the loop above would pass for either one.
    int differ = 0;
    for (double x : {1234.0, 7777777.0, 123456789.123, 9.87654321e200})
        differ += IdleCurrency(x).Value != x / std::pow(10.0, IdleCurrency(x).Exp);
    EXPECT_GT(differ, 0) << "the cases should tell the two methods apart";
}

TEST(IdleCurrencyConstruction, InfinityCannotBeScaled) {
    // Infinity divided by 10 stays infinity, so the scaling could never get below 1.
    EXPECT_THROW(IdleCurrency{kInf}, Generic::OverflowError);
    // NaN and negative infinity are below 1 and stored as they are.
    EXPECT_TRUE(std::isnan(IdleCurrency(kNaN).Value));
    EXPECT_EQ(IdleCurrency(-kInf).Value, -kInf);
}

// --- arithmetic -----------------------------------------------------------------

struct ArithmeticCase {
    const char* name;
    // A function and not a finished value, so the calculation runs inside the test and not while
    // the parameter table is built.
    std::function<IdleCurrency()> compute;
    double value;
    std::int32_t exp;
    bool exact;
};

class Arithmetic : public testing::TestWithParam<ArithmeticCase> {};

// Operands of built-in types are converted first, each by its own rule, and that shows in the
// result: 16777217 is 2^24 + 1, which a float cannot hold, so as a long it is added as 16777216,
// while as an int it keeps its last digit.
TEST_P(Arithmetic, GivesTheNormalForm) {
    const auto& c = GetParam();
    IdleCurrency got = c.compute();
    EXPECT_TRUE(c.exact ? exactly(got, c.value, c.exp) : near(got, c.value, c.exp)) << c.name;
}

using IC = IdleCurrency;

// With an exponent gap of 16 the smaller addend still counts: 0.9e-16 is over half the spacing of
// doubles at 0.5 and lifts it by one step. At 17 the operand with the larger exponent comes back
// as it is, raw pairs included. A wide gap also bypasses the clamp at zero, so 50 - 5e29 is
// negative while 30 - 50 is 0. Wrapped exponents are expected: 0.5 / 0.5 at kMinExp - 2 wraps to
// kMaxExp - 1, and bringing the mantissa 1 down to 0.1 adds one, giving kMaxExp.
INSTANTIATE_TEST_SUITE_P(
    Operations, Arithmetic,
    testing::Values(
        ArithmeticCase{"equal exponents carry into the next power", [] { return IC(0.5, 3) + IC(0.5, 3); }, 0.1, 4,
                       true},
        ArithmeticCase{"a gap of 17 returns the larger unchanged", [] { return IC(0.5, 20) + IC(0.9, 3); }, 0.5, 20,
                       true},
        ArithmeticCase{"a gap of 17 the other way round", [] { return IC(0.9, 3) + IC(0.5, 20); }, 0.5, 20, true},
        ArithmeticCase{"the unchanged operand is not normalised", [] { return IC(5, 20) + IC(0.9, 3); }, 5, 20, true},
        ArithmeticCase{"a gap of 16 still adds", [] { return IC(0.5, 19) + IC(0.9, 3); }, 0.5000000000000001, 19, true},
        ArithmeticCase{"30 - 50 clamps to zero", [] { return IC(0.3, 2) - IC(0.5, 2); }, 0, 0, true},
        ArithmeticCase{"an equal difference is zero", [] { return IC(0.3, 2) - IC(0.3, 2); }, 0, 0, true},
        ArithmeticCase{"a far larger subtrahend comes back negative", [] { return IC(0.5, 2) - IC(0.5, 30); }, -0.5, 30,
                       true},
        ArithmeticCase{"a small difference moves up", [] { return IC(0.1, 5) - IC(0.09, 5); }, 0.1, 4, false},
        ArithmeticCase{"200 x 50", [] { return IC(0.2, 3) * IC(0.5, 2); }, 0.1, 5, false},
        ArithmeticCase{"multiplying by zero", [] { return IC(0.2, 3) * IC(); }, 0, 0, true},
        ArithmeticCase{"a negative product is zero", [] { return IC(0.2, 3) * -2; }, 0, 0, true},
        ArithmeticCase{"10 / 4", [] { return IC(0.1, 1) / IC(0.4, 1); }, 0.25, 0, true},
        ArithmeticCase{"int operand by the signed rule", [] { return IC(0.5, 3) + -100; }, 0.4, 3, false},
        ArithmeticCase{"int on the left", [] { return 1000 - IC(0.1, 3); }, 0.9, 3, false},
        ArithmeticCase{"float operand by the float rule", [] { return IC(0.5, 1) * 2.5f; }, 0.125, 2, false},
        ArithmeticCase{"float on the left", [] { return 2.5f * IC(0.5, 1); }, 0.125, 2, false},
        ArithmeticCase{"float dividend", [] { return 1.0f / IC(0.4, 1); }, 0.25, 0, false},
        ArithmeticCase{"a long is added through float", [] { return IC() + std::int64_t{16777217}; }, 0.16777216, 8,
                       false},
        ArithmeticCase{"an int is not", [] { return IC() + 16777217; }, 0.16777217, 8, false},
        ArithmeticCase{"named forms match the operators", [] { return IC::Subtract(IC::Multiply(IC(0.3, 2), 3), 40); },
                       0.5, 2, false},
        ArithmeticCase{"huge stored pairs do not overflow a double", [] { return IC(1e300, 0) * IC(1e300, 0); }, 0.1,
                       601, false},
        ArithmeticCase{"a tiny stored divisor does not overflow", [] { return IC(1e300, 0) / IC(1e-300, 0); }, 0.1, 601,
                       false},
        ArithmeticCase{"huge stored addends do not overflow", [] { return IC(1e308, 0) + IC(1e308, 0); }, 0.2, 309,
                       false},
        ArithmeticCase{"a product's exponent wraps around", [] { return IC(0.5, kMaxExp) * IC(0.5, 1); }, 0.25, kMinExp,
                       true},
        ArithmeticCase{"a quotient's exponent wraps around", [] { return IC(0.5, kMinExp) / IC(0.5, 2); }, 0.1, kMaxExp,
                       true},
        ArithmeticCase{"exponents a full range apart do not wrap to near",
                       [] { return IC(0.5, kMaxExp) + IC(0.5, kMinExp); }, 0.5, kMaxExp, true}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(IdleCurrencyArithmetic, DivisionByAZeroMantissaFailsWhateverItsExponent) {
    // The mantissa alone decides, so (0, 7) is as much a zero divisor as (0, 0), and -0.0 compares
    // equal to 0.
    for (IdleCurrency divisor : {IdleCurrency(), IdleCurrency(0.0, 7), IdleCurrency(-0.0, -3)})
        EXPECT_THROW(IdleCurrency(0.5, 3) / divisor, Generic::DivisionByZeroError);
    EXPECT_THROW(IdleCurrency(0.5, 3) / 0, Generic::DivisionByZeroError);
    EXPECT_THROW(IdleCurrency(0.5, 3) / 0.0f, Generic::DivisionByZeroError);
    try {
        IdleCurrency::Divide(IdleCurrency(0.5, 3), IdleCurrency(0.0, 7));
    } catch (const Generic::DivisionByZeroError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("(0, 7)"));
    }
}

TEST(IdleCurrencyArithmetic, AnInfiniteStoredMantissaIsAnOverflow) {
    // The two-argument constructor takes an infinity that the one-argument one refuses, so the
    // error comes only from the operation, whose result cannot be scaled.
    EXPECT_THROW(IdleCurrency(kInf, 0) + IdleCurrency(0.5, 0), Generic::OverflowError);
    EXPECT_THROW(IdleCurrency(kInf, 0) * IdleCurrency(0.5, 0), Generic::OverflowError);
}

TEST(IdleCurrencyArithmetic, IncrementAndDecrementChangeTheNumberByOne) {
    IdleCurrency a(0.5, 0);
    // The postfix form returns the old value, while a itself becomes 1.5, or (0.15, 1).
    IdleCurrency before = a++;
    EXPECT_TRUE(exactly(before, 0.5, 0));
    EXPECT_TRUE(near(a, 0.15, 1));
    EXPECT_TRUE(near(++a, 0.25, 1));
    IdleCurrency small(0.5, 0);
    EXPECT_TRUE(exactly(--small, 0, 0)) << "below zero clamps like any subtraction";
    IdleCurrency huge(0.5, 20);
    // One is (0.1, 1), and its exponent is 19 below that of huge. That is past the gap at which an
    // addition still counts, so incrementing has no effect.
    ++huge;
    EXPECT_TRUE(exactly(huge, 0.5, 20));
}

TEST(IdleCurrencyArithmetic, SignsAbsAndUnaryOperators) {
    IdleCurrency n(-0.5, 3);
    EXPECT_TRUE(exactly(-n, 0.5, 3));
    EXPECT_TRUE(exactly(+n, -0.5, 3));
    EXPECT_TRUE(exactly(IdleCurrency::Abs(n), 0.5, 3));
    EXPECT_TRUE(exactly(n.ToAbs(), 0.5, 3));
    EXPECT_TRUE(exactly(n, -0.5, 3)) << "ToAbs leaves its value alone";
    EXPECT_EQ(n.Sign(), -1);
    EXPECT_EQ(IdleCurrency(0.0, 9).Sign(), 0);
    EXPECT_EQ(IdleCurrency(0.2, -4).Sign(), 1);
    // NaN is neither above nor equal to 0 and counts as negative.
    EXPECT_EQ(IdleCurrency(kNaN, 0).Sign(), -1);
}

TEST(IdleCurrencyRealValue, ClampsAboveExponent307AndTakesNegativeExponents) {
    EXPECT_EQ(IdleCurrency(0.5, 400).RealValue(), 1.7976931348623157e308);
    // 0.5e308 would still fit a double, but the clamp goes by the exponent alone: above 307 the
    // result is the largest finite double, whatever the positive mantissa.
    EXPECT_EQ(IdleCurrency(0.5, 308).RealValue(), 1.7976931348623157e308);
    EXPECT_DOUBLE_EQ(IdleCurrency(0.5, 307).RealValue(), 5e306);
    EXPECT_EQ(IdleCurrency(0.5, -1).RealValue(), 0.05);
    EXPECT_DOUBLE_EQ(IdleCurrency(0.1234, 7).RealValue(), 1234000.0);
}

// --- display form and comparison ---------------------------------------------------

struct FormatCase {
    IdleCurrency in;
    double value;
    std::int32_t exp;
};

class DisplayForm : public testing::TestWithParam<FormatCase> {};

TEST_P(DisplayForm, KeepsTheNumberWithAThousandsExponent) {
    const auto& c = GetParam();
    IdleCurrency copy = c.in;
    IdleCurrency formatted = IdleCurrency::Format(copy);
    EXPECT_TRUE(exactly(copy, c.in.Value, c.in.Exp)) << "the static form leaves its argument";
    EXPECT_TRUE(near(formatted, c.value, c.exp));
    copy.Format();
    EXPECT_TRUE(exactly(copy, formatted.Value, formatted.Exp)) << "the instance form changes the value";
}

// The exponent is brought to a multiple of three and the mantissa follows: (0.25, 5) is 25000, so
// (25, 3). Multiplying by 10 never lifts a negative or zero mantissa to 1, and both such cases end
// at exponent 3: (-0.5, 9) as -500000 and (0, 400) as 0. kMaxExp is one more than a multiple of
// three, which gives (5, kMaxExp - 1).
INSTANTIATE_TEST_SUITE_P(Values, DisplayForm,
                         testing::Values(FormatCase{{0.1234, 7}, 1.234, 6}, FormatCase{{-0.5, 9}, -500000, 3},
                                         FormatCase{{0.5, 2}, 50, 0}, FormatCase{{0.999, 3}, 999, 0},
                                         FormatCase{{0.1, 4}, 1, 3}, FormatCase{{5, 2}, 500, 0},
                                         FormatCase{{1500, 0}, 1.5, 3}, FormatCase{{0.5, -1}, 0.05, 0},
                                         FormatCase{{0.5, 3}, 500, 0}, FormatCase{{0.25, 5}, 25, 3},
                                         FormatCase{{0, 400}, 0, 3}, FormatCase{{0.5, kMaxExp}, 5, kMaxExp - 1}));

struct CompareCase {
    const char* name;
    IdleCurrency left, right;
    int expected;
};

class Comparison : public testing::TestWithParam<CompareCase> {};

TEST_P(Comparison, OrdersNumbersAndAgreesWithTheOperators) {
    const auto& c = GetParam();
    EXPECT_EQ(IdleCurrency::Compare(c.left, c.right), c.expected) << c.name;
    // Swapping the sides must flip the sign, and the six operators below must follow Compare, also
    // for NaN: (NaN, 0) < (0.5, 0) is true here, unlike with plain doubles.
    EXPECT_EQ(IdleCurrency::Compare(c.right, c.left), -c.expected) << c.name << " reversed";
    EXPECT_EQ(c.left.CompareTo(c.right), c.expected);
    EXPECT_EQ(c.left == c.right, c.expected == 0);
    EXPECT_EQ(c.left != c.right, c.expected != 0);
    EXPECT_EQ(c.left < c.right, c.expected < 0);
    EXPECT_EQ(c.left > c.right, c.expected > 0);
    EXPECT_EQ(c.left <= c.right, c.expected <= 0);
    EXPECT_EQ(c.left >= c.right, c.expected >= 0);
}

// Pairs are compared as numbers, not field by field: (0.5, 1) and (5, 0) are both 5, and (1500, 0)
// is below (0.2, 4), which is 2000. Among negatives the order turns round, so -5 is above (-0.5,
// 4), which is -5000. A zero mantissa is 0 even with exponent 400 and ranks below 5.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Comparison,
    testing::Values(CompareCase{"the same number in two pairs", {0.5, 1}, {5, 0}, 0},
                    CompareCase{"1000 above 999", {0.1, 4}, {0.999, 3}, 1},
                    CompareCase{"a larger display exponent wins", {0.1, 7}, {0.9, 6}, 1},
                    CompareCase{"mantissas decide within an exponent", {0.12, 7}, {0.15, 7}, -1},
                    CompareCase{"zero below a positive number", {}, {0.1, -5}, -1},
                    CompareCase{"zero mantissas are equal whatever the exponent", {0.0, 400}, {}, 0},
                    CompareCase{"a zero mantissa is below a small positive", {0.0, 400}, {0.5, 1}, -1},
                    CompareCase{"a positive above a negative", {0.1, 1}, {-0.5, 9}, 1},
                    CompareCase{"zero above a negative", {}, {-20, 0}, 1},
                    CompareCase{"of two negatives the smaller magnitude is greater", {-5, 0}, {-0.5, 4}, 1},
                    CompareCase{"equal negatives", {-0.5, 4}, {-5000, 0}, 0},
                    CompareCase{"a raw pair with a large mantissa", {1500, 0}, {0.2, 4}, -1},
                    CompareCase{"a NaN mantissa ranks below", {kNaN, 0}, {0.5, 0}, -1}));

TEST(IdleCurrencyComparison, BuiltInOperandsConvertByTheirOwnRule) {
    EXPECT_TRUE(IdleCurrency(0.5, 3) > 499);
    EXPECT_TRUE(500 == IdleCurrency(0.5, 3));
    EXPECT_TRUE(IdleCurrency(0.5, 0) < true);
}

TEST(IdleCurrencyComparison, CompareWithAGeneralObject) {
    IdleCurrency five(0.5, 1);
    // std::any gives back only the exact type it holds, so the usual conversions do not help here:
    // a type has to be recognised by itself, and an empty object or a string is an error.
    EXPECT_EQ(IdleCurrency::Compare(five, std::any(IdleCurrency(5.0, 0))), 0);
    EXPECT_EQ(IdleCurrency::Compare(five, std::any(4)), 1);
    EXPECT_EQ(IdleCurrency::Compare(five, std::any(6.0)), -1);
    EXPECT_EQ(IdleCurrency::Compare(five, std::any(5.0f)), 0);
    EXPECT_EQ(IdleCurrency::Compare(five, std::any(std::uint64_t{5})), 0);
    EXPECT_EQ(IdleCurrency::Compare(five, std::any(std::int8_t{-5})), 1);
    EXPECT_EQ(IdleCurrency::Compare(five, std::any(u'\x06')), -1);
    EXPECT_EQ(IdleCurrency::Compare(five, std::any(Decimal::Parse("5.00"))), 0);
    EXPECT_EQ(IdleCurrency::Compare(five, std::any(true)), 1);
    EXPECT_THROW(IdleCurrency::Compare(five, std::any()), Generic::InvalidArgumentError);
    EXPECT_THROW(IdleCurrency::Compare(five, std::any(std::string("5"))), Generic::InvalidArgumentError);
    EXPECT_THROW(IdleCurrency::Compare(five, std::any(5LL)), Generic::InvalidArgumentError)
        << "long long is not one of the mapped types";
}

TEST(IdleCurrencyEquality, EqualsComparesTheStoredPair) {
    IdleCurrency a(0.5, 1), b(5, 0);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(IdleCurrency(0.5, 1)));
    // A held int is not converted, although Compare finds the same 5 equal to this value. Equals
    // answers false for another type or an empty object and does not throw.
    EXPECT_FALSE(a.Equals(std::any(5)));
    EXPECT_FALSE(a.Equals(std::any()));
    EXPECT_TRUE(IdleCurrency(kNaN, 2).Equals(IdleCurrency(kNaN, 2))) << "Equals is reflexive";
}

TEST(IdleCurrencyEquality, EqualPairsHashAlike) {
    // 0.0 and -0.0 are equal as doubles but differ in their bits, so a hash over the raw bits
    // would split them.
    EXPECT_EQ(IdleCurrency(0.0, 3).GetHashCode(), IdleCurrency(-0.0, 3).GetHashCode());
    EXPECT_EQ(IdleCurrency(0.25, 9).GetHashCode(), IdleCurrency(0.25, 9).GetHashCode());
    EXPECT_NE(IdleCurrency(0.25, 9).GetHashCode(), IdleCurrency(0.25, 8).GetHashCode());
    std::unordered_set<IdleCurrency, std::hash<IdleCurrency>> set{{0.25, 9}, {0.25, 9}, {0.5, 1}};
    EXPECT_EQ(set.size(), 2u);
}

// --- conversions out -------------------------------------------------------------

struct ToIntegerCase {
    const char* name;
    IdleCurrency value;
    std::function<std::string(IdleCurrency)> convert;
    const char* expected;  // null: an overflow error
};

// Wraps the cast to T so that targets of different types fit in one table; the result is compared
// as text. bool and the small integers promote to int in std::to_string and come out as numbers,
// not characters.
template <class T>
std::function<std::string(IdleCurrency)> to() {
    return [](IdleCurrency c) {
        if constexpr (std::is_same_v<T, char16_t>)
            return std::to_string(static_cast<unsigned>(static_cast<T>(c)));
        else
            return std::to_string(static_cast<T>(c));
    };
}

class ToInteger : public testing::TestWithParam<ToIntegerCase> {};

TEST_P(ToInteger, ChecksTheRangeInclusivelyAndTruncates) {
    const auto& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(c.convert(c.value), c.expected) << c.name;
    } else {
        EXPECT_THROW(c.convert(c.value), Generic::OverflowError) << c.name;
    }
}

// The range is checked before truncation, both bounds included: 2147483647.5 to an int and -0.5 to
// a byte fail although cutting off the fraction would make them fit. The largest std::int64_t is
// not a double; the nearest is 2^63, which passes the check and gives the largest long, and 2^64
// does the same for the unsigned type. With (0, 400) the int, byte and long targets give 0, but
// the 64-bit unsigned one goes by the real value, which the exponent pushes past the range.
INSTANTIATE_TEST_SUITE_P(
    Targets, ToInteger,
    testing::Values(
        ToIntegerCase{"3e9 to int", {0.3, 10}, to<std::int32_t>(), nullptr},
        ToIntegerCase{"3e9 to uint", {0.3, 10}, to<std::uint32_t>(), "3000000000"},
        ToIntegerCase{"int upper bound", {2147483647.0, 0}, to<std::int32_t>(), "2147483647"},
        ToIntegerCase{"int past upper bound", {2147483647.5, 0}, to<std::int32_t>(), nullptr},
        ToIntegerCase{"int lower bound", {-2147483648.0, 0}, to<std::int32_t>(), "-2147483648"},
        ToIntegerCase{"int past lower bound", {-2147483649.0, 0}, to<std::int32_t>(), nullptr},
        ToIntegerCase{"int truncates toward zero", {-7.9, 0}, to<std::int32_t>(), "-7"},
        ToIntegerCase{"byte upper bound", {255, 0}, to<std::uint8_t>(), "255"},
        ToIntegerCase{"byte past upper bound", {255.5, 0}, to<std::uint8_t>(), nullptr},
        ToIntegerCase{"byte truncates", {0.399, 1}, to<std::uint8_t>(), "3"},
        ToIntegerCase{"byte below zero", {-0.5, 0}, to<std::uint8_t>(), nullptr},
        ToIntegerCase{"char upper bound", {65535, 0}, to<char16_t>(), "65535"},
        ToIntegerCase{"char past", {65536, 0}, to<char16_t>(), nullptr},
        ToIntegerCase{"ushort past", {65536, 0}, to<std::uint16_t>(), nullptr},
        ToIntegerCase{"short bounds", {-32768, 0}, to<std::int16_t>(), "-32768"},
        ToIntegerCase{"short past", {32768, 0}, to<std::int16_t>(), nullptr},
        ToIntegerCase{"uint upper bound", {4294967295.0, 0}, to<std::uint32_t>(), "4294967295"},
        ToIntegerCase{"uint past", {4294967296.0, 0}, to<std::uint32_t>(), nullptr},
        ToIntegerCase{
            "2^63 gives the largest long", {9.223372036854776e18, 0}, to<std::int64_t>(), "9223372036854775807"},
        ToIntegerCase{"long lower bound", {-9.223372036854776e18, 0}, to<std::int64_t>(), "-9223372036854775808"},
        ToIntegerCase{"long past", {0.1, 20}, to<std::int64_t>(), nullptr},
        ToIntegerCase{
            "2^64 gives the largest ulong", {1.8446744073709552e19, 0}, to<std::uint64_t>(), "18446744073709551615"},
        ToIntegerCase{"ulong below zero", {-1, 0}, to<std::uint64_t>(), nullptr},
        ToIntegerCase{"zero mantissa to int", {0, 400}, to<std::int32_t>(), "0"},
        ToIntegerCase{"zero mantissa to byte", {0, 400}, to<std::uint8_t>(), "0"},
        ToIntegerCase{"zero mantissa to long", {0, 400}, to<std::int64_t>(), "0"},
        ToIntegerCase{"zero mantissa to ulong checks the real value", {0, 400}, to<std::uint64_t>(), nullptr},
        ToIntegerCase{"ulong of a plain zero", {0, 0}, to<std::uint64_t>(), "0"},
        ToIntegerCase{"NaN fits no integer", {kNaN, 0}, to<std::int32_t>(), nullptr},
        ToIntegerCase{"bool of a zero mantissa", {0, 400}, to<bool>(), "0"},
        ToIntegerCase{"bool of a non-zero mantissa", {0.5, -9}, to<bool>(), "1"}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

// The exponent decides the overflow error; a pair below that border whose
// mantissa scales past the largest finite value is an infinity, as rounding
// to the target gives.
struct FloatingCase {
    const char* name;
    IdleCurrency from;
    bool toDouble;
    double expected;  // NaN: an overflow error
};

class IdleCurrencyFloatingConversion : public testing::TestWithParam<FloatingCase> {};

TEST_P(IdleCurrencyFloatingConversion, OverflowsOnlyPastTheExponentBorder) {
    const FloatingCase& c = GetParam();
    auto convert = [&] {
        // A float result is widened to double, which is exact, so one expected type serves both
        // targets.
        return c.toDouble ? static_cast<double>(c.from) : static_cast<double>(static_cast<float>(c.from));
    };
    // The NaN marker has to be tested first, and infinities need their own comparison because the
    // difference of two infinities is NaN.
    if (std::isnan(c.expected)) {
        EXPECT_THROW(static_cast<void>(convert()), Generic::OverflowError);
    } else if (std::isinf(c.expected)) {
        EXPECT_EQ(convert(), c.expected);
    } else {
        // The tolerance leaves room for the precision of a float, about seven digits; an expected
        // 0 must be met exactly.
        EXPECT_NEAR(convert(), c.expected, std::fabs(c.expected) * 1e-6);
    }
}

constexpr double kOverflow = std::numeric_limits<double>::quiet_NaN();

// The border is an exponent, not a size: (0.1, 38) is 1e37 and would fit a float, but 38 is
// refused. Below it the mantissa is scaled, so (5000, 37) is 5e40, past the largest float near
// 3.4e38, and becomes an infinity with the mantissa's sign. For double the exponent 308 is refused
// in the same way. A zero mantissa gives 0 even with an exponent past the border.
INSTANTIATE_TEST_SUITE_P(Border, IdleCurrencyFloatingConversion,
                         testing::Values(FloatingCase{"FloatAtTheExponentBorder", {0.1, 38}, false, kOverflow},
                                         FloatingCase{"FloatBelowTheBorder", {0.9, 37}, false, 9e36},
                                         FloatingCase{"FloatZeroMantissa", {0.0, 50}, false, 0},
                                         FloatingCase{"FloatMantissaScalingPastTheRange", {5000, 37}, false, kInf},
                                         FloatingCase{"FloatNegativeMantissaPastTheRange", {-5000, 37}, false, -kInf},
                                         FloatingCase{"FloatLargestFinite", {3.4028234e38, 0}, false, 3.4028234e38},
                                         FloatingCase{"FloatHugeMantissa", {1e300, 0}, false, kInf},
                                         FloatingCase{"DoubleAtTheExponentBorder", {0.5, 308}, true, kOverflow},
                                         FloatingCase{"DoubleBelowTheBorder", {0.5, 307}, true, 5e306},
                                         FloatingCase{"DoubleNegativeExponent", {0.5, -1}, true, 0.05},
                                         FloatingCase{"DoubleZeroMantissa", {0.0, 400}, true, 0},
                                         FloatingCase{"DoubleMantissaScalingPastTheRange", {50, 307}, true, kInf},
                                         FloatingCase{"DoubleNegativeMantissaPastTheRange", {-50, 307}, true, -kInf},
                                         FloatingCase{"DoubleInfiniteMantissa", {kInf, 3}, true, kInf}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(IdleCurrencyConversion, OverflowMessagesNameTheValueAndTheTarget) {
    try {
        // 3e9 is past the int limit of 2147483647. The message must show the stored pair and the
        // name of the target type.
        static_cast<void>(static_cast<std::int32_t>(IdleCurrency(0.3, 10)));
        FAIL() << "expected an overflow";
    } catch (const Generic::OverflowError& e) {
        EXPECT_THAT(e.what(), testing::AllOf(testing::HasSubstr("(0.3, 10)"), testing::HasSubstr("int")));
    }
}

}  // namespace
