/*
 * Checks the text that IdleCurrency writes and reads: the forms for display, the comma form for
 * saves and the dash form kept in preferences. A value is a pair of mantissa Value and decimal
 * exponent Exp. The display methods rewrite that pair while the save form leaves it alone, so the
 * tests work on copies and use Equals, which compares pairs, where == would hide a difference. The
 * preference tests run on the engine fixture and set two readers side by side: on text with an
 * unreadable part IdleCurrency throws, while Playerprefs_wrapper logs and gives the default.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "engine/storage/preferences.h"
#include "game/toolkit/IdleCurrency.h"
#include "game/toolkit/Playerprefs_wrapper.h"
#include "game/toolkit/ToolkitErrors.h"
#include "tests/support/engine_test.h"

using Generic::Playerprefs_wrapper;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct TextCase {
    const char* name;
    IdleCurrency value;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const TextCase& c) {
    return os << c.name;
}

// --- short form ---------------------------------------------------------------

class ShortString : public testing::TestWithParam<TextCase> {};

TEST_P(ShortString, WritesTheMantissaAndItsSuffix) {
    // The display methods change the object they are called on and the parameter is const, so the
    // test works on a copy.
    IdleCurrency v = GetParam().value;
    EXPECT_EQ(v.ToShortString(), GetParam().expected);
}

// IdleCurrency(0.12345, 10) is 1.2345 at exponent 9, hence 1.23B. Letter pairs start with aa at
// 1e15 and move one letter per factor of 1000: az is 15 + 25 * 3 = 90, ba is 93, and fz, the 156th
// pair, is 15 + 155 * 3 = 480. Rounding looks at the 15-digit decimal form: the double nearest
// 1.005 lies just below it but is still written as 1.005, so it goes up to 1.01, while
// 2.67499999999999 goes down. The suffix is not chosen anew after rounding, so 999.996K gives
// 1000K and not 1M.
INSTANTIATE_TEST_SUITE_P(
    Values, ShortString,
    testing::Values(
        TextCase{"999", IdleCurrency(999), "999"}, TextCase{"1000", IdleCurrency(1000), "1K"},
        TextCase{"1234000", IdleCurrency(1234000), "1.23M"}, TextCase{"5e12", IdleCurrency(5e12), "5T"},
        TextCase{"1.2345e9", IdleCurrency(0.12345, 10), "1.23B"}, TextCase{"1e11", IdleCurrency(0.1, 12), "100B"},
        TextCase{"1e15 is the first letter pair", IdleCurrency(1e15), "1aa"},
        TextCase{"1e18", IdleCurrency(0.1, 19), "1ab"}, TextCase{"1e90", IdleCurrency(0.1, 91), "1az"},
        TextCase{"5e93", IdleCurrency(5e93), "5ba"},
        TextCase{"1e480 is the last letter pair", IdleCurrency(0.1, 481), "1fz"},
        TextCase{"1e483", IdleCurrency(0.1, 484), "1+e483"},
        TextCase{"0.5 has no leading zero", IdleCurrency(0.5), ".5"}, TextCase{"zero", IdleCurrency(), "0"},
        TextCase{"a zero mantissa with an exponent", IdleCurrency(0.0, 2), "0"},
        TextCase{"below 0.001 is zero", IdleCurrency(0.0009), "0"},
        TextCase{"0.001 passes the zero test", IdleCurrency(0.001), ""},
        TextCase{"0.004 rounds to nothing", IdleCurrency(0.004), ""},
        TextCase{"rounding drops the point", IdleCurrency(1.999, 3), "2K"},
        TextCase{"0.005 rounds up", IdleCurrency(0.005), ".01"}, TextCase{"2 has no point", IdleCurrency(2.0), "2"},
        TextCase{"-20 shows as zero", IdleCurrency(-20), "0"}, TextCase{"-5e8", -IdleCurrency(500000000), "-500000K"},
        TextCase{"the midpoint of the 15-digit form goes up", IdleCurrency(1.005, 3), "1.01K"},
        TextCase{"another binary value just below its midpoint", IdleCurrency(2.675, 3), "2.68K"},
        TextCase{"just below a midpoint in 15 digits goes down", IdleCurrency(2.67499999999999, 3), "2.67K"},
        TextCase{"rounding may reach a thousand", IdleCurrency(999.996, 3), "1000K"},
        TextCase{"NaN", IdleCurrency(kNaN, 3), "NaNK"}));

struct PatternCase {
    const char* pattern;
    IdleCurrency value;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const PatternCase& c) {
    return os << c.pattern;
}

class ShortStringPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(ShortStringPattern, TakesRequiredAndOptionalDigits) {
    IdleCurrency v = GetParam().value;
    EXPECT_EQ(v.ToShortString(GetParam().pattern), GetParam().expected) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ShortStringPattern,
    testing::Values(PatternCase{"0.00", IdleCurrency(0.5), "0.50"}, PatternCase{"0.00", IdleCurrency(1234000), "1.23M"},
                    PatternCase{"#", IdleCurrency(1234000), "1M"}, PatternCase{"#", IdleCurrency(0.4), ""},
                    PatternCase{"#", IdleCurrency(0.5), "1"}, PatternCase{"0", IdleCurrency(0.4), "0"},
                    PatternCase{"00.0", IdleCurrency(1234000), "01.2M"},
                    PatternCase{"#.####", IdleCurrency(1234000), "1.234M"},
                    PatternCase{"#.0#", IdleCurrency(2000), "2.0K"}, PatternCase{"#0#.#", IdleCurrency(0.5), "00.5"},
                    PatternCase{"0.", IdleCurrency(7.0), "7"}, PatternCase{".##", IdleCurrency(1.5), "1.5"}));

TEST(ShortStringPattern, RefusesWhatItDoesNotSupportAndLeavesTheValue) {
    // The pattern must be refused before the value is turned into its display form; otherwise a
    // failed call would leave (1.234, 6) in place of (0.1234, 7), and Equals would notice.
    for (const char* pattern : {"#,##0.00", "0.00%", "0.0E+0", "", ".", "#.#.#", "'x'#", "0;-0", "\\#"}) {
        IdleCurrency v(0.1234, 7);
        EXPECT_THROW(v.ToShortString(pattern), Generic::FormatError) << pattern;
        EXPECT_TRUE(v.Equals(IdleCurrency(0.1234, 7))) << pattern;
    }
    IdleCurrency v(0.5, 0);
    try {
        v.ToShortString("#,##");
    } catch (const Generic::FormatError& e) {
        EXPECT_THAT(e.what(), testing::AllOf(testing::HasSubstr("\"#,##\""), testing::HasSubstr("','")));
    }
}

class Suffix : public testing::TestWithParam<TextCase> {};

TEST_P(Suffix, IsTheSuffixAlone) {
    IdleCurrency v = GetParam().value;
    EXPECT_EQ(v.GetShortStringSuffix("ignored, refused elsewhere"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, Suffix,
                         testing::Values(TextCase{"999", IdleCurrency(999), ""},
                                         TextCase{"1000", IdleCurrency(1000), "K"}, TextCase{"0", IdleCurrency(), ""},
                                         TextCase{"1e15", IdleCurrency(1e15), "aa"},
                                         TextCase{"1e483", IdleCurrency(0.1, 484), "+e483"}));

// --- long and exponent forms ---------------------------------------------------------

class LongString : public testing::TestWithParam<TextCase> {};

TEST_P(LongString, NamesThePowerOfAThousand) {
    IdleCurrency v = GetParam().value;
    EXPECT_EQ(v.ToLongString(), GetParam().expected);
}

// The names end at 1e240. At 1e243 the text falls back to +e and the exponent, with no space
// before it, although the short form has letter pairs up to 1e480.
INSTANTIATE_TEST_SUITE_P(Values, LongString,
                         testing::Values(TextCase{"1234000", IdleCurrency(1234000), "1.23 Million"},
                                         TextCase{"1000", IdleCurrency(1000), "1 Thousand"},
                                         TextCase{"999", IdleCurrency(999), "999"},
                                         TextCase{"1e153", IdleCurrency(0.1, 154), "1 Quinragintillion"},
                                         TextCase{"1e240", IdleCurrency(0.1, 241), "1 Novemseptuagintillion"},
                                         TextCase{"1e243", IdleCurrency(0.1, 244), "1+e243"},
                                         TextCase{"0.5", IdleCurrency(0.5), ".5"}, TextCase{"0", IdleCurrency(), "0"},
                                         TextCase{"-5e8", -IdleCurrency(500000000), "-500000 Thousand"}));

class ExponentForm : public testing::TestWithParam<TextCase> {};

TEST_P(ExponentForm, AppendsTheExponentFromAThousandOn) {
    IdleCurrency v = GetParam().value;
    EXPECT_EQ(v.ToExponentForm(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ExponentForm,
                         testing::Values(TextCase{"1234000", IdleCurrency(1234000), "1.23+e6"},
                                         TextCase{"12", IdleCurrency(12), "12"},
                                         TextCase{"1000", IdleCurrency(1000), "1+e3"},
                                         TextCase{"1e483", IdleCurrency(0.1, 484), "1+e483"},
                                         TextCase{"0.5", IdleCurrency(0.5), ".5"}, TextCase{"0", IdleCurrency(), "0"}));

TEST(DisplayOperations, LeaveTheValueInDisplayForm) {
    using Op = std::function<std::string(IdleCurrency&)>;
    for (const Op& op : {Op([](IdleCurrency& v) { return v.ToShortString(); }),
                         Op([](IdleCurrency& v) { return v.GetShortStringSuffix(); }),
                         Op([](IdleCurrency& v) { return v.ToLongString(); }),
                         Op([](IdleCurrency& v) { return v.ToExponentForm(); })}) {
        // The display form of (0.1234, 7) is (1.234, 6), the same number in another pair. That is
        // why == still holds and Equals does not, and why code that relies on the stored pair must
        // take a copy before a display call.
        IdleCurrency before(0.1234, 7), v = before;
        op(v);
        EXPECT_TRUE(v == before) << "the number is the same";
        EXPECT_FALSE(v.Equals(before)) << "the pair is not";
        EXPECT_EQ(v.Exp, 6);
        EXPECT_NEAR(v.Value, 1.234, 1e-12);
    }
}

// --- save form -------------------------------------------------------------------

class SaveForm : public testing::TestWithParam<TextCase> {};

TEST_P(SaveForm, WritesTheGeneralFormAndTheExponent) {
    IdleCurrency v = GetParam().value;
    EXPECT_EQ(v.GetStringForSave(), GetParam().expected);
    EXPECT_TRUE(v.Equals(GetParam().value) || std::isnan(v.Value)) << "the value is not changed";
}

// The mantissa is rounded to 15 significant digits first and the notation is chosen from the
// result. 999999999999999.9 rounds to 1e15 and so switches to 1E+15, and 0.00009999999999999999
// rounds up to 0.0001 and stays plain, while fifteen nines below 1e-4 survive and need E-05. The
// exponent has at least two digits, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, SaveForm,
    testing::Values(TextCase{"plain", IdleCurrency(0.1234, 7), "0.1234,7"},
                    TextCase{"fifteen digits", IdleCurrency(0.123456789012345678, 2), "0.123456789012346,2"},
                    TextCase{"integer of 15 digits", IdleCurrency(123456789012345.0, 0), "123456789012345,0"},
                    TextCase{"from 1e15 in exponent notation", IdleCurrency(1e15, 0), "1E+15,0"},
                    TextCase{"rounding up to 1e15", IdleCurrency(999999999999999.9, 0), "1E+15,0"},
                    TextCase{"rounding up to 1e-4", IdleCurrency(0.00009999999999999999, 0), "0.0001,0"},
                    TextCase{"fifteen nines below 1e-4", IdleCurrency(0.0000999999999999999, 0),
                             "9.99999999999999E-05,0"},
                    TextCase{"1e-4 is still plain", IdleCurrency(0.0001, 0), "0.0001,0"},
                    TextCase{"below 1e-4 in exponent notation", IdleCurrency(0.00001, 3), "1E-05,3"},
                    TextCase{"exponent notation with digits", IdleCurrency(1.5e-7, 0), "1.5E-07,0"},
                    TextCase{"three exponent digits", IdleCurrency(2.5e-300, 0), "2.5E-300,0"},
                    TextCase{"negatives", IdleCurrency(-0.5, -1), "-0.5,-1"},
                    TextCase{"negative zero", IdleCurrency(-0.0, 0), "0,0"},
                    TextCase{"NaN", IdleCurrency(kNaN, 0), "NaN,0"},
                    TextCase{"infinity", IdleCurrency(kInf, 1), "Infinity,1"}));

struct ReadCase {
    const char* text;
    double value;
    std::int32_t exp;
};

std::ostream& operator<<(std::ostream& os, const ReadCase& c) {
    return os << '"' << c.text << '"';
}

class ReadSaveForm : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSaveForm, RestoresThePairAsStored) {
    // The start value (0.9, 99) matches no case in the table, so a part that was not assigned
    // shows up.
    IdleCurrency v(0.9, 99);
    v.SetValueFromString(GetParam().text);
    EXPECT_EQ(v.Value, GetParam().value);
    EXPECT_EQ(v.Exp, GetParam().exp);
}

// A missing exponent means 0 and a third part is ignored, so 5,3,9 reads as (5, 3). The pair is
// not scaled: 5 stays (5, 0) and does not become (0.5, 1). A mantissa outside the range of a
// double becomes infinity or 0 and is not an error.
INSTANTIATE_TEST_SUITE_P(Texts, ReadSaveForm,
                         testing::Values(ReadCase{"0.1234,7", 0.1234, 7}, ReadCase{"5", 5, 0}, ReadCase{"5,3,9", 5, 3},
                                         ReadCase{" 0.5 , 3 ", 0.5, 3}, ReadCase{"1E-05,2", 1e-05, 2},
                                         ReadCase{"-0.5,-1", -0.5, -1}, ReadCase{"+.5,+2", 0.5, 2},
                                         ReadCase{"1e400,0", kInf, 0}, ReadCase{"1e-400,0", 0, 0},
                                         ReadCase{"Infinity,1", kInf, 1},
                                         ReadCase{"12345678901234567890,0", 12345678901234567890.0, 0}));

TEST(ReadSaveForm, AFailingPartKeepsWhatWasAssignedBeforeIt) {
    struct Bad {
        const char* text;
        double value;  // after the failure
        std::int32_t exp;
    };
    // The mantissa is stored before the exponent is read. A bad first part therefore leaves (0.9,
    // 99), and a bad second part leaves the new 0.5 beside the old 99, so a caller that catches
    // the error must not take the value for untouched. The short word inf is refused although
    // Infinity is accepted.
    for (Bad b : {Bad{"abc,3", 0.9, 99}, Bad{"", 0.9, 99}, Bad{",3", 0.9, 99}, Bad{"0.5,x", 0.5, 99},
                  Bad{"0.5,", 0.5, 99}, Bad{"0.5,1.5", 0.5, 99}, Bad{"0.5,99999999999", 0.5, 99},
                  Bad{"0x10,1", 0.9, 99}, Bad{"inf,1", 0.9, 99}, Bad{"1e,1", 0.9, 99}}) {
        IdleCurrency v(0.9, 99);
        EXPECT_THROW(v.SetValueFromString(b.text), Generic::FormatError) << b.text;
        EXPECT_EQ(v.Value, b.value) << b.text;
        EXPECT_EQ(v.Exp, b.exp) << b.text;
    }
    IdleCurrency v;
    EXPECT_THROW(v.SetValueFromString(static_cast<const char*>(nullptr)), Generic::InvalidArgumentError);
}

TEST(ReadSaveForm, SavedValuesOfFifteenDigitsComeBackExactly) {
    // A decimal number of at most 15 digits survives the trip through a double, so these literals
    // come back bit for bit; a mantissa with more digits would be rounded by the save form. The
    // last exponent is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    for (IdleCurrency original :
         {IdleCurrency(0.1234, 7), IdleCurrency(0.5, -1), IdleCurrency(-0.25, 3), IdleCurrency(1e-05, 2),
          IdleCurrency(0.999999999999999, 2147483647), IdleCurrency(1.23456789012345e-300, -2147483647 - 1)}) {
        IdleCurrency back;
        back.SetValueFromString(original.GetStringForSave());
        EXPECT_TRUE(back.Equals(original)) << original.GetStringForSave();
    }
}

TEST(GetFloat, RoundsToSinglePrecisionWithoutARangeCheck) {
    EXPECT_EQ(IdleCurrency(0.5, 3).GetFloat(), 500.0f);
    EXPECT_EQ(IdleCurrency(0.5, -1).GetFloat(), 0.05f);
    // 0.5e400 is beyond even a double, and the result is infinity and not an error; the cast to
    // float raises an OverflowError for such an exponent.
    EXPECT_EQ(IdleCurrency(0.5, 400).GetFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(IdleCurrency(-0.5, 40).GetFloat(), -std::numeric_limits<float>::infinity());
}

// --- preference form ----------------------------------------------------------------

class PreferenceStorage : public testsupport::EngineTest {};

TEST_F(PreferenceStorage, StoresMantissaDashExponent) {
    // Preferences join the pair with a dash where the save form uses a comma, and both writers
    // have to agree on it.
    IdleCurrency::SetIdleCurrency("gold", IdleCurrency(0.1234, 7));
    EXPECT_EQ(engine::Prefs::getString("gold"), "0.1234-7");
    Playerprefs_wrapper::SetIdleCurrency("gems", IdleCurrency(0.5, 3));
    EXPECT_EQ(engine::Prefs::getString("gems"), "0.5-3");
}

TEST_F(PreferenceStorage, AbsentOrSeparatorlessTextGivesTheDefault) {
    EXPECT_TRUE(IdleCurrency::GetIdleCurrency("none", IdleCurrency(0.7, 2)).Equals(IdleCurrency(0.7, 2)));
    EXPECT_TRUE(IdleCurrency::GetIdleCurrency("none", 250.0f).Equals(IdleCurrency(0.25, 3)));
    EXPECT_TRUE(IdleCurrency::GetIdleCurrency("none").Equals(IdleCurrency()));
    engine::Prefs::setString("seven", "7");
    engine::Prefs::setString("empty", "");
    // IdleCurrency needs the separator: 7 alone counts as no value and gives the default, without
    // an error.
    EXPECT_TRUE(IdleCurrency::GetIdleCurrency("seven", IdleCurrency(0.7, 2)).Equals(IdleCurrency(0.7, 2)));
    EXPECT_TRUE(IdleCurrency::GetIdleCurrency("empty", IdleCurrency(0.7, 2)).Equals(IdleCurrency(0.7, 2)));
}

TEST_F(PreferenceStorage, TheWrapperReadsAMantissaAloneAndDefaultsOnAbsence) {
    engine::Prefs::setString("seven", "7");
    // The wrapper differs from IdleCurrency here: it accepts a mantissa alone and reads 7 as (7,
    // 0).
    EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("seven", IdleCurrency(0.7, 2)).Equals(IdleCurrency(7, 0)));
    EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("none", IdleCurrency(0.7, 2)).Equals(IdleCurrency(0.7, 2)));
    EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("none").Equals(IdleCurrency()));
    EXPECT_EQ(log().lines().size(), 0u) << "an absent key is not an error";
}

struct StoredCase {
    const char* text;
    double value;
    std::int32_t exp;
};

std::ostream& operator<<(std::ostream& os, const StoredCase& c) {
    return os << '"' << c.text << '"';
}

// EngineTest already brings the googletest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second testing::Test.
class ReadStored : public testsupport::EngineTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(ReadStored, BothReadersReturnThePairExactlyAsStored) {
    engine::Prefs::setString("k", GetParam().text);
    IdleCurrency expected(GetParam().value, GetParam().exp);
    EXPECT_TRUE(IdleCurrency::GetIdleCurrency("k", IdleCurrency(0.7, 2)).Equals(expected));
    EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("k", IdleCurrency(0.7, 2)).Equals(expected));
}

// A dash at the start or right after E belongs to the number, and the next one is the separator.
// In 1E-05-2 the mantissa is 1E-05 and the exponent 2; in 0.5--1 the second dash is the sign of
// the exponent. What follows a further dash is dropped, so -1E-05--2-9 is (-1e-05, -2).
INSTANTIATE_TEST_SUITE_P(Texts, ReadStored,
                         testing::Values(StoredCase{"0.5-3", 0.5, 3}, StoredCase{"50-0", 50, 0},
                                         StoredCase{"0.5-3-7", 0.5, 3}, StoredCase{"0.5--1", 0.5, -1},
                                         StoredCase{"-0.5-3", -0.5, 3}, StoredCase{"-0.5--3", -0.5, -3},
                                         StoredCase{"1E-05-2", 1e-05, 2}, StoredCase{"-1E-05--2-9", -1e-05, -2}));

class UnreadableStored : public testsupport::EngineTest, public testing::WithParamInterface<const char*> {};

TEST_P(UnreadableStored, RaisesAFormatErrorOrGivesTheWrapperDefault) {
    engine::Prefs::setString("k", GetParam());
    try {
        // Text with a separator and an unreadable part must raise the error even though a default
        // is given, and the message names the key.
        IdleCurrency::GetIdleCurrency("k", IdleCurrency(0.7, 2));
        ADD_FAILURE() << "expected a format error for " << GetParam();
    } catch (const Generic::FormatError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("\"k\""));
    }
    // For the same text the wrapper gives the default, and the single log line is the only sign
    // that something was stored.
    EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("k", IdleCurrency(0.7, 2)).Equals(IdleCurrency(0.7, 2)));
    EXPECT_EQ(log().countContaining("Preference \"k\" holds"), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, UnreadableStored, testing::Values("abc-3", "0.5-x", "0.5-", "0.5---1", "0.5-1.5"));

TEST_F(PreferenceStorage, TheWrapperDefaultsOnTextThatIsNotANumber) {
    engine::Prefs::setString("k", "gold");
    engine::Prefs::setInt("n", 5);
    EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("k", IdleCurrency(0.7, 2)).Equals(IdleCurrency(0.7, 2)));
    EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("n", IdleCurrency(0.7, 2)).Equals(IdleCurrency(0.7, 2)));
    EXPECT_EQ(log().countContaining("is not a big number"), 2);
}

TEST_F(PreferenceStorage, EveryStoredValueReadsBack) {
    // Negative mantissas and exponents and exponent notation need the
    // separator to be found past the signs.
    for (IdleCurrency v :
         {IdleCurrency(0.1234, 7), IdleCurrency(0.5, -1), IdleCurrency(-0.5, 9), IdleCurrency(1e-05, 3),
          IdleCurrency(-2.5e-300, -2147483647 - 1), IdleCurrency(), IdleCurrency(kInf, 4)}) {
        // (-2.5e-300, -2147483648) is stored as -2.5E-300--2147483648, where the third of four
        // dashes is the separator.
        IdleCurrency::SetIdleCurrency("k", v);
        EXPECT_TRUE(IdleCurrency::GetIdleCurrency("k").Equals(v)) << engine::Prefs::getString("k");
        EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("k").Equals(v)) << engine::Prefs::getString("k");
    }
}

TEST_F(PreferenceStorage, BooleansAreStoredAsOneAndZero) {
    Playerprefs_wrapper::SetBool("on", true);
    Playerprefs_wrapper::SetBool("off", false);
    EXPECT_EQ(engine::Prefs::getInt("on", 9), 1);
    EXPECT_EQ(engine::Prefs::getInt("off", 9), 0);
    EXPECT_TRUE(Playerprefs_wrapper::GetBool("on", false));
    EXPECT_FALSE(Playerprefs_wrapper::GetBool("off", true)) << "a stored false wins over the default";
    engine::Prefs::setInt("five", 5);
    // SetBool writes 1 and 0, but a stored 5 also reads as true.
    EXPECT_TRUE(Playerprefs_wrapper::GetBool("five", false));
    EXPECT_TRUE(Playerprefs_wrapper::GetBool("none", true));
    EXPECT_FALSE(Playerprefs_wrapper::GetBool("none", false));
    EXPECT_TRUE(Playerprefs_wrapper::IsExist("five"));
    EXPECT_FALSE(Playerprefs_wrapper::IsExist("none"));
}

}  // namespace
