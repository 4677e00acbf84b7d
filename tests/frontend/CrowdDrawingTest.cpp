// A crowd as the window draws it: instances out of view or lost in fog are left out, far ones are
// drawn coarser, and point lights are worked out only where they reach, all without changing
// the picture.
#include "FrontendTestSupport.h"
#include "frontend/Framebuffer.h"
#include "frontend/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace frontend {
namespace {

using testing::meanDifference;
using testing::regionStats;

// A figure as the builders make one: parts of their own (a round head with a brim, a torso of
// boxes, arms and legs), each its own mesh placed by its own matrix.
struct FigureParts {
    engine::SharedMesh head, torso, arm, leg;
};

FigureParts figureParts() {
    auto share = [](engine::Mesh m) { return std::make_shared<const engine::Mesh>(std::move(m)); };
    using engine::meshshapes::box;
    engine::Mesh head, torso, arm, leg;
    engine::appendMesh(head, engine::meshshapes::sphere(5, 10), {{0, 0, 0}, {}, {0.3f, 0.3f, 0.3f}}, {0.85f, 0.65f, 0.5f, 1});
    engine::appendMesh(head, engine::meshshapes::cylinder(10), {{0, 0.1f, 0}, {}, {0.4f, 0.04f, 0.4f}}, {0.2f, 0.2f, 0.15f, 1});
    engine::appendMesh(torso, box(), {{0, 0, 0}, {}, {0.45f, 0.6f, 0.25f}}, {0.3f, 0.45f, 0.2f, 1});
    for (float x : {-0.1f, 0.0f, 0.1f})
        engine::appendMesh(torso, box(), {{x, -0.1f, 0.14f}, {}, {0.07f, 0.08f, 0.05f}}, {0.2f, 0.2f, 0.1f, 1});
    engine::appendMesh(arm, box(), {{0, -0.15f, 0}, {}, {0.12f, 0.3f, 0.12f}}, {0.3f, 0.45f, 0.2f, 1});
    engine::appendMesh(arm, box(), {{0, -0.4f, 0}, {}, {0.1f, 0.22f, 0.1f}}, {0.3f, 0.45f, 0.2f, 1});
    engine::appendMesh(arm, box(), {{0, -0.55f, 0}, {}, {0.09f, 0.09f, 0.07f}}, {0.85f, 0.65f, 0.5f, 1});
    engine::appendMesh(leg, box(), {{0, -0.2f, 0}, {}, {0.16f, 0.4f, 0.16f}}, {0.15f, 0.15f, 0.3f, 1});
    engine::appendMesh(leg, box(), {{0, -0.6f, 0}, {}, {0.14f, 0.4f, 0.14f}}, {0.15f, 0.15f, 0.3f, 1});
    engine::appendMesh(leg, box(), {{0, -0.82f, 0.04f}, {}, {0.15f, 0.06f, 0.24f}}, {0.1f, 0.08f, 0.05f, 1});
    return {share(head), share(torso), share(arm), share(leg)};
}

// Adds a figure standing at `at` (its feet) to the frame.
void addFigure(SceneFrame& frame, const FigureParts& parts, const Mat4& at) {
    frame.customMeshes.push_back({parts.head, at * Mat4::translation({0, 1.68f, 0}), {1, 1, 1}});
    frame.customMeshes.push_back({parts.torso, at * Mat4::translation({0, 1.2f, 0}), {1, 1, 1}});
    for (float side : {-1.0f, 1.0f}) {
        frame.customMeshes.push_back({parts.arm, at * Mat4::translation({side * 0.3f, 1.45f, 0}) * Mat4::rotationX(0.3f * side), {1, 1, 1}});
        frame.customMeshes.push_back({parts.leg, at * Mat4::translation({side * 0.12f, 0.9f, 0}) * Mat4::rotationX(-0.25f * side), {1, 1, 1}});
    }
}

// The number of pixels whose colour differs by more than `by` in some channel.
int pixelsDiffering(const Pixels& a, const Pixels& b, int by) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c]) - int(q[c])) > by) {
                    ++n;
                    break;
                }
        }
    return n;
}

class CrowdDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::offscreenContext()) GTEST_SKIP() << "no surfaceless EGL on this machine";
        renderer_ = std::make_unique<SceneRenderer>();
        ASSERT_TRUE(renderer_->valid());
        ASSERT_TRUE(target_.ensureSize(kWidth, kHeight));
        auto ground = std::make_shared<StaticGeometry>();
        appendEngineMesh(ground->mesh, testing::flatGroundMesh(240, {1, 1, 1, 1}), {}, {0.35f, 0.3f, 0.25f});
        scene_.showsWorld = true;
        scene_.staticGeometry = ground;
        scene_.skyMaterial = "MEP_Sky_01";
        scene_.camera.position = {0, 1.7f, 0};
        scene_.camera.forward = normalize(V3{0, -0.05f, -1});
    }
    Pixels draw() {
        target_.bind();
        renderer_->render(scene_, kWidth, kHeight);
        return readFramebuffer(kWidth, kHeight);
    }
    // Rows of figures from `nearest` to `farthest` metres ahead, each turned its own way.
    void addCrowd(float nearest, float farthest, int rows, int perRow) {
        const FigureParts parts = figureParts();
        for (int r = 0; r < rows; ++r) {
            const float z = -(nearest + (farthest - nearest) * static_cast<float>(r) / static_cast<float>(rows - 1));
            for (int i = 0; i < perRow; ++i) {
                const float x = (static_cast<float>(i) - static_cast<float>(perRow - 1) / 2) * 2.2f + (r % 2 ? 1.1f : 0);
                const Mat4 model = Mat4::translation({x, 0, z}) * Mat4::rotationY(0.7f * static_cast<float>(i + r));
                addFigure(scene_, parts, model);
            }
        }
    }

    static constexpr int kWidth = 1280, kHeight = 720;
    std::unique_ptr<SceneRenderer> renderer_;
    Framebuffer target_;
    SceneFrame scene_;
};

