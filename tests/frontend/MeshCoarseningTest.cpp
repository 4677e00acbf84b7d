/*
 * Checks how a mesh is reduced to coarser levels and how a level is chosen for drawing. Two
 * hand-built figures, a round head and a boxy torso, go through toRenderMesh and levelsOf, and
 * every coarser level is held against the one before it and against the authored mesh. A lone box
 * goes straight to coarseVersion, because its exact result is known beforehand. levelFor is tested
 * with plain numbers and no mesh. The tests share no state, so they can run in any order.
 */
#include "frontend/MeshCoarsening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace frontend {
namespace {

// A figure's head: a sphere with a brim and two glowing eyes, as the builders make one.
MeshData head() {
    engine::Mesh m;
    engine::appendMesh(m, engine::meshshapes::sphere(5, 10), {{0, 0, 0}, {}, {0.3f, 0.3f, 0.3f}}, {0.8f, 0.6f, 0.5f, 1});
    engine::appendMesh(m, engine::meshshapes::cylinder(10), {{0, 0.1f, 0}, {}, {0.36f, 0.03f, 0.36f}}, {0.2f, 0.3f, 0.1f, 1});
    for (float x : {-0.06f, 0.06f})
        engine::appendMesh(m, engine::meshshapes::box(), {{x, 0.02f, 0.14f}, {}, {0.04f, 0.03f, 0.02f}}, {1, 1, 0, 1}, 1);
    return toRenderMesh(m);
}

// A torso: big boxes with small pouches in front.
MeshData torso() {
    engine::Mesh m;
    engine::appendMesh(m, engine::meshshapes::box(), {{0, 0.3f, 0}, {}, {0.4f, 0.5f, 0.22f}}, {0.3f, 0.4f, 0.2f, 1});
    // The pouches are 0.07 wide at a spacing of 0.1, which leaves gaps of 0.03. Their backs, at z
    // = 0.105, sit just inside the torso's front face at z = 0.11.
    for (float x : {-0.1f, 0.0f, 0.1f})
        engine::appendMesh(m, engine::meshshapes::box(), {{x, 0.2f, 0.13f}, {}, {0.07f, 0.08f, 0.05f}}, {0.2f, 0.2f, 0.1f, 1});
    return toRenderMesh(m);
}

using Colour = std::tuple<float, float, float, float>;
// Colours are compared as exact floats, so a blend of two authored colours counts as a new one.
// The emissive value is part of the key, which keeps a glowing part distinct from an unlit one of
// the same colour.
std::set<Colour> coloursOf(const MeshData& m) {
    std::set<Colour> out;
    for (const Vertex& v : m.vertices) out.insert({v.r, v.g, v.b, v.emissive});
    return out;
}

TEST(MeshCoarsening, EachLevelIsSmallerStaysInsideTheMeshAndKeepsOnlyItsColours) {
    for (const MeshData& mesh : {head(), torso()}) {
        const std::vector<MeshLevel> levels = levelsOf(mesh);
        // The authored mesh is itself level 0, so two levels mean one real reduction.
        ASSERT_GE(levels.size(), 2u) << "a mesh of " << mesh.vertices.size() << " vertices gets a coarser version";
        EXPECT_EQ(levels.front().mesh.vertices.size(), mesh.vertices.size()) << "the first level is the mesh as authored";
        V3 mn, mx;
        mesh.bounds(mn, mx);
        const std::set<Colour> colours = coloursOf(mesh);
        for (std::size_t i = 1; i < levels.size(); ++i) {
            const MeshData& coarse = levels[i].mesh;
            // Each level may keep at most two thirds of the previous level's vertices, written
            // without division to stay in whole numbers: after 90 vertices, at most 60.
            EXPECT_LE(coarse.vertices.size() * 3, levels[i - 1].mesh.vertices.size() * 2) << "level " << i;
            EXPECT_GT(levels[i].cellSize, levels[i - 1].cellSize) << "level " << i;
            ASSERT_FALSE(coarse.indices.empty());
            EXPECT_EQ(coarse.indices.size() % 3, 0u);
            // Stops the test at the first index that points past the vertices.
            for (std::uint32_t index : coarse.indices) ASSERT_LT(index, coarse.vertices.size());
            for (const Vertex& v : coarse.vertices) {
                // Corners meet at means of the authored corners, so they never leave the mesh's box.
                EXPECT_GE(v.px, mn.x - 1e-5f);
                EXPECT_LE(v.px, mx.x + 1e-5f);
                EXPECT_GE(v.py, mn.y - 1e-5f);
                EXPECT_LE(v.py, mx.y + 1e-5f);
                EXPECT_GE(v.pz, mn.z - 1e-5f);
                EXPECT_LE(v.pz, mx.z + 1e-5f);
                EXPECT_NEAR(length(V3{v.nx, v.ny, v.nz}), 1.0f, 1e-3f);
                EXPECT_TRUE(colours.count({v.r, v.g, v.b, v.emissive})) << "no colour that was not in the mesh";
            }
        }
    }
}

TEST(MeshCoarsening, ABoxBiggerThanTheCellsKeepsItsShape) {
    // Every corner of a lone box lies in a cell of its own: nothing collapses, nothing moves.
    const MeshData box = toRenderMesh(engine::meshshapes::box());
    const MeshData coarse = coarseVersion(box, 2, CoarseNormals::Flat);
    // An equal index count means that no triangle was dropped. The unit box is centred on the
    // origin, so an unmoved corner has every coordinate at plus or minus 0.5.
    EXPECT_EQ(coarse.indices.size(), box.indices.size());
    for (const Vertex& v : coarse.vertices) {
        EXPECT_NEAR(std::abs(v.px), 0.5f, 1e-5f);
        EXPECT_NEAR(std::abs(v.py), 0.5f, 1e-5f);
        EXPECT_NEAR(std::abs(v.pz), 0.5f, 1e-5f);
    }
    // Shared corners: one per cell and colour instead of one per face.
    EXPECT_EQ(coarseVersion(box, 2, CoarseNormals::Smooth).vertices.size(), 8u);
}

TEST(MeshCoarsening, TheLevelFollowsHowManyPixelsACellSpans) {
    // The first entry stands for the authored mesh. Its cell size of 0 fits at any distance, so
    // there is always a level to return.
    const std::vector<float> cells{0, 0.05f, 0.1f, 0.2f};
    const float pixel = 0.0016f;  // 60 degrees over 720 rows
    struct Case {
        float distance, scale;
        std::size_t level;
    };
    // The expected level is the last one whose cell, times the scale, is no larger than distance
    // times pixel. At 40 m a pixel covers 0.064 m, which admits 0.05 but not 0.1, hence level 1.
    // At 130 m it covers 0.208 m: scale 1 reaches the 0.2 cell, but scale 2 doubles that to 0.4
    // and stops at level 2.
    for (const Case& c : {Case{1, 1, 0}, Case{40, 1, 1}, Case{63, 1, 2}, Case{130, 1, 3}, Case{1000, 1, 3},
                          Case{130, 2, 2}, Case{40, 0.5f, 2}})
        EXPECT_EQ(levelFor(cells, c.distance, c.scale, pixel, 1.0f), c.level) << c.distance << " m at scale " << c.scale;
    // Two pixels at 40 m cover 0.128 m, which now admits the 0.1 cell.
    EXPECT_EQ(levelFor(cells, 40, 1, pixel, 2.0f), 2u) << "two pixels a cell reach the next level at the same distance";
    EXPECT_EQ(levelFor({0}, 1000, 1, pixel), 0u) << "a mesh with no coarser version";
}

}  // namespace
}  // namespace frontend
