/*
 * Holds the arithmetic, comparison and conversions of a number kept as a mantissa and a power of
 * ten. Built-in numbers come in through small helpers that divide positive values down below 1 and
 * count the digits. Add, Multiply and Divide work on mantissas and exponents apart, then pass the
 * result through normalised(), which also turns zero and negative results into (0, 0). Comparison
 * doesn't look at stored pairs directly: it first brings copies into display form, so different
 * pairs for one number meet. Conversions out rebuild the plain number with RealValue() and check
 * its range before casting.
 */
#include "game/toolkit/IdleCurrency.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/content/reflection.h"
#include "game/toolkit/ToolkitErrors.h"
#include "game/toolkit/detail/NumberText.h"

// The names are given as text apart from the member pointers, so renaming a member leaves the
// reflected name as it was.
ENGINE_REFLECT_RECORD(IdleCurrency) {
    type.field("Value", &IdleCurrency::Value);
    type.field("Exp", &IdleCurrency::Exp);
}

namespace {

// A double carries about 16 significant digits, so with both operands in normal form a smaller one
// beyond this gap adds next to nothing.
constexpr std::int32_t kLargestAddedGap = 16;

// Exponents wrap around instead of overflowing.
constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    // Signed overflow is undefined, unsigned arithmetic wraps by definition: 2147483647 + 1 comes
    // back as -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapSubtract(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// 10^0 to 10^22 are exact doubles: a table gives what pow gives, faster.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double pow10(std::int32_t n) {
    // Both ends are checked because negative exponents also arrive here, and those must go to pow
    // instead of the table.
    if (n >= 0 && n <= 22) return kExactPowers[n];
    return std::pow(10.0, static_cast<double>(n));
}

// Shows the pair as stored, not the number it stands for, so an error message tells (0.5, 1) from
// (5, 0).
std::string describe(const IdleCurrency& c) {
    std::string out = "(";
    Generic::detail::appendGeneral(out, c.Value);
    out += ", ";
    Generic::detail::appendInteger(out, c.Exp);
    out += ')';
    return out;
}

// Infinity divided by 10 is still infinity, so each loop that divides a mantissa down must call
// this first or it would never end.
[[noreturn]] void infiniteMantissa(const char* operation) {
    throw Generic::OverflowError(std::string(operation) + ": an infinite mantissa has no place in an IdleCurrency.");
}

// The scaling rule: divide by 10 until below 1, counting the divisions.
IdleCurrency scaled(double x) {
    if (std::isinf(x)) infiniteMantissa("IdleCurrency from a number");
    std::int32_t count = 0;
    // 1234 takes four divisions and becomes (0.1234, 4). The result lies in [0.1, 1) because the
    // last value divided was at least 1.
    while (x >= 1) {
        x /= 10;
        ++count;
    }
    return {x, count};
}

// Zero, fractions, negatives and NaN fail the test and are stored unscaled, so -250 becomes (-250,
// 0).
IdleCurrency fromFloat(float x) {
    double d = static_cast<double>(x);
    return d >= 1 ? scaled(d) : IdleCurrency(d, 0);
}

// Going through double rounds integers beyond 2^53 in magnitude to the nearest value a double can
// hold.
IdleCurrency fromSigned(std::int64_t x) {
    double d = static_cast<double>(x);
    return x > 0 ? scaled(d) : IdleCurrency(d, 0);
}

IdleCurrency fromUnsigned(std::uint64_t x) {
    double d = static_cast<double>(x);
    return x != 0 ? scaled(d) : IdleCurrency(d, 0);
}

// Brings a raw result into [0.1, 1) and adjusts the exponent to match: (12.5, 3) becomes (0.125,
// 5) and (0.004, 5) becomes (0.4, 3). NaN fails all three tests and passes through with its
// exponent.
IdleCurrency normalised(double m, std::int32_t e) {
    if (m <= 0) return {};
    if (m >= 1) {
        if (std::isinf(m)) infiniteMantissa("IdleCurrency arithmetic");
        do {
            m /= 10;
            e = wrapAdd(e, 1);
        } while (m >= 1);
    } else if (m < 0.1) {
        // Ends because m is above zero here; a zero would stay below 0.1 for good.
        do {
            m *= 10;
            e = wrapAdd(e, -1);
        } while (m < 0.1);
    }
    return {m, e};
}