TEST_F(CrowdDrawingTest, AFarCrowdDrawnCoarserLooksTheSameForFewerVertices) {
    addCrowd(12, 90, 12, 14);
    renderer_->setCoarseLevels(false);
    const Pixels authored = draw();
    const std::size_t authoredVertices = renderer_->lastVerticesDrawn();
    renderer_->setCoarseLevels(true);
    const Pixels coarse = draw();
    const std::size_t coarseVertices = renderer_->lastVerticesDrawn();
    EXPECT_LT(coarseVertices * 10, authoredVertices * 7) << authoredVertices << " -> " << coarseVertices;
    EXPECT_LT(meanDifference(authored, coarse), 0.3);
    // Only the odd pixel along an outline, where a far head is drawn a little rounder or flatter.
    EXPECT_LT(pixelsDiffering(authored, coarse, 40), kWidth * kHeight / 1000);
    EXPECT_GT(meanDifference(authored, [&] {
                  scene_.customMeshes.clear();
                  return draw();
              }()),
              1.0)
        << "the crowd is in the picture";
}

TEST_F(CrowdDrawingTest, AFigureComingCloseIsDrawnAsAuthoredAndFollowsItsPlace) {
    const Pixels empty = draw();
    // Near, a coarse level would show: the same picture as with them off.
    const FigureParts parts = figureParts();
    addFigure(scene_, parts, Mat4::translation({0.8f, 0, -4}) * Mat4::rotationY(0.4f));
    const Pixels right = draw();
    renderer_->setCoarseLevels(false);
    EXPECT_EQ(meanDifference(right, draw()), 0.0);
    renderer_->setCoarseLevels(true);
    // Moved to the left: the figure is there, and gone from where it stood.
    scene_.customMeshes.clear();
    addFigure(scene_, parts, Mat4::translation({-0.8f, 0, -4}));
    const Pixels left = draw();
    auto at = [](const Pixels& p, int x0, int x1) { return testing::crop(p, x0, 200, x1, 720); };
    EXPECT_GT(meanDifference(at(left, 420, 560), at(empty, 420, 560)), 10.0);
    EXPECT_EQ(meanDifference(at(left, 720, 860), at(empty, 720, 860)), 0.0);
    EXPECT_GT(meanDifference(at(right, 720, 860), at(empty, 720, 860)), 10.0);
}

TEST_F(CrowdDrawingTest, WhatCannotShowIsLeftOutAndThePictureStaysTheSame) {
    addCrowd(10, 40, 4, 6);
    scene_.fog = true;
    scene_.fogColour = {153 / 255.0f, 160 / 255.0f, 170 / 255.0f};  // whole levels, so rounding cannot tell
    scene_.fogDensity = 0.05f;  // nothing of an object's colour is left past about 50 m
    const Pixels seen = draw();
    EXPECT_EQ(renderer_->lastSkippedInstances(), 0u);
    const std::size_t before = scene_.customMeshes.size();
    // Behind the eye, and deep in the fog ahead (small ones, below the horizon: in front of the
    // sky a figure in the fog's colour and the sky's misty horizon differ a little).
    const FigureParts parts = figureParts();
    for (float z : {8.0f, 20.0f}) addFigure(scene_, parts, Mat4::translation({0, 0, z}));
    for (float z : {-80.0f, -150.0f}) addFigure(scene_, parts, Mat4::translation({1, 0, z}) * Mat4::scale({0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(meanDifference(seen, draw()), 0.0);
    EXPECT_EQ(renderer_->lastSkippedInstances(), scene_.customMeshes.size() - before);
    // Without fog the far ones show, and are drawn.
    scene_.fog = false;
    draw();
    EXPECT_EQ(renderer_->lastSkippedInstances(), 2u * 6) << "only the parts of the two behind the eye";
}

TEST_F(CrowdDrawingTest, PointLightsAreWorkedOutOnlyWhereTheyReach) {
    const engine::SharedMesh box = std::make_shared<const engine::Mesh>(engine::meshshapes::box());
    scene_.customMeshes.push_back({box, Mat4::translation({-3, 1.5f, -10}) * Mat4::scale({2, 2, 2}), {1, 1, 1}});
    scene_.customMeshes.push_back({box, Mat4::translation({3, 1.5f, -10}) * Mat4::scale({2, 2, 2}), {1, 1, 1}});
    const Pixels unlit = draw();
    const int callsUnlit = renderer_->lastDrawCalls();
    // A red lamp beside the left box only.
    scene_.pointLights.push_back({{-3, 1.5f, -7.5f}, {3, 0, 0}, 4});
    const Pixels lit = draw();
    EXPECT_EQ(renderer_->lastDrawCalls(), callsUnlit + 1) << "the box the lamp reaches is drawn apart";
    // The boxes stand about 450 and 830 pixels from the left, round row 340.
    const auto leftBefore = regionStats(unlit, 430, 330, 470, 360), leftAfter = regionStats(lit, 430, 330, 470, 360);
    EXPECT_GT(leftAfter.r, leftBefore.r + 30) << "the lamp lights the left box";
    EXPECT_EQ(meanDifference(testing::crop(unlit, 790, 300, 870, 380), testing::crop(lit, 790, 300, 870, 380)), 0.0)
        << "the right box, out of the lamp's reach, is exactly as before";
}

}  // namespace
}  // namespace frontend
