/*
 * Defines vectors, colours, quaternions and matrices as plain values, with free helpers for
 * blending and clamping. Defaults are usable as they stand: zero vectors, opaque white, no
 * rotation and the identity matrix. Quaternion and matrix products both read right to left, the
 * right-hand factor acting first. Equality compares floats exactly, so two results that should
 * agree can still differ by rounding.
 */
#pragma once
// Small value types for positions, directions, rotations and colours.
// Angles are degrees at the API and radians only inside the maths.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
// Multiply by this on the way into sin, cos and tan, and by kRadToDeg on the way out of atan2 and
// asin.
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands on the z = 0 plane.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed: x cross y is +z. Swapping the operands flips the sign.
    constexpr Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const {
        float l = length();
        // Vectors no longer than 1e-5 become exactly zero instead of being divided by almost
        // nothing. PhysicsSystem::raycast relies on this, comparing the result with Vec3{} to
        // reject a ray without direction.
        return l > 1e-5f ? *this / l : Vec3{};
    }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

// w defaults to 0, which makes a direction; a point needs w set to 1 before Mat4::transform, or
// translation has no effect.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        // Dividing by 255 rather than 256 makes a full byte exactly 1; 128 becomes about 0.502.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

constexpr float lerp(float a, float b, float t) {
    // t is not limited, so values outside 0..1 extrapolate: lerp(0, 10, 1.5) is 15. Pass t through
    // clamp01 first where that is unwanted.
    return a + (b - a) * t;
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr float clamp01(float v) {
    // NaN fails both comparisons and comes back unchanged.
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// lo when v is below it, else hi when v is above it, else v (lo wins when the limits cross).
constexpr float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Unit quaternion. Euler angles use the order z, then x, then y (roll, pitch,
// yaw), the usual convention for a y-up world.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    // Compares components, not rotations: q and -q turn vectors alike but are unequal here.
    constexpr bool operator==(const Quat&) const = default;

    static Quat axisAngle(Vec3 axis, float degrees) {
        // A quaternion holds half the angle: 90 degrees about y gives h = 45 degrees and about (0,
        // 0.707, 0, 0.707).
        float h = degrees * kDegToRad * 0.5f, s = std::sin(h);
        Vec3 a = axis.normalized();
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quat euler(Vec3 degrees) {
        // The rightmost factor acts first, giving z, x, y. Quat::eulerAngles() undoes exactly this
        // order, so the two must change together.
        return axisAngle({0, 1, 0}, degrees.y) * axisAngle({1, 0, 0}, degrees.x) * axisAngle({0, 0, 1}, degrees.z);
    }
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        // Rotates without building a matrix, by two cross products: v + 2w(q x v) + 2q x (q x v).
        // This holds only for unit length; otherwise the vector is distorted too.
        Vec3 q{x, y, z};
        Vec3 t = q.cross(v) * 2.0f;
        return v + t * w + q.cross(t);
    }
    // The conjugate, which equals the inverse only at unit length.
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
};

float wrapDegrees360(float degrees);

// 4 x 4 matrix, column-major: m[column * 4 + row]. Points are columns.
struct Mat4 {
    // Translation sits in m[12] to m[14], so at(0, 3) is m[12]. The identity default matters:
    // perspective() and orthographic() set only some entries, and inverse() returns it for a
    // singular matrix.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // Right-handed view space looking down -z; depth maps to [-1, 1].
    static Mat4 perspective(float fovYDegrees, float aspect, float near, float far);
    // halfHeight is half the visible height in view units; the half width is halfHeight * aspect.
    // near and far must differ, as depth is divided by their difference.
    static Mat4 orthographic(float halfHeight, float aspect, float near, float far);
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;      // with the divide by w
    Vec3 transformDirection(Vec3 d) const;  // ignores translation
    Vec4 transform(Vec4 v) const;
    Mat4 inverse() const;
    Vec3 translation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace engine