// Moves digits of a mantissa of 1 or more in magnitude into the exponent,
// keeping the sign, so that products and quotients of stored pairs that are
// not in normal form cannot overflow a double.
IdleCurrency belowOne(IdleCurrency c) {
    if (std::isinf(c.Value)) infiniteMantissa("IdleCurrency arithmetic");
    // The magnitude is tested so that negative operands shrink too: (-250, 0) becomes (-0.25, 3).
    while (std::fabs(c.Value) >= 1) {
        c.Value /= 10;
        c.Exp = wrapAdd(c.Exp, 1);
    }
    return c;
}

// Display form of (v, n), step by step as documented in the header.
void toDisplayForm(double& v, std::int32_t& n) {
    // Set once the exponent has been folded into v, so the last step knows that v is a plain
    // number which may still need to move up to thousands.
    bool small = false;
    if (v < 1 && n <= 3) {
        v *= pow10(n);
        n = 0;
        small = true;
    } else {
        // Trades exponent for mantissa digits: (0.1234, 7) stops at (123.4, 4), and the steps
        // below make it (1234, 3) and then (1.234, 6). A negative v is below 100 at every step, so
        // it runs on until n is 3.
        while (v < 100 && n > 3) {
            // Zero and infinity stay as they are: only the count is left.
            if (v == 0 || std::isinf(v)) {
                // Without this exit a zero would count n down one by one from as much as two
                // billion.
                n = 3;
                break;
            }
            v *= 10;
            n = wrapAdd(n, -1);
        }
        // Reached with v of at least 1 and a small exponent: (2500, 0) stays 2500 here and becomes
        // (2.5, 3) at the end.
        if (n < 3) {
            v *= pow10(n);
            n = 0;
            small = true;
        } else {
            // n is at least 3 here, so the remainder is 0, 1 or 2 and taking it off cannot bring n
            // below 3.
            std::int32_t r = n % 3;
            if (r != 0) {
                v *= pow10(r);
                n -= r;
            }
            // Divides once only. That is enough for a v that came through the loop, at most 1000 x
            // 100 after the remainder step, but a stored mantissa such as (5000000, 3) ends as
            // (5000, 6).
            if (v >= 1000) {
                v /= 1000;
                n = wrapAdd(n, 3);
            }
        }
    }
    if (small && v >= 1000) {
        v /= 1000;
        n = 3;
    }
}

std::int32_t threeWay(double a, double b) {
    // A mantissa that is not a number ranks below every other.
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    // Only a NaN gets this far, since every ordered pair has returned above; if a is a number, b
    // is the NaN.
    if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
    return 1;
}

// Shared by the integer conversions. The bounds are tested on the untruncated number, so 255.5 is
// refused for a byte although truncation would give 255.
template <class T>
T toInteger(const IdleCurrency& c, double low, double high, const char* target, bool zeroAtOnce) {
    // RealValue() looks at the exponent first, so without this a pair like (0, 400) would read as
    // the largest double and be refused.
    if (zeroAtOnce && c.Value == 0) return 0;
    double r = c.RealValue();
    // The check must come before the cast, because casting an out-of-range double to an integer is
    // undefined. NaN compares false with both bounds and needs its own test.
    if (std::isnan(r) || r < low || r > high) {
        std::string message = "IdleCurrency " + describe(c) + " does not fit " + target + " (";
        Generic::detail::appendGeneral(message, low);
        message += " to ";
        Generic::detail::appendGeneral(message, high);
        message += ").";
        throw Generic::OverflowError(message);
    }
    // The 64-bit bounds are powers of two one above the largest value.
    if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    // Drops the fraction: (0.1999, 3) is 199.9 and gives 199.
    return static_cast<T>(r);
}

}  // namespace

