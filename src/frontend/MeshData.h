#pragma once
// CPU-side triangle meshes in the renderer's space: engine meshes are turned into these (z
// mirrored), merged where they stand still, then uploaded once.
#include "frontend/Mat4.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshShapes.h"

#include <cstdint>
#include <vector>

namespace frontend {

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b;
    float emissive;  // 0 = lit normally, 1 = glows in its own colour (lava, marker tops)
    float surface = 0;  // layer of the surface pictures (engine::Surface); 0 = plain
};

struct Rgb {
    float r = 1, g = 1, b = 1;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Appends another mesh transformed by a matrix, tinted by a colour.
    void append(const MeshData& other, const Mat4& transform, Rgb tint, float emissive = 0.0f);
    void addTriangle(const V3& a, const V3& b, const V3& c, Rgb colour, float emissive = 0.0f);
    // Smallest box holding every vertex; min > max when empty.
    void bounds(V3& min, V3& max) const;
};

// Splits a mesh into n x n pieces over the square [-halfSize, halfSize] in x and z, each
// triangle going to the piece holding its centre, so unseen pieces can be skipped.
std::vector<MeshData> splitIntoChunks(const MeshData& mesh, int n, float halfSize);

// An engine mesh in the renderer's space: z mirrored, with each triangle's corners swapped so its
// faces keep pointing out.
MeshData toRenderMesh(const engine::Mesh& mesh);

// Appends an engine mesh placed in the engine's world by `place` (a world transform), tinted.
void appendEngineMesh(MeshData& into, const engine::Mesh& mesh, const engine::MeshPlacement& place, Rgb tint,
                      float emissive = 0.0f);

}  // namespace frontend
