#pragma once
// IdleCurrency: a copyable value for very large non-negative quantities, the
// number Value x 10^Exp. Arithmetic results are in normal form (Value in
// [0.1, 1), or exactly (0, 0)); every non-positive result becomes zero.
// Nothing here allocates except the text forms.
//
// The toolkit's numeric types, as the games that share it name them, map to
// C++ once, here:
//   bool -> bool            byte -> std::uint8_t     sbyte -> std::int8_t
//   char -> char16_t        short -> std::int16_t    ushort -> std::uint16_t
//   int -> std::int32_t     uint -> std::uint32_t    long -> std::int64_t
//   ulong -> std::uint64_t  float -> float           double -> double
//   decimal -> Decimal (Decimal.h)   string -> std::string (std::string_view
//   for arguments)          object -> std::any (empty when missing)
// Other integer types (plain char, long long ...) promote to one of these or
// must be cast first.
//
// Errors (ToolkitErrors.h): OverflowError for a conversion out of range,
// DivisionByZeroError, InvalidArgumentError for Compare with a missing or
// non-numeric object, FormatError for unreadable stored text.

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/toolkit/Decimal.h"

struct IdleCurrency {
    double Value = 0;      // the mantissa
    std::int32_t Exp = 0;  // the power of ten

    // Zero, (0, 0).
    constexpr IdleCurrency() = default;
    // Stored as given, not scaled.
    constexpr IdleCurrency(double value, std::int32_t exp) : Value(value), Exp(exp) {}

    // From built-in numbers. Positive integers and numbers of at least 1 are
    // scaled by repeated division by 10 into [0.1, 1) with Exp the digit
    // count; others are stored as (x, 0). The floating and decimal forms are
    // explicit; an infinite double raises OverflowError.
    template <class B>
    requires std::same_as<B, bool>
    constexpr IdleCurrency(B x) : Value(x ? 1.0 : 0.0) {}
    IdleCurrency(std::uint8_t x);
    IdleCurrency(char16_t x);
    IdleCurrency(std::int16_t x);
    IdleCurrency(std::int32_t x);
    IdleCurrency(std::int64_t x);
    IdleCurrency(std::int8_t x);
    IdleCurrency(std::uint16_t x);
    IdleCurrency(std::uint32_t x);
    IdleCurrency(std::uint64_t x);
    explicit IdleCurrency(float x);
    explicit IdleCurrency(double x);
    explicit IdleCurrency(const Decimal& x);

    // Value x 10^Exp; above an Exp of 307 the largest finite double.
    double RealValue() const;
    // 0 for a zero mantissa, 1 when positive, -1 otherwise.
    std::int32_t Sign() const;

    // Arithmetic. A built-in operand is first made an IdleCurrency by the
    // rule of its own type, except that the long of Add is first rounded to
    // float. Operands more than 16 powers of ten apart leave the larger one
    // unchanged. Exponents wrap around outside the 32-bit range.
    static IdleCurrency Add(IdleCurrency a, IdleCurrency b);
    static IdleCurrency Add(IdleCurrency a, std::int64_t b);
    static IdleCurrency Add(IdleCurrency a, float b);
    static IdleCurrency Add(float a, IdleCurrency b);
    static IdleCurrency Add(IdleCurrency a, std::int32_t b);
    static IdleCurrency Add(std::int32_t a, IdleCurrency b);
    static IdleCurrency Subtract(IdleCurrency a, IdleCurrency b);
    static IdleCurrency Subtract(IdleCurrency a, float b);
    static IdleCurrency Subtract(float a, IdleCurrency b);
    static IdleCurrency Subtract(IdleCurrency a, std::int32_t b);
    static IdleCurrency Subtract(std::int32_t a, IdleCurrency b);
    static IdleCurrency Multiply(IdleCurrency a, IdleCurrency b);
    static IdleCurrency Multiply(IdleCurrency a, float b);
    static IdleCurrency Multiply(float a, IdleCurrency b);
    static IdleCurrency Multiply(IdleCurrency a, std::int32_t b);
    static IdleCurrency Multiply(std::int32_t a, IdleCurrency b);
    // Raises DivisionByZeroError when the divisor's mantissa is zero.
    static IdleCurrency Divide(IdleCurrency dividend, IdleCurrency divisor);
    static IdleCurrency Divide(IdleCurrency dividend, float divisor);
    static IdleCurrency Divide(float dividend, IdleCurrency divisor);
    static IdleCurrency Divide(IdleCurrency dividend, std::int32_t divisor);
    static IdleCurrency Divide(std::int32_t dividend, IdleCurrency divisor);

