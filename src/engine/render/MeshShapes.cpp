#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

Vec3 place(const ShapePlacement& at, Vec3 p) { return at.position + at.rotation * Vec3::scale(at.scale, p); }

// Appends one flat triangle of a convex shape around its local origin (`centre`), wound so that
// cross(b - a, c - a) points away from the centre: outward, counter-clockwise seen from outside.
void triangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 centre, const ShapePlacement& at, Color tint) {
    const Vec3 n = Vec3::cross(b - a, c - a);
    if (n.lengthSquared() < 1e-14f) return;  // degenerate (a cone's tip ring)
    if (Vec3::dot(n, (a + b + c) / 3.0f - centre) < 0) std::swap(b, c);
    const Vec3 pa = place(at, a), pb = place(at, b), pc = place(at, c);
    const Vec3 normal = Vec3::cross(pb - pa, pc - pa).normalized();
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : {pa, pb, pc}) m.vertices.push_back(MeshVertex{p, normal, tint, 0});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 centre, const ShapePlacement& at, Color tint) {
    triangle(m, a, b, c, centre, at, tint);
    triangle(m, a, c, d, centre, at, tint);
}

Vec3 ring(float radius, float y, int i, int segments) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

}  // namespace

void appendBox(Mesh& m, Vec3 size, const ShapePlacement& at, Color tint) {
    const Vec3 h = size * 0.5f;
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) c[i] = {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) quad(m, c[f[0]], c[f[1]], c[f[2]], c[f[3]], {}, at, tint);
}

void appendCone(Mesh& m, float bottomRadius, float topRadius, float height, int segments, const ShapePlacement& at,
                Color tint) {
    segments = std::max(segments, 3);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const Vec3 b0 = ring(bottomRadius, y0, i, segments), b1 = ring(bottomRadius, y0, i + 1, segments);
        const Vec3 t0 = ring(topRadius, y1, i, segments), t1 = ring(topRadius, y1, i + 1, segments);
        quad(m, b0, b1, t1, t0, {}, at, tint);
        if (bottomRadius > 0) triangle(m, {0, y0, 0}, b0, b1, {}, at, tint);
        if (topRadius > 0) triangle(m, {0, y1, 0}, t0, t1, {}, at, tint);
    }
}

void appendCylinder(Mesh& m, float radius, float height, int segments, const ShapePlacement& at, Color tint) {
    appendCone(m, radius, radius, height, segments, at, tint);
}

void appendSphere(Mesh& m, float radius, int segments, const ShapePlacement& at, Color tint) {
    appendCapsule(m, radius, 0, segments, at, tint);
}

void appendCapsule(Mesh& m, float radius, float height, int segments, const ShapePlacement& at, Color tint) {
    segments = std::max(segments, 3);
    const int rings = std::max(2, segments / 2) & ~1;  // even: the equator splits the halves
    auto point = [&](int r, int s, float lift) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        const float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        return Vec3{radius * std::sin(phi) * std::cos(th), radius * std::cos(phi) + lift,
                    radius * std::sin(phi) * std::sin(th)};
    };
    for (int r = 0; r < rings; ++r) {
        const float lift = (r < rings / 2 ? 0.5f : -0.5f) * height;  // the upper half goes up, the lower down
        for (int s = 0; s < segments; ++s)
            quad(m, point(r, s, lift), point(r, s + 1, lift), point(r + 1, s + 1, lift), point(r + 1, s, lift), {}, at,
                 tint);
    }
    if (height > 0)  // the straight middle
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = ring(radius, height * 0.5f, s, segments), b = ring(radius, height * 0.5f, s + 1, segments);
            quad(m, a, b, b - Vec3{0, height, 0}, a - Vec3{0, height, 0}, {}, at, tint);
        }
}

void appendDisc(Mesh& m, float radius, int segments, const ShapePlacement& at, Color tint) {
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i)  // wound to face +Y: the centre sits just below
        triangle(m, {}, ring(radius, 0, i, segments), ring(radius, 0, i + 1, segments), {0, -1, 0}, at, tint);
}

void appendMesh(Mesh& m, const Mesh& other, const ShapePlacement& at, Color tint) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const bool uniform = at.scale.x == at.scale.y && at.scale.y == at.scale.z;
    for (const MeshVertex& v : other.vertices) {
        // Normals go through the inverse scale so squashed parts keep their shading.
        Vec3 n = uniform ? v.normal : Vec3{v.normal.x / at.scale.x, v.normal.y / at.scale.y, v.normal.z / at.scale.z};
        n = (at.rotation * n).normalized();
        const Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a};
        m.vertices.push_back(MeshVertex{place(at, v.position), n, c, v.emissive});
    }
    for (std::uint32_t i : other.indices) m.indices.push_back(base + i);
}

void setEmissive(Mesh& m, std::size_t firstVertex, float emissive) {
    for (std::size_t i = firstVertex; i < m.vertices.size(); ++i) m.vertices[i].emissive = emissive;
}

}  // namespace engine
