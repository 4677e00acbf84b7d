/*
 * Draws small scenes offscreen and judges the renderer by the pixels it gives back and by its
 * count of draw calls. The tests change a shared scene and interface frame, call draw() and
 * compare average colours in chosen regions, or whole pictures before and after a change. Regions
 * are given as left, top, right, bottom in pixels, with row 0 at the top. Many checks ask for a
 * difference of exactly 0, so they rely on the same input giving the same picture each time. The
 * last test needs no renderer and checks the visibility test for boxes on its own.
 */
#include "FrontendTestSupport.h"
#include "frontend/FrameRenderer.h"
#include "frontend/SkyLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace frontend {
namespace {

using testing::meanDifference;
using testing::regionStats;

// A flat square of ground in one colour, as a scene's static geometry.
std::shared_ptr<const StaticGeometry> flatGround(Rgb colour) {
    // The mesh is built white, so `colour` alone decides how the ground looks. A new object is
    // made on each call, so swapping grounds also swaps the pointer the scene holds.
    auto g = std::make_shared<StaticGeometry>();
    appendEngineMesh(g->mesh, testing::flatGroundMesh(240, {1, 1, 1, 1}), {}, colour);
    return g;
}

// Holds one renderer with the scene and interface it draws: a green ground under a day sky, seen
// from 3 up and 25 back, looking along -Z and about 3 degrees down. Tests edit scene_ and ui_ in
// place, and the edits stay until the test undoes them.
class FrameRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context has to exist before the renderer is made. A skip or a failed ASSERT in SetUp
        // keeps the test body from running, so no test reaches a null renderer_.
        if (!testing::offscreenContext()) GTEST_SKIP() << "no surfaceless EGL on this machine";
        renderer_ = std::make_unique<FrameRenderer>();
        ASSERT_TRUE(renderer_->valid());
        scene_.showsWorld = true;
        scene_.staticGeometry = flatGround({0.24f, 0.45f, 0.18f});
        scene_.skyMaterial = "MEP_Sky_01";
        scene_.camera.position = {0, 3, 25};
        scene_.camera.forward = normalize(V3{0, -0.05f, -1});
    }
    Pixels draw() { return renderer_->renderToPixels(scene_, ui_, 1280, 720); }

    std::unique_ptr<FrameRenderer> renderer_;
    SceneFrame scene_;
    UiFrame ui_;
};

TEST_F(FrameRendererTest, CaptureIsAFullSizedPictureWithContent) {
    Pixels p = draw();
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    // Sky above, ground below: the picture is anything but one colour.
    EXPECT_GT(regionStats(p, 0, 0, 1280, 720).distinctColours, 200);
    auto sky = regionStats(p, 0, 0, 1280, 60);
    auto ground = regionStats(p, 0, 660, 1280, 720);
    EXPECT_GT(sky.b, sky.r) << "the day sky is blue";
    EXPECT_GT(ground.g, ground.b) << "the forest floor is green";
}

TEST_F(FrameRendererTest, FogChangesTheNextPicture) {
    Pixels clear = draw();
    scene_.fog = true;
    scene_.fogColour = {0.8f, 0.8f, 0.8f};
    scene_.fogDensity = 0.03f;
    Pixels foggy = draw();
    EXPECT_GT(meanDifference(clear, foggy), 5.0);
    // Far ground near the horizon turns to the fog's grey.
    auto far = regionStats(foggy, 0, 330, 1280, 345);
    EXPECT_NEAR(far.r, far.g, 25);
    EXPECT_NEAR(far.g, far.b, 25);
    scene_.fog = false;
    // Exactly 0 also shows that the fog colour and density still set in the scene have no effect
    // once the flag is off.
    EXPECT_EQ(meanDifference(clear, draw()), 0.0) << "turning fog off restores the picture";
}

