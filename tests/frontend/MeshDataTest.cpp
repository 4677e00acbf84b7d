/*
 * Checks two steps on the way from engine meshes to renderer data: splitting a large mesh into
 * chunks, and converting an engine mesh into the renderer's axes and vertex format. The first is
 * judged by index counts and chunk extents, the second by single vertex values and by the
 * direction each triangle faces.
 */
#include "frontend/MeshData.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

// Many small boxes spread over a square, as a world's props are.
MeshData scatteredBoxes(float halfSize) {
    MeshData m;
    const engine::Mesh box = engine::meshshapes::box();
    // A step of halfSize / 7 gives about 15 positions per axis, so every chunk of a 5 by 5 split
    // gets some boxes.
    for (float x = -halfSize; x <= halfSize; x += halfSize / 7)
        for (float z = -halfSize; z <= halfSize; z += halfSize / 7)
            appendEngineMesh(m, box, {{x, 0, z}, {}, {2, 2, 2}}, {1, 1, 1});
    return m;
}

TEST(MeshDataTest, ChunksKeepEveryTriangleOnce) {
    MeshData whole = scatteredBoxes(200);
    auto chunks = splitIntoChunks(whole, 5, 200);
    EXPECT_EQ(chunks.size(), 25u);
    std::size_t indices = 0;
    for (const MeshData& c : chunks) {
        indices += c.indices.size();
        // Indices must refer to the chunk's own vertices, not to those of the whole mesh.
        for (std::uint32_t i : c.indices) ASSERT_LT(i, c.vertices.size());
        V3 mn, mx;
        c.bounds(mn, mx);
        EXPECT_LT(mx.x - mn.x, 200.0f) << "a chunk holds only its own part of the square";
    }
    EXPECT_EQ(indices, whole.indices.size());
}

TEST(MeshDataTest, EngineMeshesArriveMirroredWithFacesStillOutward) {
    engine::Mesh cone = engine::meshshapes::cone(6);
    // Vertex colour and tint multiply: red is 0.5 * 1 and green 1 * 0.5, so both come out as 0.5.
    cone.vertices[0].color = {0.5f, 1, 1, 1};
    MeshData m;
    appendEngineMesh(m, cone, {{1, 2, 3}, {}, {1, 1, 1}}, {1, 0.5f, 1}, 0.25f);
    ASSERT_EQ(m.vertices.size(), cone.vertices.size());
    // Engine z runs forward, the renderer's toward the viewer.
    EXPECT_FLOAT_EQ(m.vertices[0].pz, -(3 + cone.vertices[0].position.z));
    EXPECT_FLOAT_EQ(m.vertices[0].nz, -cone.vertices[0].normal.z);
    EXPECT_FLOAT_EQ(m.vertices[0].r, 0.5f);
    EXPECT_FLOAT_EQ(m.vertices[0].g, 0.5f);
    EXPECT_FLOAT_EQ(m.vertices[0].emissive, 0.25f);
    // The mesh origin (1, 2, 3) lands at z = -3; a little above it lies a point within the cone.
    const V3 inside{1, 2.25f, -3};
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& b = m.vertices[m.indices[t + 1]];
        const Vertex& c = m.vertices[m.indices[t + 2]];
        V3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pc{c.px, c.py, c.pz};
        // Mirroring one axis reverses the winding, so this normal points outward only if the
        // conversion also swaps the index order.
        V3 face = cross(pb - pa, pc - pa);
        V3 centre = (pa + pb + pc) * (1.0f / 3);
        EXPECT_GT(dot(face, centre - inside), 0) << "triangle " << t / 3 << " turned inside out";
    }
}

}  // namespace
}  // namespace frontend