IdleCurrency::IdleCurrency(std::uint8_t x) : IdleCurrency(fromUnsigned(x)) {}
IdleCurrency::IdleCurrency(char16_t x) : IdleCurrency(fromUnsigned(x)) {}
IdleCurrency::IdleCurrency(std::int16_t x) : IdleCurrency(fromSigned(x)) {}
IdleCurrency::IdleCurrency(std::int32_t x) : IdleCurrency(fromSigned(x)) {}
IdleCurrency::IdleCurrency(std::int64_t x) : IdleCurrency(fromSigned(x)) {}
IdleCurrency::IdleCurrency(std::int8_t x) : IdleCurrency(fromSigned(x)) {}
IdleCurrency::IdleCurrency(std::uint16_t x) : IdleCurrency(fromUnsigned(x)) {}
IdleCurrency::IdleCurrency(std::uint32_t x) : IdleCurrency(fromUnsigned(x)) {}
IdleCurrency::IdleCurrency(std::uint64_t x) : IdleCurrency(fromUnsigned(x)) {}
IdleCurrency::IdleCurrency(float x) : IdleCurrency(fromFloat(x)) {}
IdleCurrency::IdleCurrency(double x) {
    ConvertFromDouble(x);
}
// Passes through double, so decimal digits beyond a double's precision are lost.
IdleCurrency::IdleCurrency(const Decimal& x) {
    ConvertFromDouble(x.ToDouble());
}

// Replaces both fields. When scaled() throws for an infinity, the assignment has not happened and
// the old pair stays.
void IdleCurrency::ConvertFromDouble(double d) {
    *this = d >= 1 ? scaled(d) : IdleCurrency(d, 0);
}

void IdleCurrency::Simplify() {
    *this = normalised(Value, Exp);
}

double IdleCurrency::RealValue() const {
    // The mantissa is not consulted here, so callers that need zero to stay zero test Value before
    // calling.
    if (Exp > 307) return std::numeric_limits<double>::max();
    return Value * pow10(Exp);
}

std::int32_t IdleCurrency::Sign() const {
    if (Value == 0) return 0;
    return Value > 0 ? 1 : -1;
}

// --- arithmetic ---------------------------------------------------------------

IdleCurrency IdleCurrency::Add(IdleCurrency a, IdleCurrency b) {
    double m;
    std::int32_t e = a.Exp;
    // The gap is taken in 64 bits: exponents far apart must not wrap to near.
    std::int64_t gap = static_cast<std::int64_t>(a.Exp) - b.Exp;
    // The operand with the smaller exponent is scaled to the other's: (0.5, 3) + (0.25, 1) has a
    // gap of 2 and gives 0.5 + 0.25 / 100 = 0.5025 with exponent 3, that is 502.5.
    if (gap == 0) {
        m = a.Value + b.Value;
    } else if (gap > 0) {
        // Returns the operand as stored, without normalising it.
        if (gap > kLargestAddedGap) return a;
        m = a.Value + b.Value / pow10(static_cast<std::int32_t>(gap));
    } else {
        if (-gap > kLargestAddedGap) return b;
        m = b.Value + a.Value / pow10(static_cast<std::int32_t>(-gap));
        e = b.Exp;
    }
    // Finite mantissas overflow only when they are far from normal form. After belowOne() both are
    // under 1 in magnitude, so the second call cannot come back here.
    if (std::isinf(m) && std::isfinite(a.Value) && std::isfinite(b.Value)) return Add(belowOne(a), belowOne(b));
    return normalised(m, e);
}

// The float step shows from 2^24 on: 16777217 is added as 16777216. The std::int32_t overload goes
// through double, which holds every such integer exactly.
IdleCurrency IdleCurrency::Add(IdleCurrency a, std::int64_t b) {
    return Add(a, fromFloat(static_cast<float>(b)));
}
IdleCurrency IdleCurrency::Add(IdleCurrency a, float b) {
    return Add(a, fromFloat(b));
}
IdleCurrency IdleCurrency::Add(float a, IdleCurrency b) {
    return Add(fromFloat(a), b);
}
IdleCurrency IdleCurrency::Add(IdleCurrency a, std::int32_t b) {
    return Add(a, fromSigned(b));
}
IdleCurrency IdleCurrency::Add(std::int32_t a, IdleCurrency b) {
    return Add(fromSigned(a), b);
}