TEST_F(FrameRendererTest, EverySkyMaterialLooksDifferent) {
    std::vector<Pixels> pictures;
    for (std::string_view name : kSkyMaterialNames) {
        scene_.skyMaterial = std::string(name);
        pictures.push_back(draw());
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(meanDifference(pictures[i], pictures[j]), 2.0)
                << kSkyMaterialNames[i] << " vs " << kSkyMaterialNames[j];
    scene_.skyMaterial = "MEP_MoonShine";
    auto night = regionStats(draw(), 0, 0, 1280, 100);
    // The sum runs over three channels, so 150 means an average level below 50 out of 255.
    EXPECT_LT(night.r + night.g + night.b, 150) << "the moonlit sky is dark";
}

// Just above the horizon every sky is smooth from side to side: no pale upright streaks where
// the clouds' projection flattens out.
TEST_F(FrameRendererTest, NoSkyShowsUprightStreaksOnTheHorizon) {
    // Without ground nothing but the sky is left in the band measured below.
    scene_.staticGeometry = nullptr;
    scene_.camera.forward = {0, 0, -1};  // level: the horizon crosses the picture's middle
    for (std::string_view name : kSkyMaterialNames) {
        scene_.skyMaterial = std::string(name);
        const Pixels p = draw();
        // Each column's brightness over a band a little above the horizon (about 0.02 to 0.08 of
        // a radian up), against its neighbours' within 24 pixels: a streak stands out of them, a
        // sunset's broad glow does not.
        std::vector<double> column(static_cast<std::size_t>(p.width), 0);
        for (int x = 0; x < p.width; ++x)
            for (int y = 312; y < 348; ++y) {
                const std::uint8_t* c = p.at(x, y);
                // Dividing by 3 channels and by the 36 rows from 312 to 347 makes each entry a
                // mean level from 0 to 255.
                column[static_cast<std::size_t>(x)] += (c[0] + c[1] + c[2]) / 3.0 / 36.0;
            }
        double spread = 0;
        // The margin of 24 keeps the window of 49 columns inside the picture. A single column 10
        // levels brighter than its neighbours raises their average by only 10/49, about 0.2, so it
        // stands out by about 9.8 and fails the limit of 4.
        for (int x = 24; x + 24 < p.width; ++x) {
            double around = 0;
            for (int dx = -24; dx <= 24; ++dx) around += column[static_cast<std::size_t>(x + dx)] / 49.0;
            spread = std::max(spread, std::fabs(column[static_cast<std::size_t>(x)] - around));
        }
        EXPECT_LT(spread, 4.0) << name << ": columns differ by up to " << spread << " levels";
    }
}

TEST_F(FrameRendererTest, LightAndAmbientColoursTintTheGround) {
    // Red minus green measures the tint and not the brightness: a light that merely got stronger
    // or weaker on all channels would say little about its colour. Each call draws the scene as it
    // stands at that moment.
    auto groundRed = [&] {
        auto s = regionStats(draw(), 200, 600, 1080, 720);
        return s.r - s.g;
    };
    double neutral = groundRed();
    scene_.lightColour = {1.0f, 0.1f, 0.1f};
    double redLight = groundRed();
    EXPECT_GT(redLight, neutral + 20);
    // Both have to be zero, since ambient light alone would still show the ground.
    scene_.lightColour = {0.0f, 0.0f, 0.0f};
    scene_.ambient = {0.0f, 0.0f, 0.0f};
    auto dark = regionStats(draw(), 200, 600, 1080, 720);
    EXPECT_LT(dark.r + dark.g + dark.b, 10) << "no light at all leaves the ground black";
}

TEST_F(FrameRendererTest, NewStaticGeometryReplacesTheOld) {
    Pixels green = draw();
    scene_.staticGeometry = flatGround({0.8f, 0.2f, 0.1f});
    auto ground = regionStats(draw(), 0, 660, 1280, 720);
    EXPECT_GT(ground.r, ground.g + 40) << "the red ground is drawn, not the green one kept from before";
    // A null pointer must drop the kept ground as well, not just leave the last one in place.
    scene_.staticGeometry = nullptr;
    auto bare = regionStats(draw(), 0, 660, 1280, 720);
    EXPECT_LT(bare.r, ground.r - 40) << "without ground, the red one is gone too";
    EXPECT_GT(meanDifference(green, draw()), 5.0);
}

TEST_F(FrameRendererTest, AuthoredMeshesDrawAtTheirPlaceInTheirOwnColours) {
    // A red cube straight ahead and a blue one to the right: one shared mesh, tinted per instance.
    auto cube = std::make_shared<const engine::Mesh>(engine::meshshapes::box());
    // With the lamp off and ambient at full, the faces take their plain tint without shading,
    // which is what lets the check below ask for a single colour.
    scene_.lightColour = {0, 0, 0};
    scene_.ambient = {1, 1, 1};
    // The cube's centre is 10 in front of the eye and at its height, so it covers the middle of
    // the picture.
    scene_.customMeshes.push_back({cube, Mat4::translation({0, 3, 15}) * Mat4::scale({3, 3, 3}), {1, 0, 0}});
    // Drawn with one cube first, to have a number of calls to hold the second cube against.
    draw();
    const int callsForOne = renderer_->lastDrawCalls();
    scene_.customMeshes.push_back({cube, Mat4::translation({6, 3, 15}) * Mat4::scale({3, 3, 3}), {0, 0, 1}});
    Pixels p = draw();
    EXPECT_EQ(renderer_->lastDrawCalls(), callsForOne) << "instances of one mesh share one draw";
    auto centre = regionStats(p, 630, 350, 650, 370);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.b, 30);
    EXPECT_EQ(centre.distinctColours, 1) << "one flat face fills the middle";
    auto right = regionStats(p, 1000, 350, 1020, 370);
    EXPECT_GT(right.b, 120);
    EXPECT_LT(right.r, 30);
}

