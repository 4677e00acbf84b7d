#pragma once
// A triangle mesh held as authored data: positions, normals, per-vertex colours and an emissive
// weight. Scene builders make these (ground, props, characters); the frontend uploads each one once
// and draws it wherever a MeshRenderer of kind Custom refers to it. Physics and navigation may read
// the same triangles.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Surface.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal{0, 1, 0};
    Color color = Color::white();  // alpha unused
    float emissive = 0;            // 0 = lit normally, 1 = glows in its own colour (lava, marker tops)
    Surface surface = Surface::Plain;  // the tiling picture laid over it; a triangle shows one corner's
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside

    std::size_t triangleCount() const { return indices.size() / 3; }
    // Smallest box holding every vertex; min > max when empty.
    void bounds(Vec3& min, Vec3& max) const;
};

// Gives the vertices from `firstVertex` on a surface (the last part appended, say).
inline void setSurface(Mesh& mesh, std::size_t firstVertex, Surface surface) {
    for (std::size_t i = firstVertex; i < mesh.vertices.size(); ++i) mesh.vertices[i].surface = surface;
}
// Gives the vertices still Plain a surface, keeping the ones a builder chose already.
inline void setPlainSurface(Mesh& mesh, Surface surface) {
    for (MeshVertex& v : mesh.vertices)
        if (v.surface == Surface::Plain) v.surface = surface;
}

// Meshes are shared, never changed after building: a renderer or collider holds one of these.
using SharedMesh = std::shared_ptr<const Mesh>;

}  // namespace engine
