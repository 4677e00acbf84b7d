#include "frontend/MeshData.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace frontend {

namespace {
constexpr float kPi = 3.14159265358979f;

void push(MeshData& m, V3 p, V3 n) {
    m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, 1, 1, 1, 0});
}
}  // namespace

void MeshData::append(const MeshData& other, const Mat4& t, Rgb tint, float emissive) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    // Normals go through the inverse transpose so scaled props keep correct shading.
    Mat4 normalMat = t.inverse();
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const Vertex& v : other.vertices) {
        V3 p = t.transformPoint({v.px, v.py, v.pz});
        V3 n{normalMat.at(0, 0) * v.nx + normalMat.at(1, 0) * v.ny + normalMat.at(2, 0) * v.nz,
             normalMat.at(0, 1) * v.nx + normalMat.at(1, 1) * v.ny + normalMat.at(2, 1) * v.nz,
             normalMat.at(0, 2) * v.nx + normalMat.at(1, 2) * v.ny + normalMat.at(2, 2) * v.nz};
        n = normalize(n);
        vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, v.r * tint.r, v.g * tint.g, v.b * tint.b,
                            std::max(v.emissive, emissive)});
    }
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

void MeshData::addTriangle(const V3& a, const V3& b, const V3& c, Rgb col, float emissive) {
    V3 n = normalize(cross(b - a, c - a));
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (const V3& p : {a, b, c})
        vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, col.r, col.g, col.b, emissive});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::bounds(V3& mn, V3& mx) const {
    float inf = std::numeric_limits<float>::infinity();
    mn = {inf, inf, inf};
    mx = {-inf, -inf, -inf};
    for (const Vertex& v : vertices) {
        mn = {std::min(mn.x, v.px), std::min(mn.y, v.py), std::min(mn.z, v.pz)};
        mx = {std::max(mx.x, v.px), std::max(mx.y, v.py), std::max(mx.z, v.pz)};
    }
}

std::vector<MeshData> splitIntoChunks(const MeshData& mesh, int n, float halfSize) {
    n = std::max(n, 1);
    std::vector<MeshData> chunks(static_cast<std::size_t>(n) * n);
    std::vector<std::vector<std::uint32_t>> remap(chunks.size());
    const float cell = 2 * halfSize / static_cast<float>(n);
    auto slot = [&](float v) { return std::clamp(static_cast<int>((v + halfSize) / cell), 0, n - 1); };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                              &mesh.vertices[mesh.indices[t + 2]]};
        float cx = (v[0]->px + v[1]->px + v[2]->px) / 3, cz = (v[0]->pz + v[1]->pz + v[2]->pz) / 3;
        std::size_t c = static_cast<std::size_t>(slot(cz)) * n + slot(cx);
        auto& map = remap[c];
        if (map.empty()) map.assign(mesh.vertices.size(), UINT32_MAX);
        for (int k = 0; k < 3; ++k) {
            std::uint32_t src = mesh.indices[t + k];
            if (map[src] == UINT32_MAX) {
                map[src] = static_cast<std::uint32_t>(chunks[c].vertices.size());
                chunks[c].vertices.push_back(mesh.vertices[src]);
            }
            chunks[c].indices.push_back(map[src]);
        }
    }
    std::erase_if(chunks, [](const MeshData& m) { return m.indices.empty(); });
    return chunks;
}

namespace shapes {

MeshData box() {
    MeshData m;
    const V3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const V3& n : normals) {
        // Two axes spanning the face, chosen so the winding is counter-clockwise seen from outside.
        V3 u = std::fabs(n.y) > 0.5f ? V3{1, 0, 0} : V3{0, 1, 0};
        V3 v = cross(n, u);
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        V3 c = n * 0.5f;
        push(m, c - u * 0.5f - v * 0.5f, n);
        push(m, c + u * 0.5f - v * 0.5f, n);
        push(m, c + u * 0.5f + v * 0.5f, n);
        push(m, c - u * 0.5f + v * 0.5f, n);
        // u x v == n, so (0,1,2) runs counter-clockwise around n.
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

MeshData cone(int seg) {
    MeshData m;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
        V3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)};
        V3 p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
        V3 apex{0, 1, 0};
        float am = (a0 + a1) * 0.5f;
        V3 n = normalize({std::cos(am), 0.5f, std::sin(am)});
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        push(m, p0, normalize({std::cos(a0), 0.5f, std::sin(a0)}));
        push(m, apex, n);
        push(m, p1, normalize({std::cos(a1), 0.5f, std::sin(a1)}));
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        base = static_cast<std::uint32_t>(m.vertices.size());
        push(m, {0, 0, 0}, {0, -1, 0});
        push(m, p0, {0, -1, 0});
        push(m, p1, {0, -1, 0});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

MeshData cylinder(int seg) {
    MeshData m;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
        V3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        push(m, d0 * 0.5f, d0);
        push(m, d0 * 0.5f + V3{0, 1, 0}, d0);
        push(m, d1 * 0.5f + V3{0, 1, 0}, d1);
        push(m, d1 * 0.5f, d1);
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        base = static_cast<std::uint32_t>(m.vertices.size());
        push(m, {0, 1, 0}, {0, 1, 0});
        push(m, d1 * 0.5f + V3{0, 1, 0}, {0, 1, 0});
        push(m, d0 * 0.5f + V3{0, 1, 0}, {0, 1, 0});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

namespace {
// A sphere-like surface of revolution; `stretch` lifts the upper half so a capsule shares the code.
MeshData revolved(int rings, int seg, float stretch) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * r / rings;  // 0 at the top
        for (int s = 0; s <= seg; ++s) {
            float th = 2 * kPi * s / seg;
            V3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            V3 p = n * 0.5f;
            if (stretch > 0) p.y += (r <= rings / 2) ? stretch : -stretch;
            push(m, p, n);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            auto a = static_cast<std::uint32_t>(r * (seg + 1) + s);
            auto b = static_cast<std::uint32_t>((r + 1) * (seg + 1) + s);
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}
}  // namespace

MeshData sphere(int rings, int seg) { return revolved(rings, seg, 0.0f); }

MeshData disc(int seg) {
    MeshData m;
    push(m, {0, 0, 0}, {0, 1, 0});
    for (int i = 0; i < seg; ++i) {
        float a = 2 * kPi * i / seg;
        push(m, {0.5f * std::cos(a), 0, 0.5f * std::sin(a)}, {0, 1, 0});
    }
    for (int i = 0; i < seg; ++i) {
        // Counter-clockwise seen from above.
        auto a = static_cast<std::uint32_t>(1 + i), b = static_cast<std::uint32_t>(1 + (i + 1) % seg);
        m.indices.insert(m.indices.end(), {0u, b, a});
    }
    return m;
}

MeshData capsule(int rings, int seg) {
    // Even ring count so the equator row is duplicated into the straight middle part.
    if (rings % 2) ++rings;
    MeshData top = revolved(rings, seg, 0.5f);
    return top;
}

}  // namespace shapes

}  // namespace frontend