TEST_F(FrameRendererTest, ScenesWithoutAWorldShowTheirBackground) {
    scene_.showsWorld = false;
    scene_.staticGeometry = nullptr;
    scene_.background = {0.2f, 0.4f, 0.6f};
    auto whole = regionStats(draw(), 0, 0, 1280, 720);
    EXPECT_EQ(whole.distinctColours, 1);
    // 0.6 * 255 is 153; the 2 levels of slack allow for rounding.
    EXPECT_NEAR(whole.b, 0.6 * 255, 2);
    scene_.meshes.push_back({MeshShape::Box, Mat4::translation({0, 2, 15}), {1, 0, 0}, 0});
    EXPECT_GT(regionStats(draw(), 0, 0, 1280, 720).distinctColours, 1) << "objects still show";
}

TEST_F(FrameRendererTest, InterfaceRectangleLandsAtItsScaledPlace) {
    ui_.fill({100, 200, 300, 260}, {1, 0, 0, 1});
    Pixels p = draw();
    // The region is drawn in by 2 pixels on each side, so a softened edge cannot add a second
    // colour.
    auto inside = regionStats(p, 102, 202, 298, 258);
    EXPECT_GT(inside.r, 250);
    EXPECT_LT(inside.g, 5);
    EXPECT_EQ(inside.distinctColours, 1);
    // Just outside the rectangle the scene shows through.
    EXPECT_LT(regionStats(p, 100, 262, 300, 266).r, 240);
    EXPECT_LT(regionStats(p, 302, 200, 306, 260).r, 240);

    // At twice the size everything scales with it.
    Pixels big = renderer_->renderToPixels(scene_, ui_, 2560, 1440);
    ASSERT_EQ(big.width, 2560);
    // The same rectangle now spans 200 to 600 across and 400 to 520 down, sampled 4 pixels in from
    // its edges.
    auto bigInside = regionStats(big, 204, 404, 596, 516);
    EXPECT_GT(bigInside.r, 250);
    EXPECT_LT(bigInside.g, 5);
}

TEST_F(FrameRendererTest, TextRendersInEveryScript) {
    // Latin, Cyrillic, Chinese and Japanese glyphs each put ink inside their box.
    const char* texts[] = {"Ciao àèéìòù", "Привет мир", "你好世界", "こんにちは"};
    for (const char* t : texts) {
        // The list is emptied so the previous script's glyphs cannot count for this one, and the
        // black fill goes in ahead of the text so it lies beneath it.
        ui_.primitives.clear();
        ui_.fill({0, 0, 400, 80}, {0, 0, 0, 1});
        ui_.text({0, 0, 400, 80}, t, {1, 1, 1, 1}, 40, HAlign::Left, VAlign::Top);
        auto box = regionStats(draw(), 0, 0, 400, 80);
        // On a black box the mean red comes from the glyphs alone. Asking for more than three
        // colours as well rules out a box that is merely filled.
        EXPECT_GT(box.r, 4) << t;
        EXPECT_GT(box.distinctColours, 3) << t;
    }
    EXPECT_TRUE(renderer_->ui().fonts().hasLatinFont());
    EXPECT_TRUE(renderer_->ui().fonts().hasCjkFont());
}

