/*
 * Float value types and inline helpers for scene geometry, holding no shared state. Angles come in
 * and go out in degrees and are converted to radians just around the trigonometric calls. Quat
 * builds on Vec3: angleAxis makes a single turn, euler composes three of them, lookRotation
 * reduces a direction to pitch and yaw for euler, and eulerAngles reads the angles back assuming
 * that same order. The rotation formulas rely on unit quaternions, and nothing here renormalizes
 * after a product.
 */
#pragma once
// Small value types shared by every layer: vectors, quaternions, colours, rectangles.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is not clamped, so values outside 0..1 extrapolate: lerp(0, 10, 1.5) gives 15. Vec3::lerp and
// Color::lerp behave the same way.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// True when a and b differ by at most eps (for comparing computed floats).
inline bool nearlyEqual(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        // Below this length the division would blow up rounding noise, so a zero or near-zero
        // vector yields the zero vector instead of a unit one. Callers can't assume the result has
        // length 1.
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: cross(right, up) is forward, while cross(up,
    // right) is -forward.
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

// Rotation as a unit quaternion (x, y, z, w). Left-handed, Y up, Z forward.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.normalized();
        // A quaternion stores the sine and cosine of half the angle, because rotating a vector
        // applies it twice. For 90 degrees about up, h is 45 degrees and the result is about (0,
        // 0.707, 0, 0.707).
        float h = degrees * kDegToRad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation by z, then x, then y degrees (the usual order for pitch/yaw/roll editing).
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts on a vector first, hence z, x, y when read from right to left.
        // eulerAngles is derived from this exact order, so the two must change together.
        return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
    }
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    // The rotation whose forward (+Z) axis points along `direction`, with no roll.
    static Quat lookRotation(Vec3 direction);
    // Composes rotations: (a * b) * v equals a * (b * v), so b is applied first. Swapping the
    // operands generally gives a different rotation.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v without building a matrix, using v + 2w(u x v) + 2u x (u x v), where t holds the
    // shared doubled cross product. This holds for unit quaternions; another length would also
    // distort the vector.
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    // Equals the inverse rotation only while the quaternion has unit length.
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    // Compares components exactly, so q and its negation differ here although they describe the
    // same rotation.
    constexpr bool operator==(const Quat&) const = default;
    // Euler angles in degrees (x pitch, y yaw, z roll), each in [0, 360).
    Vec3 eulerAngles() const;
};

// Degrees that turn `from` towards `to` the short way round, in (-180, 180].
inline float deltaAngle(float from, float to) {
    // fmod keeps the sign of the difference and leaves it within one turn, so a single correction
    // below is enough. From 350 to 10 the difference is -340, which becomes 20; from 10 to 350 it
    // is 340, which becomes -20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    // Including -180 here makes a half turn come out as +180 whichever direction it was given in.
    if (d <= -180) d += 360;
    return d;
}
// Angle a moved towards b the short way round by the fraction t (clamped to 0..1).
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
// Yaw in degrees of a direction in the ground plane (0 = +Z, 90 = +X).
inline float yawOf(Vec3 direction) { return std::atan2(direction.x, direction.z) * kRadToDeg; }

inline Quat Quat::lookRotation(Vec3 direction) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Negated because a positive turn about +X tips +Z downwards. Straight up has flat = 0 and
    // gives a pitch of -90; atan2 also accepts a zero direction, which ends up as no rotation.
    const float pitch = -std::atan2(direction.y, flat) * kRadToDeg;
    return euler(pitch, yawOf(direction), 0);
}

inline Vec3 Quat::eulerAngles() const {
    // fmod returns a negative remainder for negative input, so a full turn is added: -90 becomes
    // 270.
    auto wrap = [](float d) {
        float r = std::fmod(d, 360.0f);
        return r < 0 ? r + 360.0f : r;
    };
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push sinX slightly past 1 in magnitude, where asin would return NaN. Such
    // values are pinned to a pitch of 90 degrees with the matching sign.
    float ax = std::fabs(sinX) >= 1.0f ? std::copysign(kPi / 2, sinX) : std::asin(sinX);
    // Yaw and roll are ratios of rotation matrix elements that share the factor cos(pitch), which
    // atan2 cancels while keeping the quadrant.
    float ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    return {wrap(ax * kRadToDeg), wrap(ay * kRadToDeg), wrap(az * kRadToDeg)};
}

// Colour with float channels in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static Color lerp(Color a, Color b, float t) {
        // The engine:: qualifier is required, since inside Color the plain name lerp finds this
        // member and hides the float version.
        return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t),
                engine::lerp(a.a, b.a, t)};
    }
};

// Axis-aligned rectangle: x, y is the lower-left corner (y grows upwards).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is contained in both.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
