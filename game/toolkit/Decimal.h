#pragma once
// Decimal: a 128-bit decimal number, the toolkit's `decimal` (C++ has none).
// It holds a 96-bit unsigned integer, a sign and a
// scale from 0 to 28: the number is (-1)^sign x integer / 10^scale. Trailing
// zeros are kept (1.50 has scale 2), so texts survive a round trip unchanged.
//
// Only what the toolkit needs is here: construction, parsing, the general
// text form, conversion to double and comparison for equality.

#include <cstdint>
#include <string>
#include <string_view>

class Decimal {
  public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    Decimal(std::int64_t value);
    explicit Decimal(std::uint64_t value);
    // From its parts; raises Generic::InvalidArgumentError for a scale above 28.
    static Decimal FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale);

    // Reads [spaces][+|-]digits[.digits][spaces] or [spaces][+|-].digits[spaces]
    // with a point as the decimal separator. Digits beyond what 96 bits and a
    // scale of 28 can hold are rounded half to even. Thousands separators,
    // exponents and trailing signs are refused.
    static bool TryParse(std::string_view text, Decimal& result);
    // As TryParse; raises Generic::FormatError for a text that is not a number
    // and Generic::OverflowError for one beyond +-79228162514264337593543950335.
    static Decimal Parse(std::string_view text);

    // The general text form: every digit of the integer with the point placed
    // by the scale ("1.50", "-0.001", "42"); zero is written without a sign.
    std::string ToString() const;
    // The nearest double.
    double ToDouble() const;
    explicit operator double() const { return ToDouble(); }

    std::uint32_t Lo() const { return lo_; }
    std::uint32_t Mid() const { return mid_; }
    std::uint32_t Hi() const { return hi_; }
    int Scale() const { return scale_; }
    bool IsNegative() const { return negative_; }
    bool IsZero() const { return lo_ == 0 && mid_ == 0 && hi_ == 0; }

    Decimal operator-() const;
    // Numeric equality: 1.5 equals 1.50, and 0 equals -0.
    friend bool operator==(const Decimal& a, const Decimal& b);

  private:
    std::uint32_t lo_ = 0, mid_ = 0, hi_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;
};
