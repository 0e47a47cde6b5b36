#pragma once
#include <climits>
// Vector and rotation maths for a game on the x-y plane viewed along +z.
#include <cmath>

namespace dustup {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 1.0f / 57.29578f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrLength() const { return x * x + y * y + z * z; }
    // A zero (or vanishingly short) vector normalises to zero, never to NaN.
    Vec3 normalized() const {
        float len = length();
        return len > 1e-5f ? *this / len : Vec3{};
    }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}
inline float lerp(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}
// Moves `current` toward `target` by at most `maxStep`, never overshooting.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep);
// Angle in degrees from `from` to `to` in the x-y plane, in (-180, 180], positive anticlockwise.
float signedAngle(Vec3 from, Vec3 to);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// A rotation kept as a unit quaternion. Game objects only turn about the view (z) axis, but the
// quaternion form keeps composition and interpolation exact and familiar.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    // Rotation of `degrees` about the view axis.
    static Quat aboutZ(float degrees);
    // Angle about the view axis in degrees, in [0, 360).
    float angleZ() const;

    Quat operator*(const Quat& o) const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    bool operator==(const Quat&) const = default;
};

// Spherical interpolation, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
// Turns `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
float angleBetween(Quat a, Quat b);

// a + b held at the ends of int's range, for counters that level data may start anywhere.
constexpr int saturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace dustup