    static IdleCurrency Abs(IdleCurrency value);
    // |this|; this value is left as it is.
    IdleCurrency ToAbs() const;

    // -1, 0 or 1, on the display forms of both values. Of two negative
    // values the one of smaller magnitude is the greater (-5 > -5000).
    static std::int32_t Compare(IdleCurrency left, IdleCurrency right);
    // Against a value held as a general object: another IdleCurrency or any
    // of the built-in numbers above, converted by its construction rule.
    // Raises InvalidArgumentError when `right` is empty or holds another type.
    template <class Object>
    requires std::same_as<Object, std::any>
    static std::int32_t Compare(IdleCurrency left, const Object& right) { return CompareObject(left, right); }
    std::int32_t CompareTo(IdleCurrency value) const { return Compare(*this, value); }

    // The same stored pair (not merely the same number): (0.5, 1) and (5, 0)
    // are == but not Equals.
    bool Equals(const std::any& obj) const;
    // Equal pairs hash alike.
    std::int32_t GetHashCode() const;

    // Brings this value into display form: Exp 0 with the plain number below
    // 1000, or Exp a multiple of 3 from 3 on with Value mostly in [1, 1000).
    void Format();
    static IdleCurrency Format(IdleCurrency a);

    // Text forms. These four bring this value into display form first and
    // leave it so (the number stays the same, the pair changes).
    // "0" for a display exponent of 0 with a mantissa below 0.001; otherwise
    // the mantissa written with `format` and the suffix (K, M, B, T, aa..fz,
    // +e483 ...). `format` takes '0' (a digit always shown), '#' (a digit
    // shown when significant) and one '.'; the mantissa is rounded to the
    // pattern's decimals, midpoints away from zero, on its 15-digit form.
    // Refused with FormatError, leaving the value unchanged: an empty
    // pattern, one without '0' or '#', a second '.', and every other
    // character (group separators, '%', exponents, quoted or escaped
    // literals, ';' sections).
    std::string ToShortString(std::string_view format = "#.##");
    // The suffix alone; `format` is not used.
    std::string GetShortStringSuffix(std::string_view format = "#.##");
    // "1.23 Million"; above 10^240 "1+e243".
    std::string ToLongString();
    // "1.23+e6"; below 1000 the plain mantissa.
    std::string ToExponentForm();

    // The save form "0.1234,7"; this value is not changed.
    std::string GetStringForSave() const;
    // Reads the save form: Value from the text before the first ',', Exp from
    // the text after it (0 when there is none); further parts are ignored.
    // Raises FormatError for an unreadable part, keeping what was assigned
    // before it; InvalidArgumentError for a null text.
    void SetValueFromString(std::string_view s);
    void SetValueFromString(const char* s);
    // Value x 10^Exp rounded to float; no range check (huge gives infinity).
    float GetFloat() const;

    // The preference form, one string "0.1234-7", under `key`.
    static void SetIdleCurrency(std::string_view key, IdleCurrency value);
    // The stored pair, exactly as stored; `defaultValue` when the key holds no
    // text or no separator. A stored part that does not read as a number
    // raises FormatError. Negative mantissas and exponents, and mantissas in
    // exponent notation, read back as they were written.
    static IdleCurrency GetIdleCurrency(std::string_view key, IdleCurrency defaultValue);
    static IdleCurrency GetIdleCurrency(std::string_view key, float defaultValue);
    static IdleCurrency GetIdleCurrency(std::string_view key);

