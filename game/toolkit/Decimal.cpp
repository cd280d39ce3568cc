#include "game/toolkit/Decimal.h"

#include <string>
#include <string_view>

#include "game/toolkit/ToolkitErrors.h"
#include "game/toolkit/detail/NumberText.h"

namespace {

// A 128-bit integer is a compiler extension; the __extension__ mark keeps pedantic builds from
// warning about it.
__extension__ typedef unsigned __int128 u128;

constexpr u128 kLimit = static_cast<u128>(1) << 96;  // one above the largest integer

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

u128 integerOf(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi) {
    // The words are widened before the shift, because shifting a 32-bit value by 32 or more is
    // undefined.
    return (static_cast<u128>(hi) << 64) | (static_cast<u128>(mid) << 32) | lo;
}

// Writes the decimal digits of v (at least one) and returns how many.
int writeDigits(u128 v, char (&out)[40]) {
    // Digits come out lowest first and are turned round below. The largest 128-bit value has 39
    // digits, so 40 places are enough; no terminating null is written.
    char reversed[40];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

enum class ParseResult { Ok, NotANumber, TooLarge };

// The three outputs mean something only when the result is Ok; on other results they may be partly
// filled.
ParseResult parse(std::string_view text, u128& value, int& scale, bool& negative) {
    std::size_t i = 0, end = text.size();
    while (i < end && isSpace(text[i])) ++i;
    while (end > i && isSpace(text[end - 1])) --end;
    negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    value = 0;
    scale = 0;
    int digits = 0;
    bool point = false, dropped = false;
    int firstDropped = -1;       // the first digit that did not fit, for rounding
    bool stickyDropped = false;  // any non-zero digit after it
    for (; i < end; ++i) {
        char c = text[i];
        if (c == '.') {
            if (point) return ParseResult::NotANumber;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return ParseResult::NotANumber;
        ++digits;
        int d = c - '0';
        // After the first digit that does not fit, later ones are still checked for being digits,
        // but only tell whether the dropped part lies above an exact half.
        if (dropped) {
            if (d != 0) stickyDropped = true;
            continue;
        }
        // This cannot overflow: value stays below 2^96, so ten times it plus 9 is below 2^100.
        u128 next = value * 10 + static_cast<u128>(d);
        if (!point) {
            if (next >= kLimit) return ParseResult::TooLarge;
            value = next;
        } else if (scale < Decimal::kMaxScale && next < kLimit) {
            value = next;
            ++scale;
        } else {
            dropped = true;
            firstDropped = d;
        }
    }
    if (digits == 0) return ParseResult::NotANumber;
    if (dropped) {
        // An exact half goes to the even neighbour: with a lone 5 dropped, a last kept digit of 2
        // stays and 3 becomes 4. With 51 dropped, both go up.
        bool up = firstDropped > 5 || (firstDropped == 5 && (stickyDropped || (value & 1) != 0));
        if (up) {
            ++value;
            if (value == kLimit) {
                // Only 2^96 - 1 rounds over the top; give up one digit of scale.
                if (scale == 0) return ParseResult::TooLarge;
                // For example, 7922816251426433759354395033.55 first keeps
                // 79228162514264337593543950335 at scale 1. The dropped 5 rounds that odd value up
                // to 2^96, and this line leaves 7922816251426433759354395034 at scale 0.
                value = (value + 5) / 10;
                --scale;
            }
        }
    }
    return ParseResult::Ok;
}

}  // namespace

Decimal::Decimal(std::int64_t value) {
    negative_ = value < 0;
    // The negation is done unsigned, since the lowest int64 has no positive counterpart; it gives
    // 2^63 here.
    std::uint64_t magnitude = negative_ ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    lo_ = static_cast<std::uint32_t>(magnitude);
    mid_ = static_cast<std::uint32_t>(magnitude >> 32);
}

Decimal::Decimal(std::uint64_t value)
    : lo_(static_cast<std::uint32_t>(value)), mid_(static_cast<std::uint32_t>(value >> 32)) {}

Decimal Decimal::FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale) {
    if (scale < 0 || scale > kMaxScale)
        throw Generic::InvalidArgumentError("A decimal's scale is 0 to 28; " + std::to_string(scale) + " was given.");
    Decimal d;
    d.lo_ = lo;
    d.mid_ = mid;
    d.hi_ = hi;
    d.negative_ = negative;
    d.scale_ = static_cast<std::uint8_t>(scale);
    return d;
}

// On failure the result is left untouched. The parser never lets the scale pass 28, so FromParts
// does not raise from here.
bool Decimal::TryParse(std::string_view text, Decimal& result) {
    u128 value;
    int scale;
    bool negative;
    if (parse(text, value, scale, negative) != ParseResult::Ok) return false;
    result = FromParts(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32),
                       static_cast<std::uint32_t>(value >> 64), negative, scale);
    return true;
}