TEST_F(FrameRendererTest, BoldTextCarriesMoreInk) {
    auto ink = [&](bool bold) {
        ui_.primitives.clear();
        ui_.fill({0, 0, 600, 80}, {0, 0, 0, 1});
        ui_.text({0, 0, 600, 80}, "Deleting Settings", {1, 1, 1, 1}, 36, HAlign::Left, VAlign::Top);
        // The text was added last, so back() is the label and not the black fill behind it.
        ui_.primitives.back().bold = bold;
        return regionStats(draw(), 0, 0, 600, 80).r;
    };
    EXPECT_GT(ink(true), ink(false) * 1.15);
}

TEST_F(FrameRendererTest, PictureShowsItsPixelsTheRightWayUp) {
    // Top half red, bottom half blue.
    auto owner = std::make_shared<std::vector<std::uint8_t>>(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* c = owner->data() + (y * 4 + x) * 4;
            c[0] = y < 2 ? 255 : 0;
            c[1] = 0;
            c[2] = y < 2 ? 0 : 255;
            c[3] = 255;
        }
    PictureSource src;
    // The picture source points at the owner's bytes, so the owner has to stay alive until the
    // draw is done.
    src.key = owner.get();
    src.life = owner;
    src.width = src.height = 4;
    src.rgba = owner->data();
    ui_.picture({600, 300, 700, 400}, src, {1, 1, 1, 1});
    Pixels p = draw();
    // The picture is stretched from 4 to 100 pixels and its colours meet at row 350. Both regions
    // stay 10 rows clear of that, where scaling may blend red and blue.
    auto top = regionStats(p, 610, 305, 690, 340);
    auto bottom = regionStats(p, 610, 360, 690, 395);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 50);
    EXPECT_EQ(renderer_->ui().textures().size(), 1u);
    // Both the pixels and the primitive that shows them are let go, and then a frame is drawn
    // before the count is read again.
    owner.reset();
    ui_.primitives.clear();
    draw();
    EXPECT_EQ(renderer_->ui().textures().size(), 0u) << "a texture goes with its picture";
}

TEST_F(FrameRendererTest, SpawnMarkersAreDrawnAndDimmedWhenUnused) {
    Pixels none = draw();
    scene_.markers.push_back({{0, 0, 10}, 3, 0, "3", true});
    Pixels used = draw();
    EXPECT_GT(meanDifference(none, used), 0.05);
    scene_.markers.back().used = false;
    Pixels unused = draw();
    // The used marker glows green; the unused one is grey.
    auto at = [](const Pixels& p) { return regionStats(p, 630, 300, 650, 420); };
    // Green minus red is near zero for grey whatever its brightness, so the check asks for a
    // greener marker and not just a brighter one.
    EXPECT_GT(at(used).g - at(used).r, at(unused).g - at(unused).r + 20);
}

// A screen that stands still is copied from the kept picture: the copies are the picture itself,
// and the first change after them shows at once.
TEST_F(FrameRendererTest, AStillScreenIsKeptAndAChangeShowsAtOnce) {
    ui_.fill({100, 100, 400, 300}, {0.9f, 0.1f, 0.1f, 1});
    const Pixels first = draw();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(meanDifference(first, draw()), 0.0) << "repeat " << i;
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes add up, since none is undone: the label's case still has the turned camera and
    // the new box.
    const Change changes[] = {
        {"the camera turns", [&] { scene_.camera.forward = normalize(V3{0.2f, -0.05f, -1}); }},
        {"an object appears", [&] { scene_.meshes.push_back({MeshShape::Box, Mat4::translation({0, 1, 15}), {0, 0, 1}, 0}); }},
        {"a label's text", [&] { ui_.text({500, 500, 700, 540}, "moved", {1, 1, 1, 1}, 20, HAlign::Left, VAlign::Top); }},
        {"a panel's colour", [&] { ui_.primitives.front().colour = {0.1f, 0.1f, 0.9f, 1}; }},
    };
    for (const Change& c : changes) {
        // Taken anew each round, because the picture already carries the earlier changes.
        const Pixels before = draw();
        draw();
        draw();  // kept by now
        c.make();
        const Pixels after = draw();
        // The limit is low because a change may touch little of the picture: the label's box is
        // 200 by 40, under 1% of the 1280 by 720 pixels.
        EXPECT_GT(meanDifference(before, after), 0.005) << c.what;
        // And it is the picture a fresh renderer draws.
        FrameRenderer fresh;
        // A new renderer has no kept picture, so any stale part left in `after` would show as a
        // difference.
        EXPECT_EQ(meanDifference(after, fresh.renderToPixels(scene_, ui_, 1280, 720)), 0.0) << c.what;
    }
}

