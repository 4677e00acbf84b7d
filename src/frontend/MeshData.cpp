/*
 * Builds and reshapes triangle meshes held as one vertex list plus indices into it. Whatever is
 * appended has its indices shifted by the vertex count found beforehand, so several meshes can
 * share one list and be uploaded together. Engine meshes enter through appendEngineMesh, which
 * mirrors them into the renderer's space; splitIntoChunks cuts a merged mesh into pieces with
 * vertex lists of their own.
 */
#include "frontend/MeshData.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace frontend {

void MeshData::append(const MeshData& other, const Mat4& t, Rgb tint, float emissive) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    // Normals go through the inverse transpose so scaled props keep correct shading.
    Mat4 normalMat = t.inverse();
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const Vertex& v : other.vertices) {
        V3 p = t.transformPoint({v.px, v.py, v.pz});
        // Row and column are swapped in at(), which gives the transpose. Scaling x by 2 turns the
        // normal (0.707, 0.707, 0) into (0.354, 0.707, 0), and normalising makes it (0.447, 0.894,
        // 0).
        V3 n{normalMat.at(0, 0) * v.nx + normalMat.at(1, 0) * v.ny + normalMat.at(2, 0) * v.nz,
             normalMat.at(0, 1) * v.nx + normalMat.at(1, 1) * v.ny + normalMat.at(2, 1) * v.nz,
             normalMat.at(0, 2) * v.nx + normalMat.at(1, 2) * v.ny + normalMat.at(2, 2) * v.nz};
        n = normalize(n);
        vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, v.r * tint.r, v.g * tint.g, v.b * tint.b,
                            std::max(v.emissive, emissive), v.surface});
    }
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

// The corners' order decides the normal: (0,0,0), (1,0,0), (0,1,0) face +z. A triangle without
// area gets normalize's fallback (0, 1, 0).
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
    // With n = 5 and halfSize = 10 a cell is 4 wide: -3 falls in slot 1, and 10 itself would give
    // 5 but is clamped to 4. halfSize must be above zero because cell is a divisor.
    auto slot = [&](float v) { return std::clamp(static_cast<int>((v + halfSize) / cell), 0, n - 1); };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                              &mesh.vertices[mesh.indices[t + 2]]};
        float cx = (v[0]->px + v[1]->px + v[2]->px) / 3, cz = (v[0]->pz + v[1]->pz + v[2]->pz) / 3;
        std::size_t c = static_cast<std::size_t>(slot(cz)) * n + slot(cx);
        auto& map = remap[c];
        // The table from source to chunk indices is filled only for chunks that receive a
        // triangle; UINT32_MAX marks a vertex not yet copied. A vertex used by two chunks is
        // copied into both.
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
    // After this a chunk's place in the list no longer tells its grid cell.
    std::erase_if(chunks, [](const MeshData& m) { return m.indices.empty(); });
    return chunks;
}

MeshData toRenderMesh(const engine::Mesh& mesh) {
    MeshData m;
    appendEngineMesh(m, mesh, {}, {1, 1, 1});
    return m;
}

void appendEngineMesh(MeshData& into, const engine::Mesh& mesh, const engine::MeshPlacement& place, Rgb tint,
                      float emissive) {
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    into.vertices.reserve(into.vertices.size() + mesh.vertices.size());
    for (const engine::MeshVertex& v : mesh.vertices) {
        const engine::Vec3 p = place.applyToPoint(v.position);
        const engine::Vec3 n = place.applyToNormal(v.normal);
        // The engine's z runs forward, the renderer's toward the viewer.
        into.vertices.push_back({p.x, p.y, -p.z, n.x, n.y, -n.z, v.color.r * tint.r, v.color.g * tint.g,
                                 v.color.b * tint.b, std::max(v.emissive, emissive), static_cast<float>(v.surface)});
    }
    into.indices.reserve(into.indices.size() + mesh.indices.size());
    // Mirroring one axis reverses the winding, so the last two corners trade places: with base 10,
    // corners 0, 1, 2 become 10, 12, 11.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        into.indices.insert(into.indices.end(), {base + mesh.indices[t], base + mesh.indices[t + 2], base + mesh.indices[t + 1]});
}

}  // namespace frontend