    // Conversions out. Each integer one raises OverflowError outside the
    // target's range (bounds inclusive) and truncates toward zero; float and
    // double raise it from an exponent of 38 and 308 on, and below that give
    // an infinity for a mantissa that scales past the range. A zero mantissa
    // gives 0 at once for every target but std::uint64_t.
    explicit operator bool() const { return Value != 0; }
    explicit operator std::uint8_t() const;
    explicit operator char16_t() const;
    explicit operator std::uint16_t() const;
    explicit operator std::int16_t() const;
    explicit operator std::int32_t() const;
    explicit operator std::uint32_t() const;
    explicit operator std::int64_t() const;
    explicit operator std::uint64_t() const;
    explicit operator float() const;
    explicit operator double() const;

    IdleCurrency operator-() const { return {-Value, Exp}; }
    IdleCurrency operator+() const { return *this; }
    // Add or take away one, by the arithmetic above (so the result is in
    // normal form, and a number past 10^17 does not change).
    IdleCurrency& operator++();
    IdleCurrency operator++(int);
    IdleCurrency& operator--();
    IdleCurrency operator--(int);

    friend IdleCurrency operator+(IdleCurrency a, IdleCurrency b) { return Add(a, b); }
    friend IdleCurrency operator+(IdleCurrency a, std::int64_t b) { return Add(a, b); }
    friend IdleCurrency operator+(IdleCurrency a, float b) { return Add(a, b); }
    friend IdleCurrency operator+(float a, IdleCurrency b) { return Add(a, b); }
    friend IdleCurrency operator+(IdleCurrency a, std::int32_t b) { return Add(a, b); }
    friend IdleCurrency operator+(std::int32_t a, IdleCurrency b) { return Add(a, b); }
    friend IdleCurrency operator-(IdleCurrency a, IdleCurrency b) { return Subtract(a, b); }
    friend IdleCurrency operator-(IdleCurrency a, float b) { return Subtract(a, b); }
    friend IdleCurrency operator-(float a, IdleCurrency b) { return Subtract(a, b); }
    friend IdleCurrency operator-(IdleCurrency a, std::int32_t b) { return Subtract(a, b); }
    friend IdleCurrency operator-(std::int32_t a, IdleCurrency b) { return Subtract(a, b); }
    friend IdleCurrency operator*(IdleCurrency a, IdleCurrency b) { return Multiply(a, b); }
    friend IdleCurrency operator*(IdleCurrency a, float b) { return Multiply(a, b); }
    friend IdleCurrency operator*(float a, IdleCurrency b) { return Multiply(a, b); }
    friend IdleCurrency operator*(IdleCurrency a, std::int32_t b) { return Multiply(a, b); }
    friend IdleCurrency operator*(std::int32_t a, IdleCurrency b) { return Multiply(a, b); }
    friend IdleCurrency operator/(IdleCurrency a, IdleCurrency b) { return Divide(a, b); }
    friend IdleCurrency operator/(IdleCurrency a, float b) { return Divide(a, b); }
    friend IdleCurrency operator/(float a, IdleCurrency b) { return Divide(a, b); }
    friend IdleCurrency operator/(IdleCurrency a, std::int32_t b) { return Divide(a, b); }
    friend IdleCurrency operator/(std::int32_t a, IdleCurrency b) { return Divide(a, b); }

    friend bool operator==(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) == 0; }
    friend bool operator!=(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) != 0; }
    friend bool operator<(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) < 0; }
    friend bool operator>(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) > 0; }
    friend bool operator<=(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) <= 0; }
    friend bool operator>=(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) >= 0; }

  private:
    void ConvertFromDouble(double d);
    void Negate() { Value = -Value; }
    void Simplify();
    static std::int32_t CompareObject(IdleCurrency left, const std::any& right);
};

template <>
struct std::hash<IdleCurrency> {
    std::size_t operator()(const IdleCurrency& c) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(c.GetHashCode()));
    }
};
