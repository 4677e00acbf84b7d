/*
 * Generates unit shapes as indexed triangles and merges placed copies of them into larger meshes.
 * Each generator pushes vertices with their normals, then indices counted from the vertex number
 * noted beforehand, and `appendMesh` shifts those indices again when a part joins a mesh. Vertices
 * are shared only where the normal agrees, so hard edges repeat positions.
 */
#include "engine/render/MeshShapes.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

void push(Mesh& m, Vec3 p, Vec3 n) { m.vertices.push_back({p, n, Color::white(), 0.0f}); }

std::uint32_t nextIndex(const Mesh& m) { return static_cast<std::uint32_t>(m.vertices.size()); }

// A sphere-like surface of revolution; `stretch` lifts the upper half and lowers the lower one so a
// capsule shares the code.
Mesh revolved(int rings, int segments, float stretch) {
    // Builds a grid of (rings + 1) x (segments + 1) vertices, so 8 rings and 12 segments give 117.
    // Both counts must be at least 1, since they are divisors.
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        // The last column repeats the first one's position, so the quads below need no
        // wrap-around.
        for (int s = 0; s <= segments; ++s) {
            float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            Vec3 p = n * 0.5f;
            // With a stretch of 0.5 the poles move from y = 0.5 and -0.5 to 1 and -1, giving a
            // total height of 2.
            if (stretch > 0) p.y += (r <= rings / 2) ? stretch : -stretch;
            push(m, p, n);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // `a` and `b` are the same column on neighbouring rings. At the poles a ring shrinks
            // to a point, so one triangle of each quad there has no area.
            auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
            auto b = static_cast<std::uint32_t>((r + 1) * (segments + 1) + s);
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

}  // namespace

Vec3 MeshPlacement::applyToNormal(Vec3 n) const {
    // A scale near zero yields 0 rather than a division by zero. For scale (2, 1, 1), a normal
    // along (1, 1, 0) turns towards (0.5, 1, 0) before rotation.
    auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
    return (rotation * Vec3{n.x * inv(scale.x), n.y * inv(scale.y), n.z * inv(scale.z)}).normalized();
}

void appendMesh(Mesh& into, const Mesh& part, const MeshPlacement& at, Color tint, float emissive) {
    // Must be read before any vertex is added. If `into` already holds a box's 24 vertices, the
    // part's index 3 becomes 27. `part` must be a different mesh, because `into` grows while it is
    // read.
    const std::uint32_t base = nextIndex(into);
    into.vertices.reserve(into.vertices.size() + part.vertices.size());
    for (const MeshVertex& v : part.vertices) {
        Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
        into.vertices.push_back({at.applyToPoint(v.position), at.applyToNormal(v.normal), c,
                                 std::max(v.emissive, emissive), v.surface});
    }
    into.indices.reserve(into.indices.size() + part.indices.size());
    for (std::uint32_t i : part.indices) into.indices.push_back(base + i);
}

namespace meshshapes {

Mesh box() {
    Mesh m;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes spanning the face with u x v == n, so (0, 1, 2) turns about the outward normal.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // For n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1). The y faces take the x axis as u,
        // since a u parallel to n would make this product zero.
        Vec3 v = Vec3::cross(n, u);
        const std::uint32_t base = nextIndex(m);
        Vec3 c = n * 0.5f;
        push(m, c - u * 0.5f - v * 0.5f, n);
        push(m, c + u * 0.5f - v * 0.5f, n);
        push(m, c + u * 0.5f + v * 0.5f, n);
        push(m, c - u * 0.5f + v * 0.5f, n);
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

Mesh cone(int segments) {
    Mesh m;
    const auto seg = static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / seg, a1 = 2 * kPi * static_cast<float>(i + 1) / seg;
        Vec3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)};
        Vec3 p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
        float am = (a0 + a1) * 0.5f;
        std::uint32_t base = nextIndex(m);
        // The side falls 1 while moving out 0.5, so its normal rises 0.5 for each 1 outwards. The
        // apex is repeated per segment with the middle angle, as one shared tip could not face
        // every side.
        push(m, p0, Vec3{std::cos(a0), 0.5f, std::sin(a0)}.normalized());
        push(m, {0, 1, 0}, Vec3{std::cos(am), 0.5f, std::sin(am)}.normalized());
        push(m, p1, Vec3{std::cos(a1), 0.5f, std::sin(a1)}.normalized());
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        base = nextIndex(m);
        push(m, {0, 0, 0}, {0, -1, 0});
        push(m, p0, {0, -1, 0});
        push(m, p1, {0, -1, 0});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

Mesh cylinder(int segments) {
    Mesh m;
    const auto seg = static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / seg, a1 = 2 * kPi * static_cast<float>(i + 1) / seg;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        std::uint32_t base = nextIndex(m);
        // Neighbouring segments repeat these edge vertices with the same radial normal, so the
        // side still shades as round.
        push(m, d0 * 0.5f, d0);
        push(m, d0 * 0.5f + Vec3{0, 1, 0}, d0);
        push(m, d1 * 0.5f + Vec3{0, 1, 0}, d1);
        push(m, d1 * 0.5f, d1);
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        base = nextIndex(m);
        push(m, {0, 1, 0}, {0, 1, 0});
        // `d1` comes before `d0` to make the cap face up; the end at y = 0 gets no triangles.
        push(m, d1 * 0.5f + Vec3{0, 1, 0}, {0, 1, 0});
        push(m, d0 * 0.5f + Vec3{0, 1, 0}, {0, 1, 0});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

Mesh sphere(int rings, int segments) { return revolved(rings, segments, 0.0f); }

Mesh capsule(int rings, int segments) {
    // An even ring count puts the equator on a ring, where the two halves move apart.
    if (rings % 2) ++rings;
    return revolved(rings, segments, 0.5f);
}

Mesh disc(int segments) {
    Mesh m;
    push(m, {0, 0, 0}, {0, 1, 0});
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        push(m, {0.5f * std::cos(a), 0, 0.5f * std::sin(a)}, {0, 1, 0});
    }
    for (int i = 0; i < segments; ++i) {
        // The modulo closes the fan: with 8 segments the last triangle joins rim vertices 8 and 1.
        // Listing `b` before `a` turns the face upwards.
        auto a = static_cast<std::uint32_t>(1 + i), b = static_cast<std::uint32_t>(1 + (i + 1) % segments);
        m.indices.insert(m.indices.end(), {0u, b, a});
    }
    return m;
}

}  // namespace meshshapes

}  // namespace engine