// Negates the mantissa without rescaling and lets Add do the rest, so (0.3, 1) - (0.5, 1) has a
// sum of -0.2 and ends as (0, 0).
IdleCurrency IdleCurrency::Subtract(IdleCurrency a, IdleCurrency b) {
    return Add(a, IdleCurrency(-b.Value, b.Exp));
}
IdleCurrency IdleCurrency::Subtract(IdleCurrency a, float b) {
    return Subtract(a, fromFloat(b));
}
IdleCurrency IdleCurrency::Subtract(float a, IdleCurrency b) {
    return Subtract(fromFloat(a), b);
}
IdleCurrency IdleCurrency::Subtract(IdleCurrency a, std::int32_t b) {
    return Subtract(a, fromSigned(b));
}
IdleCurrency IdleCurrency::Subtract(std::int32_t a, IdleCurrency b) {
    return Subtract(fromSigned(a), b);
}

// Mantissas multiply and exponents add: (0.2, 2) x (0.3, 2) gives (0.06, 4), normalised to (0.6,
// 3), that is 20 x 30 = 600.
IdleCurrency IdleCurrency::Multiply(IdleCurrency a, IdleCurrency b) {
    double m = a.Value * b.Value;
    if (std::isinf(m) && std::isfinite(a.Value) && std::isfinite(b.Value)) {
        a = belowOne(a);
        b = belowOne(b);
        m = a.Value * b.Value;
    }
    return normalised(m, wrapAdd(a.Exp, b.Exp));
}
IdleCurrency IdleCurrency::Multiply(IdleCurrency a, float b) {
    return Multiply(a, fromFloat(b));
}
IdleCurrency IdleCurrency::Multiply(float a, IdleCurrency b) {
    return Multiply(fromFloat(a), b);
}
IdleCurrency IdleCurrency::Multiply(IdleCurrency a, std::int32_t b) {
    return Multiply(a, fromSigned(b));
}
IdleCurrency IdleCurrency::Multiply(std::int32_t a, IdleCurrency b) {
    return Multiply(fromSigned(a), b);
}

IdleCurrency IdleCurrency::Divide(IdleCurrency dividend, IdleCurrency divisor) {
    // Compare(divisor, zero) is 0 exactly when the mantissa is zero.
    if (divisor.Value == 0)
        throw Generic::DivisionByZeroError("IdleCurrency " + describe(dividend) + " was divided by " +
                                           describe(divisor) + ", whose mantissa is zero.");
    // (0.5, 3) / (0.25, 1) gives mantissa 2 and exponent 2, normalised to (0.2, 3), that is 500 /
    // 2.5 = 200.
    double m = dividend.Value / divisor.Value;
    // Happens with mantissas such as 1e10 over 1e-300, whose quotient is past the double range
    // though both are finite.
    if (std::isinf(m) && std::isfinite(dividend.Value)) {
        dividend = belowOne(dividend);
        // A tiny divisor grows into [0.1, 1) the other way.
        while (std::fabs(divisor.Value) < 0.1) {
            // Ends because a zero divisor was refused at the top.
            divisor.Value *= 10;
            divisor.Exp = wrapAdd(divisor.Exp, -1);
        }
        divisor = belowOne(divisor);
        // The dividend is now below 1 and the divisor at least 0.1 in magnitude, so this quotient
        // stays near 10 at most.
        m = dividend.Value / divisor.Value;
    }
    return normalised(m, wrapSubtract(dividend.Exp, divisor.Exp));
}
IdleCurrency IdleCurrency::Divide(IdleCurrency dividend, float divisor) {
    return Divide(dividend, fromFloat(divisor));
}
IdleCurrency IdleCurrency::Divide(float dividend, IdleCurrency divisor) {
    return Divide(fromFloat(dividend), divisor);
}
IdleCurrency IdleCurrency::Divide(IdleCurrency dividend, std::int32_t divisor) {
    return Divide(dividend, fromSigned(divisor));
}
IdleCurrency IdleCurrency::Divide(std::int32_t dividend, IdleCurrency divisor) {
    return Divide(fromSigned(dividend), divisor);
}

