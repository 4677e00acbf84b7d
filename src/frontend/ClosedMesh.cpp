/*
 * Judges from geometry alone which faces of a mesh stay hidden. Corners are snapped to a grid,
 * triangle edges are tallied by direction and a signed volume is summed. A tally that does not
 * cancel means no side can be skipped; otherwise the sign of the volume tells which way the faces
 * turn.
 */
#include "frontend/ClosedMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace frontend {

HiddenSide hiddenSideOf(const MeshData& mesh) {
    // Four triangles, a tetrahedron, are the fewest that can enclose a space.
    if (mesh.indices.size() < 12) return HiddenSide::None;
    V3 mn, mx;
    mesh.bounds(mn, mx);
    const float extent = std::max({mx.x - mn.x, mx.y - mn.y, mx.z - mn.z});
    if (!(extent > 0)) return HiddenSide::None;
    // Corners that coincide (a box's faces each have their own) are matched on a fine grid.
    const float step = extent * 1e-5f;
    auto key = [&](std::uint32_t i) {
        const Vertex& v = mesh.vertices[i];
        return std::array<long, 3>{std::lround((v.px - mn.x) / step), std::lround((v.py - mn.y) / step),
                                   std::lround((v.pz - mn.z) / step)};
    };
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> runs;  // each way counted apart
    double volume = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::array<std::array<long, 3>, 3> k{key(mesh.indices[t]), key(mesh.indices[t + 1]), key(mesh.indices[t + 2])};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;  // no area, no edges of its own
        for (int e = 0; e < 3; ++e) {
            const auto& a = k[e];
            const auto& b = k[(e + 1) % 3];
            // The pair is stored smaller corner first: a run one way adds 1, the neighbour's run
            // back takes 1 away, so a closed edge ends at 0.
            if (a < b) ++runs[{a, b}];
            else --runs[{b, a}];
        }
        const Vertex &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]],
                     &c = mesh.vertices[mesh.indices[t + 2]];
        volume += dot(V3{a.px, a.py, a.pz}, cross(V3{b.px, b.py, b.pz}, V3{c.px, c.py, c.pz}));
    }
    for (const auto& [edge, balance] : runs)
        if (balance != 0) return HiddenSide::None;
    if (std::fabs(volume) < 1e-9) return HiddenSide::None;
    return volume > 0 ? HiddenSide::Back : HiddenSide::Front;
}

bool mirrors(const Mat4& m) {
    const V3 x{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, y{m.at(0, 1), m.at(1, 1), m.at(2, 1)}, z{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    // The sign of the determinant: a scale of (1, 1, -1) gives -1, so it mirrors.
    return dot(x, cross(y, z)) < 0;
}

}  // namespace frontend
