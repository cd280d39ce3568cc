/*
 * Turns doubles and integers into text and back, writing '.' as the point whatever the C locale
 * says. Both double writers deal with NaN and the infinities first, let digitsOf reduce the
 * magnitude to decimal digits and an exponent, and then lay those digits out by hand.
 * appendWithPattern takes its limits from parsePattern, so one parsed pattern can serve many
 * values. The readers trim and check the text themselves before converting it, and leave their
 * outputs untouched when they return false. No state is kept between calls.
 */
#include "game/toolkit/detail/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "game/toolkit/ToolkitErrors.h"

namespace Generic::detail {

namespace {

// The "%.14e" in digitsOf must agree with this: one digit before the point and 14 after it make
// 15.
constexpr int kSignificant = 15;

// |value| = d[0].d[1]...d[len-1] x 10^exp10, trailing zeros dropped.
struct Digits {
    char d[kSignificant];
    int len;
    int exp10;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The floating to_chars where the standard library has it; snprintf where it
// does not (the web build's). snprintf writes the C locale's point, so only
// digits are taken from the mantissa. PL_TOOLKIT_NO_FLOAT_TO_CHARS picks the
// snprintf path on any library, to test it.
Digits digitsOf(double magnitude) {
    Digits g{};
    char buf[64];
#if defined(__cpp_lib_to_chars) && !defined(PL_TOOLKIT_NO_FLOAT_TO_CHARS)
    const char* end =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, kSignificant - 1).ptr;
#else
    int n = std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    // A failed or cut-off snprintf gives an empty range, which the loops below turn into a single
    // '0' digit with exponent 0.
    const char* end = buf + (n > 0 && n < static_cast<int>(sizeof buf) ? n : 0);
#endif
    // 1234.5 arrives as "1.23450000000000e+03" and leaves as digits 12345, len 5, exp10 3.
    // to_chars writes no terminator, so every step is bounded by `end`.
    const char* p = buf;
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (isDigit(*p) && count < kSignificant) g.d[count++] = *p;
    for (; count < kSignificant; ++count) g.d[count] = '0';
    bool negativeExp = false;
    if (p < end) ++p;  // 'e'
    if (p < end && (*p == '-' || *p == '+')) negativeExp = *p++ == '-';
    int e = 0;
    for (; p < end && isDigit(*p); ++p) e = e * 10 + (*p - '0');
    g.exp10 = negativeExp ? -e : e;
    g.len = kSignificant;
    while (g.len > 1 && g.d[g.len - 1] == '0') --g.len;
    return g;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Only `s` is folded, and only its ASCII letters, so `lower` must already be in lower case.
bool equalsIgnoringCase(std::string_view s, std::string_view lower) {
    if (s.size() != lower.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// strtod reads the C locale's decimal point; hand it the text in that form.
// strtod itself takes the range: too large gives infinity, too small zero.
double parseValidated(std::string_view s) {
    char point = '.';
    if (const std::lconv* lc = std::localeconv(); lc && lc->decimal_point && lc->decimal_point[0])
        point = lc->decimal_point[0];
    // strtod needs a terminated, writable copy, which a string_view does not offer. Up to 127
    // characters fit here with their terminator; longer text goes to the heap.
    char small[128];
    std::string large;
    char* text = small;
    if (s.size() >= sizeof small) {
        large.assign(s);
        text = large.data();
    } else {
        s.copy(small, s.size());
        small[s.size()] = '\0';
    }
    for (std::size_t i = 0; i < s.size(); ++i)
        if (text[i] == '.') text[i] = point;
    return std::strtod(text, nullptr);
}

}  // namespace

void appendInteger(std::string& out, std::int64_t value) {
    // The longest 64-bit value, sign included, takes 20 characters, so to_chars cannot run out of
    // room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void appendGeneral(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // Negative zero compares equal to 0 as well, so it returns here before a sign is written.
    if (value == 0) {
        out += '0';
        return;
    }
    if (value < 0) out += '-';
    Digits g = digitsOf(std::fabs(value));
    // The exponent is the one after rounding to 15 digits: 999999999999999.9 becomes 1 x 10^15 and
    // is written "1E+15".
    if (g.exp10 < -4 || g.exp10 >= kSignificant) {
        out += g.d[0];
        if (g.len > 1) {
            out += '.';
            out.append(g.d + 1, static_cast<std::size_t>(g.len - 1));
        }
        out += 'E';
        out += g.exp10 < 0 ? '-' : '+';
        int e = g.exp10 < 0 ? -g.exp10 : g.exp10;
        if (e < 10) out += '0';
        appendInteger(out, e);
    } else if (g.exp10 >= 0) {
        // Digits dropped as trailing zeros are put back: 1200 is held as "12" with exp10 3, so two
        // zeros follow.
        for (int i = 0; i <= g.exp10; ++i) out += i < g.len ? g.d[i] : '0';
        if (g.len > g.exp10 + 1) {
            out += '.';
            out.append(g.d + g.exp10 + 1, static_cast<std::size_t>(g.len - g.exp10 - 1));
        }
    } else {
        // 0.0012 is held as "12" with exp10 -3, which gives two zeros after the point and then the
        // digits.
        out += "0.";
        out.append(static_cast<std::size_t>(-g.exp10 - 1), '0');
        out.append(g.d, static_cast<std::size_t>(g.len));
    }
}

DigitPattern parsePattern(std::string_view pattern) {
    DigitPattern p;
    if (pattern.empty()) throw FormatError("An empty display pattern was given; use a pattern such as \"#.##\".");
    bool point = false, placeholder = false;
    int firstZero = -1, integerCount = 0, lastFractionZero = 0;
    for (char c : pattern) {
        if (c == '.') {
            if (point)
                throw FormatError("The display pattern \"" + std::string(pattern) +
                                  "\" has more than one '.'; only '0', '#' and one '.' are supported.");
            point = true;
        } else if (c == '0' || c == '#') {
            placeholder = true;
            if (!point) {
                // Every placeholder from the first '0' to the point is required, a later '#'
                // included: "#0.0#" gives minInteger 1, and "0#" gives 2.
                if (c == '0' && firstZero < 0) firstZero = integerCount;
                ++integerCount;
            } else {
                ++p.maxFraction;
                // A '0' also forces the places before it, so "#.#0" requires two decimals.
                if (c == '0') lastFractionZero = p.maxFraction;
            }
        } else {
            throw FormatError("The display pattern \"" + std::string(pattern) + "\" uses '" + std::string(1, c) +
                              "'; only '0', '#' and one '.' are supported.");
        }
    }
    // Only the pattern "." gets this far without a placeholder.
    if (!placeholder)
        throw FormatError("The display pattern \"" + std::string(pattern) +
                          "\" has no digit placeholder; add '0' or '#'.");
    p.minInteger = firstZero < 0 ? 0 : integerCount - firstZero;
    p.minFraction = lastFractionZero;
    return p;
}

void appendWithPattern(std::string& out, double value, const DigitPattern& pattern) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // Zero keeps len 0, which the layout below reads as no digits at all: "0.00" writes "0.00" and
    // "#.##" writes nothing.
    Digits g{};
    if (value != 0) g = digitsOf(std::fabs(value));

    // Round on the 15-digit form: keep the digits down to 10^-maxFraction.
    int keep = g.exp10 + pattern.maxFraction + 1;
    // `keep` is the index of the first digit to drop. For 1234.567 with two decimals it is 3 + 2 +
    // 1 = 6, so the '7' there rounds the '6' before it up, giving 1234.57.
    if (keep < g.len) {
        // The value is below a tenth of the last place shown, so it cannot round up: 0.0004 with
        // two decimals gives keep -1.
        if (keep < 0) {
            g.len = 0;
        } else {
            bool up = g.d[keep] >= '5';
            g.len = keep;
            if (up) {
                // Nines passed by the carry become trailing zeros and are cut off: 1.299 with two
                // decimals turns 129 into 13, hence 1.3. With keep 0 there is nothing to carry
                // into, and 0.005 becomes one unit, 0.01.
                int i = g.len - 1;
                while (i >= 0 && g.d[i] == '9') --i;
                if (i < 0) {
                    // 9.99 -> 10, or a first dropped digit of 5 and more -> one unit
                    g.d[0] = '1';
                    g.len = 1;
                    ++g.exp10;
                } else {
                    ++g.d[i];
                    g.len = i + 1;
                }
            }
            while (g.len > 0 && g.d[g.len - 1] == '0') --g.len;
        }
    }

    // Tested after rounding, so that -0.004 with "0.00" gives "0.00" and not "-0.00".
    if (value < 0 && g.len > 0) out += '-';
    // A magnitude below 1 has no integer digits of its own; 0.5 is ".5" with "#.##" and "0.5" with
    // "0.##".
    int integerDigits = g.len > 0 && g.exp10 >= 0 ? g.exp10 + 1 : 0;
    for (int k = integerDigits; k < pattern.minInteger; ++k) out += '0';
    for (int i = 0; i < integerDigits; ++i) out += i < g.len ? g.d[i] : '0';
    // Negative when the digits stop left of the point (1200 gives 2 - 1 - 3 = -2); the minimum
    // then brings it to zero or more.
    int fraction = g.len > 0 ? g.len - 1 - g.exp10 : 0;
    if (fraction < pattern.minFraction) fraction = pattern.minFraction;
    if (fraction > 0) {
        out += '.';
        for (int j = 1; j <= fraction; ++j) {
            // The j-th decimal sits at this index. In 0.05, exp10 is -2, so j = 1 falls before the
            // digits and writes '0', and j = 2 reaches the '5'.
            int i = g.exp10 + j;
            out += g.len > 0 && i >= 0 && i < g.len ? g.d[i] : '0';
        }
    }
}

bool readDouble(std::string_view text, double& out) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A sign before "nan" is accepted and dropped.
    if (equalsIgnoringCase(s, "nan")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (equalsIgnoringCase(s, "infinity")) {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }

    // Check the form ourselves: strtod takes more ("inf", hex, locale forms).
    std::size_t i = 0;
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !point)
            point = true;
        else if (isDigit(s[i]))
            ++digits;
        else
            break;
    }
    // ".5" and "5." pass; a lone "." or sign does not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expStart = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        if (i == expStart) return false;
    }
    // Whatever stopped the scans, such as a second point or a trailing letter, refuses the whole
    // text.
    if (i != s.size()) return false;
    double magnitude = parseValidated(s);
    out = negative ? -magnitude : magnitude;
    return true;
}

bool readInt32(std::string_view text, std::int32_t& out) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    std::int64_t v = 0;
    for (char c : s) {
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
        // Checking after each digit keeps `v` far from 64-bit overflow however long the text is.
        // 2147483648 itself must pass, since with a minus it is the smallest 32-bit value; without
        // one the range check below refuses it.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// Both results are views into `text` and live only as long as it does. "1.5E-3-20" splits into
// "1.5E-3" and "20".
bool splitPreferenceForm(std::string_view text, std::string_view& mantissa, std::string_view& exponent) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    for (; i < text.size(); ++i) {
        // Reading text[i - 1] is in range: a '-' at index 0 was already skipped as the sign.
        if (text[i] != '-' || text[i - 1] == 'E' || text[i - 1] == 'e') continue;
        mantissa = text.substr(0, i);
        std::string_view rest = text.substr(i + 1);
        // Starting at 1 steps over the exponent's own sign, so "1.5--3-7" gives "-3". With no
        // further '-', the rest is taken whole.
        std::size_t end = rest.find('-', !rest.empty() && rest.front() == '-' ? 1 : 0);
        exponent = rest.substr(0, end);
        return true;
    }
    return false;
}

}  // namespace Generic::detail
