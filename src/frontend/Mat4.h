#pragma once
// Column-major 4x4 matrices and small vectors for the GL side; kept here so the
// renderer does not depend on how the engine stores rotations.
#include <array>
#include <cmath>

namespace frontend {

struct V3 {
    float x = 0, y = 0, z = 0;
    V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(float s) const { return {x * s, y * s, z * s}; }
    V3 operator-() const { return {-x, -y, -z}; }
};

inline float dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(const V3& a, const V3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const V3& v) { return std::sqrt(dot(v, v)); }
inline V3 normalize(const V3& v) {
    float l = length(v);
    return l > 1e-12f ? v * (1.0f / l) : V3{0, 1, 0};
}

struct Mat4 {
    std::array<float, 16> m{};  // column-major: m[col * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity();
    static Mat4 translation(const V3& t);
    static Mat4 scale(const V3& s);
    static Mat4 rotationY(float radians);
    static Mat4 rotationX(float radians);
    static Mat4 rotationZ(float radians);
    // Rotation from a unit quaternion (x, y, z, w).
    static Mat4 fromQuat(float x, float y, float z, float w);
    // Right-handed perspective with the GL clip range -1..1.
    static Mat4 perspective(float fovYRadians, float aspect, float nearZ, float farZ);
    // View matrix looking from eye to target.
    static Mat4 lookAt(const V3& eye, const V3& target, const V3& up);

    Mat4 operator*(const Mat4& o) const;
    V3 transformPoint(const V3& p) const;
    V3 transformDir(const V3& d) const;
    Mat4 inverse() const;
};

}  // namespace frontend
