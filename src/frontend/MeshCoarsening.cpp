/*
 * Builds cheaper copies of a triangle mesh by snapping its vertices to a cubic grid, and picks
 * which copy to draw. levelsOf runs coarseVersion for the entries of kGrids and keeps the results
 * that save enough vertices; levelFor later compares their cell sizes with what a pixel spans at
 * the instance's distance. Within coarseVersion, Grid assigns cells, CornerKey decides which
 * corners may share a vertex, and triangleKey drops repeated triangles.
 */
#include "frontend/MeshCoarsening.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace frontend {

namespace {

// Grid sizes tried, finest first. The finer keeps its faces flat; on the coarser ones a part spans
// a few pixels, and shared corners cost a third of the vertices of a box's flat faces.
constexpr std::pair<int, CoarseNormals> kGrids[] = {
    {8, CoarseNormals::Flat}, {4, CoarseNormals::Smooth}, {2, CoarseNormals::Smooth}};

struct Grid {
    V3 origin;
    float cell = 0;
    int across = 1;

    // Numbers cells with x running fastest and z slowest: with across = 8, cell (1, 2, 3) becomes
    // (3 * 8 + 2) * 8 + 1 = 209. The clamp keeps rounding at the box's edge from leaving the grid.
    std::uint32_t cellOf(const Vertex& v) const {
        auto index = [&](float p, float o) {
            return static_cast<std::uint32_t>(std::clamp(static_cast<int>((p - o) / cell), 0, across - 1));
        };
        const auto n = static_cast<std::uint32_t>(across);
        return (index(v.pz, origin.z) * n + index(v.py, origin.y)) * n + index(v.px, origin.x);
    }
};

// A corner of the coarse mesh: its cell, the face's direction (rounded) and the colour.
struct CornerKey {
    std::uint32_t cell;
    std::array<std::int8_t, 3> normal;
    std::array<float, 4> colour;
    bool operator==(const CornerKey& o) const {
        return cell == o.cell && normal == o.normal && colour == o.colour;
    }
};

struct CornerKeyHash {
    std::size_t operator()(const CornerKey& k) const {
        std::size_t h = k.cell * 0x9E3779B97F4A7C15ull;
        for (std::int8_t n : k.normal) h = (h ^ static_cast<std::uint8_t>(n)) * 0x100000001B3ull;
        for (float c : k.colour) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &c, sizeof bits);
            h = (h ^ bits) * 0x100000001B3ull;
        }
        return h;
    }
};

// Sorting makes the key ignore corner order and winding, so (5, 2, 9) and (9, 2, 5) match. Each
// index has 21 bits, ample for the at most 8 * 8 * 8 = 512 cells of the grids in kGrids.
std::uint64_t triangleKey(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::array<std::uint32_t, 3> t{a, b, c};
    std::sort(t.begin(), t.end());
    return (static_cast<std::uint64_t>(t[0]) << 42) ^ (static_cast<std::uint64_t>(t[1]) << 21) ^ t[2];
}

}  // namespace

