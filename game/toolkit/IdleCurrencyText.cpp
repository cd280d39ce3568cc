// IdleCurrency's text forms and its storage in the preference store.

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/storage/preferences.h"
#include "game/toolkit/IdleCurrency.h"
#include "game/toolkit/ToolkitErrors.h"
#include "game/toolkit/detail/NumberText.h"

namespace {

using Generic::detail::appendGeneral;
using Generic::detail::appendInteger;
using Generic::detail::appendWithPattern;
using Generic::detail::DigitPattern;
using Generic::detail::parsePattern;

// One name per power of a thousand, 10^3 to 10^240.
constexpr std::array<std::string_view, 80> kScaleNames = {"Thousand",
                                                          "Million",
                                                          "Billion",
                                                          "Trillion",
                                                          "Quadrillion",
                                                          "Quintillion",
                                                          "Sextillion",
                                                          "Septillion",
                                                          "Octillion",
                                                          "Nonillion",
                                                          "Decillion",
                                                          "Undecillion",
                                                          "Duodecillion",
                                                          "Tredecillion",
                                                          "Quattuordecillion",
                                                          "Quindecillion",
                                                          "Sexdecillion",
                                                          "Septendecillion",
                                                          "Octodecillion",
                                                          "Novemdecillion",
                                                          "Vigintillion",
                                                          "Unvigintillion",
                                                          "Duovigintillion",
                                                          "Trevigintillion",
                                                          "Quattuorvigintillion",
                                                          "Quinvigintillion",
                                                          "Sexvigintillion",
                                                          "Septenvigintillion",
                                                          "Octovigintillion",
                                                          "Novemvigintillion",
                                                          "Trigintillion",
                                                          "Untrigintillion",
                                                          "Duotrigintillion",
                                                          "Tretrigintillion",
                                                          "Quattuortrigintillion",
                                                          "Quintrigintillion",
                                                          "Sextrigintillion",
                                                          "Septentrigintillion",
                                                          "Octotrigintillion",
                                                          "Novemtrigintillion",
                                                          "Quadragintillion",
                                                          "Unquadragintillion",
                                                          "Duoquadragintillion",
                                                          "Trequadragintillion",
                                                          "Quattuorquadragintillion",
                                                          "Quinquadragintillion",
                                                          "Sexquadragintillion",
                                                          "Septenquadragintillion",
                                                          "Octaquadragintillion",
                                                          "Novemquadragintillion",
                                                          "Quinragintillion",
                                                          "Unquinquagintillion",
                                                          "Duoquinquagintillion",
                                                          "Trequinquagintillion",
                                                          "Quattuorquinquagintillion",
                                                          "Quinquinquagintillion",
                                                          "Sexquinquagintillion",
                                                          "Septenquinquagintillion",
                                                          "Octoquinquagintillion",
                                                          "Novemquinquagintillion",
                                                          "Sexagintillion",
                                                          "Unsexagintillion",
                                                          "Duosexagintillion",
                                                          "Tresexagintillion",
                                                          "Quattuorsexagintillion",
                                                          "Quinsexagintillion",
                                                          "Sexsexagintillion",
                                                          "Septsexagintillion",
                                                          "Octosexagintillion",
                                                          "Novemsexagintillion",
                                                          "Septuagintillion",
                                                          "Unseptuagintillion",
                                                          "Duoseptuagintillion",
                                                          "Treseptuagintillion",
                                                          "Quattuorseptuagintillion",
                                                          "Quinseptuagintillion",
                                                          "Sexseptuagintillion",
                                                          "Septseptuagintillion",
                                                          "Octoseptuagintillion",
                                                          "Novemseptuagintillion"};

// Bounds the index into kScaleNames: ToLongString looks up Exp / 3 - 1, so 240 gives 79, the last
// of the 80 names. This limit and the table must change together, or the lookup runs past the end.
constexpr std::int32_t kLargestNamedExp = 240;
// The highest exponent written as two letters: (480 - 15) / 3 = 155 gives 'f' and 'z', so the
// codes run from "aa" to "fz". The scheme in appendSuffix has room up to 2042; beyond that the
// first letter would step past 'z'.
constexpr std::int32_t kLargestLetterExp = 480;
constexpr std::string_view kDefaultPattern = "#.##";

// Parses the default pattern once, on first use, and hands out the same object afterwards, so the
// common display calls skip the parsing. The reference stays valid for the rest of the program's
// run.
const DigitPattern& defaultPattern() {
    static const DigitPattern p = parsePattern(kDefaultPattern);
    return p;
}

// Appends the short magnitude mark for exponent n and leaves what out already holds in place.
// There are three bands: one letter below 15, two letters up to kLargestLetterExp, then the
// exponent itself. Exponents below 3, negative ones included, add nothing.
void appendSuffix(std::string& out, std::int32_t n) {
    if (n < 3) return;
    if (n < 15) {
        constexpr char kShort[] = {'K', 'M', 'B', 'T'};
        // The division groups exponents in threes: 3 gives index 0, 'K', and 12 gives index 3,
        // 'T'. The bounds 3 and 15 keep the index within the four letters.
        out += kShort[n / 3 - 1];
    } else if (n <= kLargestLetterExp) {
        // Counts the steps of a thousand from 10^15 and writes the count as two base-26 digits. 15
        // gives k = 0, "aa"; 18 gives "ab"; 93 gives k = 26, which carries into the first letter
        // as "ba".
        int k = (n - 15) / 3;
        out += static_cast<char>('a' + k / 26);
        out += static_cast<char>('a' + k % 26);
    } else {
        out += "+e";
        appendInteger(out, n);
    }
}

// The display-form test shared by the short, long and exponent forms.
bool showsAsZero(const IdleCurrency& c) {
    // Only exponent 0 is tested, so a tiny mantissa with another exponent is still written out
    // with its digits. The callers run Format() first, and the test sees the pair as that leaves
    // it.
    return c.Exp == 0 && c.Value < 0.001;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Reads the mantissa part of a stored text or throws FormatError. The message quotes both the part
// and the whole text, and where names the public call, so a bad entry can be traced from the error
// alone.
double mantissaOf(std::string_view part, std::string_view whole, const char* where) {
    // Left unset because it is returned only after readDouble has reported success; the other path
    // throws.
    double v;
    if (!Generic::detail::readDouble(part, v))
        throw Generic::FormatError(std::string(where) + ": " + quoted(part) + " in " + quoted(whole) +
                                   " is not a number such as 0.1234.");
    return v;
}

// The counterpart of mantissaOf for the exponent. It accepts whole numbers in the 32-bit range, so
// a fraction such as "7.5" is an error and is not rounded.
std::int32_t exponentOf(std::string_view part, std::string_view whole, const char* where) {
    std::int32_t e;
    if (!Generic::detail::readInt32(part, e))
        throw Generic::FormatError(std::string(where) + ": " + quoted(part) + " in " + quoted(whole) +
                                   " is not a whole number from -2147483648 to 2147483647.");
    return e;
}

}  // namespace

// Builds the mantissa in the given pattern followed by the mark from appendSuffix. A pair that
// Format() leaves at Value 1.5 and Exp 6 gets the mark "M". The method is not const because
// Format() works on this object itself.
std::string IdleCurrency::ToShortString(std::string_view format) {
    // The pattern is checked before the value changes.
    DigitPattern pattern = format == kDefaultPattern ? defaultPattern() : parsePattern(format);
    // Must come before the zero test and the suffix, since both read the Value and Exp that it
    // settles.
    Format();
    std::string out;
    // Zero returns early, so the result is a plain "0" whatever pattern the caller passed.
    if (showsAsZero(*this)) {
        out = "0";
        return out;
    }
    appendWithPattern(out, Value, pattern);
    appendSuffix(out, Exp);
    return out;
}

// Gives only the mark that ToShortString would append, and an empty string below exponent 3. The
// format argument is ignored, because the pattern affects only the mantissa's digits. Like the
// display methods, it runs Format() on this object.
std::string IdleCurrency::GetShortStringSuffix(std::string_view) {
    Format();
    std::string out;
    appendSuffix(out, Exp);
    return out;
}

namespace {
// The mantissa as the long and exponent forms begin; false when the whole
// number shows as "0" and nothing follows.
bool startLongForm(const IdleCurrency& c, std::string& out) {
    // Both outcomes fill out, so a caller that gets false can return it as it stands.
    if (showsAsZero(c)) {
        out = "0";
        return false;
    }
    appendWithPattern(out, c.Value, defaultPattern());
    return true;
}
}  // namespace

// Spells the magnitude as a word after the mantissa and a space, up to kLargestNamedExp, and falls
// back to "+e" with the exponent above it. Exp 6 selects "Million"; Exp 243 ends in "+e243".
std::string IdleCurrency::ToLongString() {
    Format();
    std::string out;
    // The call to startLongForm stands first because it also writes the mantissa; the exponent
    // test then ends the text for numbers below a thousand. It also keeps the index below from
    // going negative.
    if (!startLongForm(*this, out) || Exp < 3) return out;
    if (Exp <= kLargestNamedExp) {
        out += ' ';
        out += kScaleNames[static_cast<std::size_t>(Exp / 3 - 1)];
    } else {
        out += "+e";
        appendInteger(out, Exp);
    }
    return out;
}

// Uses the same beginning as ToLongString but never a name: Exp 6 ends in "+e6". Exponents of 2 or
// less are left off, so there only the mantissa is shown.
std::string IdleCurrency::ToExponentForm() {
    Format();
    std::string out;
    if (!startLongForm(*this, out)) return out;
    if (Exp > 2) {
        out += "+e";
        appendInteger(out, Exp);
    }
    return out;
}

// Writes Value and Exp as they stand, joined by a comma, without calling Format(), which is why it
// can be const. SetValueFromString reads this form back. It differs from the form with '-' that
// SetIdleCurrency stores, and the two are not interchangeable.
std::string IdleCurrency::GetStringForSave() const {
    std::string out;
    appendGeneral(out, Value);
    out += ',';
    appendInteger(out, Exp);
    return out;
}

// Catches a null pointer before the string_view is built, since constructing one from null is
// undefined.
void IdleCurrency::SetValueFromString(const char* s) {
    if (!s)
        throw Generic::InvalidArgumentError(
            "IdleCurrency.SetValueFromString was given no text; pass a save form such as \"0.1234,7\".");
    SetValueFromString(std::string_view(s));
}

// Reads the comma form: "0.1234,7" gives Value 0.1234 and Exp 7. The pair is taken as written,
// without a call to Format().
void IdleCurrency::SetValueFromString(std::string_view s) {
    std::size_t comma = s.find(',');
    // Without a comma, find gives npos and substr takes the whole text, so a bare number is read
    // as a mantissa.
    Value = mantissaOf(s.substr(0, comma), s, "IdleCurrency.SetValueFromString");
    if (comma == std::string_view::npos) {
        Exp = 0;
        return;
    }
    // The exponent ends at a second comma if there is one, and what follows is ignored: "0.5,7,9"
    // gives 0.5 and 7.
    std::string_view rest = s.substr(comma + 1);
    Exp = exponentOf(rest.substr(0, rest.find(',')), s, "IdleCurrency.SetValueFromString");
}

// Multiplies the pair out in double and narrows at the end, so (1.5, 3) gives 1500. Magnitudes
// above the largest float become an infinity of the same sign: (1.5, 39) gives positive infinity.
float IdleCurrency::GetFloat() const {
    double d = Value * std::pow(10.0, static_cast<double>(Exp));
    // Out of the float range the cast itself would be undefined.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return d < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// Stores the copy's mantissa and exponent as they are, joined by '-', so (0.1234, 7) becomes
// "0.1234-7". Changing the separator would leave entries already stored unreadable to
// splitPreferenceForm.
void IdleCurrency::SetIdleCurrency(std::string_view key, IdleCurrency value) {
    std::string text;
    appendGeneral(text, value.Value);
    text += '-';
    appendInteger(text, value.Exp);
    engine::Prefs::setString(key, text);
}

// Separates two kinds of bad entry. Empty text and text that does not split give defaultValue;
// text that splits but has an unreadable half throws FormatError. Playerprefs_wrapper's reader
// logs and returns the default in that second case instead.
IdleCurrency IdleCurrency::GetIdleCurrency(std::string_view key, IdleCurrency defaultValue) {
    std::string text = engine::Prefs::getString(key, "");
    std::string_view mantissa, exponent;
    if (text.empty() || !Generic::detail::splitPreferenceForm(text, mantissa, exponent)) return defaultValue;
    // Includes the key, so the error names the entry. The string is a local because the c_str()
    // pointers passed below must stay valid during both calls.
    std::string where = "IdleCurrency.GetIdleCurrency(\"" + std::string(key) + "\")";
    double v = mantissaOf(mantissa, text, where.c_str());
    std::int32_t e = exponentOf(exponent, text, where.c_str());
    return {v, e};
}

// Turns the float into an IdleCurrency and passes it on, so the reading rules stay in one
// overload.
IdleCurrency IdleCurrency::GetIdleCurrency(std::string_view key, float defaultValue) {
    return GetIdleCurrency(key, IdleCurrency(defaultValue));
}

IdleCurrency IdleCurrency::GetIdleCurrency(std::string_view key) {
    return GetIdleCurrency(key, IdleCurrency());
}