IdleCurrency& IdleCurrency::operator++() {
    // One is stored as (0.1, 1), so from an exponent of 18 on the gap is over 16 and Add returns
    // the value as it was.
    return *this = Add(*this, 1);
}
IdleCurrency IdleCurrency::operator++(int) {
    IdleCurrency before = *this;
    ++*this;
    return before;
}
IdleCurrency& IdleCurrency::operator--() {
    // A value below one drops to zero, not to a negative number.
    return *this = Subtract(*this, 1);
}
IdleCurrency IdleCurrency::operator--(int) {
    IdleCurrency before = *this;
    --*this;
    return before;
}

IdleCurrency IdleCurrency::Abs(IdleCurrency value) {
    return {std::fabs(value.Value), value.Exp};
}
IdleCurrency IdleCurrency::ToAbs() const {
    return Abs(*this);
}

// --- comparison ---------------------------------------------------------------

void IdleCurrency::Format() {
    toDisplayForm(Value, Exp);
}

IdleCurrency IdleCurrency::Format(IdleCurrency a) {
    a.Format();
    return a;
}

std::int32_t IdleCurrency::Compare(IdleCurrency left, IdleCurrency right) {
    // Works on copies, so the operands keep their pairs. (0.5, 1) and (5, 0) both become (5, 0)
    // and compare equal.
    IdleCurrency l = Format(left), r = Format(right);
    // A zero mantissa is zero whatever its exponent, as for division.
    if (l.Value == 0) l.Exp = 0;
    // (0, 9) leaves the display form as (0, 3) and would otherwise rank above 5 by its exponent.
    if (r.Value == 0) r.Exp = 0;
    if (l.Value == 0 && r.Value == 0) return 0;
    if (l.Value >= 0) {
        if (r.Value < 0) return 1;
    } else if (l.Value < 0) {
        if (r.Value >= 0) return -1;
        // Starts again from the stored pairs, since the display form of a negative number doesn't
        // group its exponent as a positive one's does. -5 against -5000 compares 5 with 5000, gets
        // -1 and returns 1. Both magnitudes are non-negative, so this recurses only once.
        return -Compare(Abs(left), Abs(right));
    }
    // Exponents can decide first because positive display mantissas normally stay below 1000:
    // (1.234, 6) beats (999, 3) whatever the mantissas say.
    if (l.Exp > r.Exp) return 1;
    if (l.Exp < r.Exp) return -1;
    return threeWay(l.Value, r.Value);
}

std::int32_t IdleCurrency::CompareObject(IdleCurrency left, const std::any& right) {
    if (!right.has_value())
        throw Generic::InvalidArgumentError("IdleCurrency.Compare was given no value to compare with.");
    const std::type_info& t = right.type();
    // The argument serves only to name the type to extract; its value is ignored.
    auto as = [&](auto sample) { return std::any_cast<decltype(sample)>(right); };
    IdleCurrency r;
    // typeid matches the exact stored type with no promotion, so a plain char, distinct from both
    // 8-bit integer types, is refused.
    if (t == typeid(IdleCurrency))
        r = as(IdleCurrency());
    else if (t == typeid(bool))
        r = IdleCurrency(as(false));
    else if (t == typeid(std::uint8_t))
        r = IdleCurrency(as(std::uint8_t()));
    else if (t == typeid(char16_t))
        r = IdleCurrency(as(char16_t()));
    else if (t == typeid(Decimal))
        r = IdleCurrency(as(Decimal()));
    else if (t == typeid(double))
        r = IdleCurrency(as(0.0));
    else if (t == typeid(std::int16_t))
        r = IdleCurrency(as(std::int16_t()));
    else if (t == typeid(std::int32_t))
        r = IdleCurrency(as(std::int32_t()));
    else if (t == typeid(std::int64_t))
        r = IdleCurrency(as(std::int64_t()));
    else if (t == typeid(std::int8_t))
        r = IdleCurrency(as(std::int8_t()));
    else if (t == typeid(float))
        r = IdleCurrency(as(0.0f));
    else if (t == typeid(std::uint16_t))
        r = IdleCurrency(as(std::uint16_t()));
    else if (t == typeid(std::uint32_t))
        r = IdleCurrency(as(std::uint32_t()));
    else if (t == typeid(std::uint64_t))
        r = IdleCurrency(as(std::uint64_t()));
    else
        throw Generic::InvalidArgumentError(std::string("IdleCurrency.Compare takes an IdleCurrency or a "
                                                        "built-in number, not a value of type ") +
                                            t.name() + ".");
    return Compare(left, r);
}

