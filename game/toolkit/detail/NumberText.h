#pragma once
// Internal to the toolkit: the numeric text forms that IdleCurrency and its
// storage use. Nothing here allocates beyond the output string it appends to.

#include <cstdint>
#include <string>
#include <string_view>

namespace Generic::detail {

// The general form with up to 15 significant digits and a point: "0.1234",
// "1234567", "1E-05" below 0.0001, "1.5E+15" from 10^15 on, "NaN", "Infinity".
// Negative zero is written "0".
void appendGeneral(std::string& out, double value);

// A display pattern of '0' (a digit always shown), '#' (a digit shown when
// significant) and at most one '.'; anything else is refused.
struct DigitPattern {
    int minInteger = 0;   // '0's from the first one up to the point
    int minFraction = 0;  // up to the last '0' after the point
    int maxFraction = 0;  // every placeholder after the point
};
// Raises FormatError, naming the pattern and the feature, for what is refused.
DigitPattern parsePattern(std::string_view pattern);
// The value rounded to the pattern's decimals, midpoints away from zero,
// taken on its 15-significant-digit form. A value that rounds to zero with no
// required digit writes nothing, and without a minus sign.
void appendWithPattern(std::string& out, double value, const DigitPattern& pattern);

void appendInteger(std::string& out, std::int64_t value);

// [spaces][+|-]digits[.digits][(e|E)[+|-]digits][spaces], "NaN" or "Infinity"
// (either letter case). Beyond the double range a text reads as infinity or zero.
bool readDouble(std::string_view text, double& out);
// [spaces][+|-]digits[spaces] within the 32-bit range.
bool readInt32(std::string_view text, std::int32_t& out);

// Splits the preference form "mantissa-exponent" at its separator: the first
// '-' that is neither the mantissa's sign nor the sign of an exponent after
// 'E'. The exponent ends before any further '-' (a sign of its own aside), so
// further parts are ignored. False when there is no separator.
bool splitPreferenceForm(std::string_view text, std::string_view& mantissa, std::string_view& exponent);

}  // namespace Generic::detail
