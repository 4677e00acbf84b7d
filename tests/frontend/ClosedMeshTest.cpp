/*
 * Builds small shapes and compares hiddenSideOf() with the side of their triangles that can go
 * undrawn, Back, Front or None, then checks that mirrors() tells matrices that flip handedness
 * from those that do not.
 */
#include "frontend/ClosedMesh.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

// The added triangle has no neighbours across its edges, so the result is no longer closed; `m` is
// a copy, so the caller's mesh stays whole.
MeshData withAStrayTriangle(MeshData m) {
    m.addTriangle({0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {1, 1, 1});
    return m;
}

TEST(ClosedMesh, ClosedShapesHideTheirInnerSideAndOpenOnesNothing) {
    struct Case {
        const char* what;
        MeshData mesh;
        HiddenSide hidden;
    };
    engine::Mesh pieces;  // two closed pieces that overlap, as a figure's parts do
    engine::appendMesh(pieces, engine::meshshapes::box(), {{0, 0, 0}, {}, {1, 2, 1}});
    engine::appendMesh(pieces, engine::meshshapes::sphere(5, 10), {{0, 1, 0}, {}, {0.8f, 0.8f, 0.8f}});
    MeshData inward = toRenderMesh(engine::meshshapes::box());
    // Swapping two corners reverses a triangle's winding: (0, 1, 2) becomes (0, 2, 1), and the
    // face points the other way.
    for (std::size_t t = 0; t < inward.indices.size(); t += 3) std::swap(inward.indices[t + 1], inward.indices[t + 2]);
    const Case cases[] = {
        {"box", toRenderMesh(engine::meshshapes::box()), HiddenSide::Back},
        {"sphere", toRenderMesh(engine::meshshapes::sphere(5, 10)), HiddenSide::Back},
        {"cylinder open at its foot", toRenderMesh(engine::meshshapes::cylinder(10)), HiddenSide::None},
        {"box and sphere", toRenderMesh(pieces), HiddenSide::Back},
        {"box wound inward", inward, HiddenSide::Front},
        {"disc", toRenderMesh(engine::meshshapes::disc(8)), HiddenSide::None},
        {"box with a stray triangle", withAStrayTriangle(toRenderMesh(engine::meshshapes::box())), HiddenSide::None},
        {"nothing", MeshData{}, HiddenSide::None},
    };
    for (const Case& c : cases) EXPECT_EQ(hiddenSideOf(c.mesh), c.hidden) << c.what;
}

TEST(ClosedMesh, AMirroringMatrixIsTold) {
    EXPECT_FALSE(mirrors(Mat4::identity()));
    EXPECT_FALSE(mirrors(Mat4::rotationY(2.0f) * Mat4::scale({2, 3, 4})));
    EXPECT_TRUE(mirrors(Mat4::scale({-1, 1, 1})));
    // Two negative axes cancel out: the determinant is (-1)(-1)(1) = 1, which is a half turn about
    // Z.
    EXPECT_FALSE(mirrors(Mat4::scale({-1, -1, 1})));
}

}  // namespace
}  // namespace frontend
