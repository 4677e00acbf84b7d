#pragma once
// CPU-side triangle meshes: the procedural environments and the simple object
// shapes are built here, then uploaded once.
#include "frontend/Mat4.h"

#include <cstdint>
#include <vector>

namespace frontend {

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b;
    float emissive;  // 0 = lit normally, 1 = glows in its own colour (lava, marker tops)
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

// Unit shapes centred at the origin (height along +y), white, with outward normals.
namespace shapes {
MeshData box();                        // 1 x 1 x 1
MeshData cone(int segments);           // base radius 0.5 at y=0, apex at y=1
MeshData cylinder(int segments);       // radius 0.5, y from 0 to 1
MeshData sphere(int rings, int segments);  // radius 0.5
MeshData capsule(int rings, int segments); // radius 0.5, total height 2, centred
MeshData disc(int segments);           // radius 0.5, flat at y = 0, facing up
}  // namespace shapes

}  // namespace frontend
