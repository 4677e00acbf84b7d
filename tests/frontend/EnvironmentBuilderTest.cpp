/*
 * Checks the generated scenery and the window size parser without opening a window or drawing.
 * Scene names are mapped to a kind of environment, each kind is built into a mesh, and the mesh is
 * tested for level ground, valid indices and repeatable output, then cut into chunks whose
 * triangles are counted again.
 */
#include "frontend/EnvironmentBuilder.h"
#include "frontend/WindowOptions.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

// Plain is left out because it is the fallback kind, and the prop test uses it as the baseline to
// beat.
const EnvironmentKind kKinds[] = {EnvironmentKind::Desert,   EnvironmentKind::Forest, EnvironmentKind::Cave,
                                  EnvironmentKind::Village,  EnvironmentKind::Mountain, EnvironmentKind::Swamp,
                                  EnvironmentKind::Volcano};

TEST(EnvironmentBuilderTest, SceneNamesMapToTheirEnvironment) {
    EXPECT_EQ(environmentKindFor("DesertScene"), EnvironmentKind::Desert);
    EXPECT_EQ(environmentKindFor("VolcanoScene"), EnvironmentKind::Volcano);
    EXPECT_EQ(environmentKindFor("MainMenuAnimated"), EnvironmentKind::Plain);
    // The match is case sensitive, and a name that is not recognised gives Plain rather than an
    // error.
    EXPECT_EQ(environmentKindFor("desertscene"), EnvironmentKind::Plain);
}

TEST(EnvironmentBuilderTest, PlayAreaStaysLevelSoCharactersStandOnIt) {
    // The square grid stops at 0.7 of the radius so that its corners, 0.7 × √2 ≈ 0.99 radii out,
    // still lie inside the circle.
    for (EnvironmentKind k : kKinds)
        for (float x = -kPlayAreaRadius * 0.7f; x <= kPlayAreaRadius * 0.7f; x += 3)
            for (float z = -kPlayAreaRadius * 0.7f; z <= kPlayAreaRadius * 0.7f; z += 3)
                ASSERT_NEAR(environmentGroundHeight(k, x, z), 0.0f, 1e-4f) << int(k) << " " << x << "," << z;
}

TEST(EnvironmentBuilderTest, EachEnvironmentHasPropsAndIsDeterministic) {
    MeshData plain = buildEnvironment(EnvironmentKind::Plain);
    for (EnvironmentKind k : kKinds) {
        MeshData a = buildEnvironment(k);
        MeshData b = buildEnvironment(k);
        EXPECT_GT(a.vertices.size(), plain.vertices.size() + 100) << int(k);
        EXPECT_EQ(a.indices.size() % 3, 0u);
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        // Compared exactly, but only as a spot check: the vertex count and one coordinate stand in
        // for the whole mesh.
        EXPECT_EQ(a.vertices.back().px, b.vertices.back().px);
        for (std::uint32_t i : a.indices) ASSERT_LT(i, a.vertices.size());
        V3 mn, mx;
        a.bounds(mn, mx);
        EXPECT_LE(mx.x, kWorldHalfSize + 40);
        EXPECT_GT(mx.y, 1.0f) << "props rise above the ground";
    }
}

TEST(EnvironmentBuilderTest, ChunksKeepEveryTriangle) {
    MeshData whole = buildEnvironment(EnvironmentKind::Village);
    auto chunks = splitIntoChunks(whole, 5, kWorldHalfSize);
    EXPECT_GT(chunks.size(), 20u);
    std::size_t indices = 0;
    for (const MeshData& c : chunks) {
        indices += c.indices.size();
        // Indices are local to their chunk, so the limit is the chunk's own vertex count.
        for (std::uint32_t i : c.indices) ASSERT_LT(i, c.vertices.size());
    }
    EXPECT_EQ(indices, whole.indices.size());
}

TEST(WindowOptionsTest, ParsesWindowSizes) {
    struct Case {
        const char* text;
        std::optional<WindowSize> expected;
    } cases[] = {
        {"1280x720", WindowSize{1280, 720}}, {"800X600", WindowSize{800, 600}}, {"1x1", WindowSize{1, 1}},
        {"0x720", std::nullopt},             {"1280x", std::nullopt},           {"x720", std::nullopt},
        {"1280*720", std::nullopt},          {"-5x10", std::nullopt},           {"99999x10", std::nullopt},
        {"12a0x720", std::nullopt},          {"", std::nullopt},                {"1280x720x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseWindowSize(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace frontend