MeshData coarseVersion(const MeshData& mesh, int cellsAcross, CoarseNormals normals) {
    if (mesh.vertices.empty() || cellsAcross < 1) return mesh;
    V3 mn, mx;
    mesh.bounds(mn, mx);
    const float extent = std::max({mx.x - mn.x, mx.y - mn.y, mx.z - mn.z});
    if (extent <= 0) return mesh;
    // The slight stretch keeps the far edge inside the last cell: an extent of 8 in 8 cells gives
    // 8 / 1.0001 = 7.9992, hence index 7.
    const Grid grid{mn, extent / static_cast<float>(cellsAcross) * 1.0001f, cellsAcross};

    // Each cell's vertices meet at their mean.
    std::unordered_map<std::uint32_t, std::pair<V3, int>> sums;
    std::vector<std::uint32_t> cellOfVertex(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        cellOfVertex[i] = grid.cellOf(v);
        auto& [sum, count] = sums[cellOfVertex[i]];
        sum = sum + V3{v.px, v.py, v.pz};
        ++count;
    }
    auto meeting = [&](std::uint32_t cell) {
        const auto& [sum, count] = sums.at(cell);
        return sum * (1.0f / static_cast<float>(count));
    };

    MeshData out;
    std::unordered_map<CornerKey, std::uint32_t, CornerKeyHash> corners;
    // Both sides of a slab thinner than a cell fall on the same cells: one is enough, since the
    // lit shader lights a face from whichever side it is seen.
    std::unordered_set<std::uint64_t> kept;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        const std::uint32_t ca = cellOfVertex[ia], cb = cellOfVertex[ib], cc = cellOfVertex[ic];
        if (ca == cb || cb == cc || ca == cc) continue;
        const V3 pa = meeting(ca), pb = meeting(cb), pc = meeting(cc);
        const V3 n = cross(pb - pa, pc - pa);
        if (length(n) <= 1e-12f || !kept.insert(triangleKey(ca, cb, cc)).second) continue;
        const V3 unit = normalize(n);
        const Vertex& look = mesh.vertices[ia];
        const bool flat = normals == CoarseNormals::Flat;
        // Steps of 1/16 let nearly parallel faces share a corner: 0.7071 * 16 = 11.3 rounds to 11.
        // For Smooth the zeros take direction out of the key.
        const std::array<std::int8_t, 3> rounded{static_cast<std::int8_t>(flat ? std::lround(unit.x * 16) : 0),
                                                 static_cast<std::int8_t>(flat ? std::lround(unit.y * 16) : 0),
                                                 static_cast<std::int8_t>(flat ? std::lround(unit.z * 16) : 0)};
        for (auto [cell, p] : {std::pair{ca, pa}, std::pair{cb, pb}, std::pair{cc, pc}}) {
            const CornerKey key{cell, rounded, {look.r, look.g, look.b, look.emissive}};
            // The size is read before the push, so a new key gets exactly the index its vertex is
            // about to take.
            auto [it, added] = corners.try_emplace(key, static_cast<std::uint32_t>(out.vertices.size()));
            if (added) out.vertices.push_back({p.x, p.y, p.z, 0, 0, 0, look.r, look.g, look.b, look.emissive});
            // Shared corners take the area-weighted mean of their faces' directions.
            Vertex& v = out.vertices[it->second];
            // n is left unnormalised: its length is twice the triangle's area, which supplies the
            // weight.
            v.nx += n.x;
            v.ny += n.y;
            v.nz += n.z;
            out.indices.push_back(it->second);
        }
    }
    for (Vertex& v : out.vertices) {
        const V3 unit = normalize({v.nx, v.ny, v.nz});
        v.nx = unit.x;
        v.ny = unit.y;
        v.nz = unit.z;
    }
    return out;
}

std::vector<MeshLevel> levelsOf(const MeshData& mesh) {
    std::vector<MeshLevel> levels;
    levels.push_back({mesh, 0});
    V3 mn, mx;
    mesh.bounds(mn, mx);
    const float extent = mesh.vertices.empty() ? 0 : std::max({mx.x - mn.x, mx.y - mn.y, mx.z - mn.z});
    if (extent <= 0) return levels;
    for (auto [across, normals] : kGrids) {
        MeshData coarse = coarseVersion(mesh, across, normals);
        // Compared with the last level kept, not the last tried: after 300 vertices, 200 pass (600
        // > 600 is false) and 201 do not. A rejected grid does not end the search.
        if (coarse.indices.empty() || coarse.vertices.size() * 3 > levels.back().mesh.vertices.size() * 2) continue;
        levels.push_back({std::move(coarse), extent / static_cast<float>(across)});
    }
    return levels;
}

// Cell sizes must rise with the index, since the last match wins. With distance 50, pixelAngle
// 0.001 and pixelsPerCell 2 the limit is 0.1, so sizes {0, 0.06, 0.12} give level 1 at scale 1 and
// level 0 at scale 2.
std::size_t levelFor(const std::vector<float>& cellSizes, float distance, float scale, float pixelAngle,
                     float pixelsPerCell) {
    std::size_t chosen = 0;
    if (pixelAngle <= 0) return chosen;
    for (std::size_t i = 1; i < cellSizes.size(); ++i)
        if (cellSizes[i] * scale <= distance * pixelAngle * pixelsPerCell) chosen = i;
    return chosen;
}

}  // namespace frontend