// The world under an opaque panel is left undrawn, and the picture is the same as if it had been.
TEST_F(FrameRendererTest, TheWorldUnderAnOpaquePanelIsSkippedUnseen) {
    ui_.fill({0, 0, 1280, 720}, {0.2f, 0.3f, 0.4f, 1});
    const Pixels covered = draw();
    const auto whole = regionStats(covered, 0, 0, 1280, 720);
    EXPECT_EQ(whole.distinctColours, 1) << "only the panel shows";
    // Under a panel with a hole, the hole shows the world as without any panel.
    ui_.primitives.clear();
    const Pixels open = draw();
    // This panel covers rows 0 to 299, so the crops compare rows 300 to 719, where the world has
    // to be drawn as before.
    ui_.fill({0, 0, 1280, 300}, {0.2f, 0.3f, 0.4f, 1});
    const Pixels holed = draw();
    EXPECT_LT(meanDifference(testing::crop(open, 0, 300, 1280, 720), testing::crop(holed, 0, 300, 1280, 720)), 0.01);
}

TEST_F(FrameRendererTest, ObjectShapesAreDrawnWithTheirColourInOneBatchPerShape) {
    // The first draw gives the number of calls for the scene without objects.
    draw();
    int without = renderer_->lastDrawCalls();
    scene_.meshes.push_back({MeshShape::Capsule, Mat4::translation({0, 1, 15}), {0.1f, 0.2f, 1.0f}, 0});
    // These 20 stand at z = -10, well behind the blue one at z = 15, so they leave the middle
    // region to it. All 21 together may add one call.
    for (int i = 0; i < 20; ++i)
        scene_.meshes.push_back({MeshShape::Capsule, Mat4::translation({-20.0f + i * 2, 1, -10}), {1, 1, 1}, 0});
    auto centre = regionStats(draw(), 630, 400, 650, 480);
    EXPECT_GT(centre.b, centre.g + 40);
    EXPECT_EQ(renderer_->lastDrawCalls(), without + 1) << "all capsules go in one instanced draw";
}

TEST_F(FrameRendererTest, EnvironmentPiecesOutOfViewAreSkipped) {
    draw();
    int ahead = renderer_->lastDrawCalls();
    // The tiny z keeps the direction from being exactly vertical, where a cross product with a
    // vertical up vector would give no sideways axis. The scene itself is unchanged, so the drop
    // in calls comes from the new view.
    scene_.camera.forward = {0, -1, 0.0001f};  // straight down at the play area
    scene_.camera.position = {0, 20, 0};
    draw();
    EXPECT_LT(renderer_->lastDrawCalls(), ahead);
    EXPECT_GE(renderer_->lastDrawCalls(), 2) << "the sky and the ground below";
}

TEST(BoxInViewTest, KeepsWhatTheCameraCanSee) {
    CameraView cam;
    cam.position = {0, 0, 0};
    cam.forward = {0, 0, -1};
    cam.farClip = 100;
    // The view matrix stands on the right, so it is applied first: world to eye, then eye to clip
    // space.
    Mat4 vp = projectionMatrixFor(cam, 1280, 720) * viewMatrixFor(cam);
    EXPECT_TRUE(boxInView(vp, {-1, -1, -11}, {1, 1, -9}));
    // Both ends lie outside the view on opposite sides, so a test that merely looked for a corner
    // inside would wrongly drop this box.
    EXPECT_TRUE(boxInView(vp, {-500, -1, -50}, {500, 1, -40})) << "wider than the view but crossing it";
    EXPECT_FALSE(boxInView(vp, {-1, -1, 9}, {1, 1, 11})) << "behind";
    EXPECT_FALSE(boxInView(vp, {-1, -1, -300}, {1, 1, -200})) << "beyond the far plane";
    // Even its nearest corner is 50 to the side at a depth of 11, about 78 degrees off the view's
    // axis.
    EXPECT_FALSE(boxInView(vp, {50, -1, -11}, {60, 1, -9})) << "off to the right";
}

}  // namespace
}  // namespace frontend