Decimal Decimal::Parse(std::string_view text) {
    u128 value;
    int scale;
    bool negative;
    switch (parse(text, value, scale, negative)) {
        case ParseResult::Ok:
            break;
        case ParseResult::NotANumber:
            throw Generic::FormatError("\"" + std::string(text) + "\" is not a decimal number such as -12.50.");
        case ParseResult::TooLarge:
            throw Generic::OverflowError("\"" + std::string(text) +
                                         "\" is outside the decimal range of +-79228162514264337593543950335.");
    }
    return FromParts(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32),
                     static_cast<std::uint32_t>(value >> 64), negative, scale);
}

std::string Decimal::ToString() const {
    char digits[40];
    int n = writeDigits(integerOf(lo_, mid_, hi_), digits);
    std::string out;
    if (negative_ && !IsZero()) out += '-';
    int scale = scale_;
    // With no digits left for the whole part, zeros fill the gap: integer 1 at scale 3 gives "0."
    // then "00" then "1". Integer 150 at scale 2 takes the other branch and gives "1.50".
    if (n <= scale) {
        out += "0.";
        out.append(static_cast<std::size_t>(scale - n), '0');
        out.append(digits, static_cast<std::size_t>(n));
    } else {
        out.append(digits, static_cast<std::size_t>(n - scale));
        if (scale > 0) {
            out += '.';
            out.append(digits + (n - scale), static_cast<std::size_t>(scale));
        }
    }
    return out;
}

double Decimal::ToDouble() const {
    // Reading "digits e-scale" back rounds correctly once, unlike dividing.
    char buffer[48];
    char digits[40];
    int n = writeDigits(integerOf(lo_, mid_, hi_), digits);
    int len = 0;
    for (int i = 0; i < n; ++i) buffer[len++] = digits[i];
    buffer[len++] = 'e';
    buffer[len++] = '-';
    // The exponent has at most two digits, as the scale ends at 28. With up to 29 digits before
    // it, the text takes 33 of the 48 places.
    if (scale_ >= 10) buffer[len++] = static_cast<char>('0' + scale_ / 10);
    buffer[len++] = static_cast<char>('0' + scale_ % 10);
    double magnitude = 0;
    Generic::detail::readDouble(std::string_view(buffer, static_cast<std::size_t>(len)), magnitude);
    return negative_ ? -magnitude : magnitude;
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    // Zero gets its sign flipped too; ToString and equality disregard it.
    d.negative_ = !negative_;
    return d;
}

bool operator==(const Decimal& a, const Decimal& b) {
    u128 x = integerOf(a.lo_, a.mid_, a.hi_), y = integerOf(b.lo_, b.mid_, b.hi_);
    // Zeros are settled before the signs are compared, so that 0 equals -0 at whatever scales.
    if (x == 0 && y == 0) return true;
    if (a.negative_ != b.negative_) return false;
    // Trailing zeros do not change the number: strip them to a common form.
    int sx = a.scale_, sy = b.scale_;
    // 1.50 goes from 150 at scale 2 to 15 at scale 1 and so matches 1.5. Stopping at scale 0 keeps
    // the zeros of a whole number such as 100.
    while (sx > 0 && x % 10 == 0) {
        x /= 10;
        --sx;
    }
    while (sy > 0 && y % 10 == 0) {
        y /= 10;
        --sy;
    }
    return x == y && sx == sy;
}
