/*
 * Finds the axis-aligned box around a mesh by widening an inverted box vertex by vertex; indices
 * are not consulted, so vertices that no triangle uses count too.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

namespace engine {

void Mesh::bounds(Vec3& min, Vec3& max) const {
    constexpr float big = std::numeric_limits<float>::max();
    min = {big, big, big};
    max = {-big, -big, -big};
    for (const MeshVertex& v : vertices) {
        min = {std::min(min.x, v.position.x), std::min(min.y, v.position.y), std::min(min.z, v.position.z)};
        max = {std::max(max.x, v.position.x), std::max(max.y, v.position.y), std::max(max.z, v.position.z)};
    }
}

}  // namespace engine