bool IdleCurrency::Equals(const std::any& obj) const {
    // The pointer form of any_cast yields null for an empty or differently typed object instead of
    // throwing.
    const auto* other = std::any_cast<IdleCurrency>(&obj);
    if (!other || other->Exp != Exp) return false;
    // NaN is unequal to itself, so it is matched apart to keep a value Equals to its own copy.
    return other->Value == Value || (std::isnan(other->Value) && std::isnan(Value));
}

std::int32_t IdleCurrency::GetHashCode() const {
    // Pairs that are Equals hash alike: -0 as 0, every NaN as one NaN.
    double v = Value == 0 ? 0.0 : Value;
    if (std::isnan(v)) v = std::numeric_limits<double>::quiet_NaN();
    std::uint64_t bits;
    // Copying the bytes is the defined way to read a double's bits.
    std::memcpy(&bits, &v, sizeof bits);
    // Both halves are folded together because short binary fractions such as 0.5 have nothing but
    // zeros in the low half.
    auto h = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
    return h ^ Exp;
}

// --- conversions out ------------------------------------------------------------

IdleCurrency::operator std::uint8_t() const {
    return toInteger<std::uint8_t>(*this, 0, 255, "byte", true);
}
IdleCurrency::operator char16_t() const {
    return toInteger<char16_t>(*this, 0, 65535, "char", true);
}
IdleCurrency::operator std::uint16_t() const {
    return toInteger<std::uint16_t>(*this, 0, 65535, "ushort", true);
}
IdleCurrency::operator std::int16_t() const {
    return toInteger<std::int16_t>(*this, -32768, 32767, "short", true);
}
IdleCurrency::operator std::int32_t() const {
    return toInteger<std::int32_t>(*this, -2147483648.0, 2147483647.0, "int", true);
}
IdleCurrency::operator std::uint32_t() const {
    return toInteger<std::uint32_t>(*this, 0, 4294967295.0, "uint", true);
}
IdleCurrency::operator std::int64_t() const {
    // The bounds read as exactly 2^63 in magnitude, one above the largest value on the positive
    // side; toInteger() returns the maximum for it instead of casting.
    return toInteger<std::int64_t>(*this, -9.223372036854776e18, 9.223372036854776e18, "long", true);
}
IdleCurrency::operator std::uint64_t() const {
    // The last argument sends a zero mantissa through the range check too, so its exponent counts
    // here: (0, 400) raises OverflowError.
    return toInteger<std::uint64_t>(*this, 0, 1.8446744073709552e19, "ulong", false);
}

IdleCurrency::operator float() const {
    if (Value == 0) return 0.0f;
    // Judged by the exponent alone, after zero has been dealt with: (0.1, 38) is refused whatever
    // its mantissa.
    if (Exp >= 38) throw Generic::OverflowError("IdleCurrency " + describe(*this) + " does not fit float.");
    double r = RealValue();
    // Past the float range a plain cast is undefined: round by hand, as the
    // hardware would, to the largest float or to an infinity.
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    constexpr double kHalfStep = 0x1p103;  // half the gap between the two largest floats
    // Needs a mantissa outside normal form, as in (50, 37), which is 5e38 and becomes infinity.
    if (std::fabs(r) > kMax) {
        // A value exactly on the half step goes to infinity, as rounding to nearest even does.
        float edge = std::fabs(r) < kMax + kHalfStep ? std::numeric_limits<float>::max()
                                                     : std::numeric_limits<float>::infinity();
        return r < 0 ? -edge : edge;
    }
    return static_cast<float>(r);
}

IdleCurrency::operator double() const {
    if (Value == 0) return 0.0;
    // This limit meets the one in RealValue(), so the capped value it returns above 307 is never
    // passed off as a result here.
    if (Exp >= 308) throw Generic::OverflowError("IdleCurrency " + describe(*this) + " does not fit double.");
    return RealValue();  // a mantissa that scales past the range gives an infinity
}
