// The sun's shadows and the surface pictures, seen in rendered frames.
#include "FrontendTestSupport.h"
#include "frontend/FrameRenderer.h"
#include "frontend/SurfaceTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/image/Image.h"
#include "engine/render/Surface.h"

namespace frontend {
namespace {

using testing::regionStats;

constexpr int kWidth = 640, kHeight = 360;
const Rgb kGrass{0.24f, 0.45f, 0.18f};

// The tiles are 24 m wide (480 m over 20) and 0.02 m thick around y = -0.01, so their top faces
// lie at y = 0. That is why the tests can name ground points with a y of 0.
std::shared_ptr<const StaticGeometry> ground(engine::Surface surface) {
    engine::Mesh mesh = testing::flatGroundMesh(240, {1, 1, 1, 1});
    // The surface has to be set before the append below, which reads the mesh as it stands at that
    // moment.
    engine::setSurface(mesh, 0, surface);
    auto g = std::make_shared<StaticGeometry>();
    appendEngineMesh(g->mesh, mesh, {}, kGrass);
    return g;
}

// Gives nullptr when the file cannot be loaded, so a caller has to check the result before drawing
// with it.
std::shared_ptr<const engine::Image> committedPicture(engine::Surface s) {
    const auto file = std::filesystem::path(FORGEON_SOURCE_DIR) / "assets" / (std::string(engine::surfacePictureName(s)) + ".png");
    auto image = engine::Image::loadFile(file);
    return image ? std::make_shared<const engine::Image>(std::move(*image)) : nullptr;
}

class LightAndSurfaceTest : public ::testing::Test {
protected:
    // A machine without EGL skips the test, while a renderer that fails to start on a working
    // context fails it. offscreenContext() also makes the context current, so it has to run before
    // the FrameRenderer is built.
    void SetUp() override {
        if (!testing::offscreenContext()) GTEST_SKIP() << "no surfaceless EGL on this machine";
        renderer_ = std::make_unique<FrameRenderer>();
        ASSERT_TRUE(renderer_->valid());
        scene_.showsWorld = true;
        scene_.staticGeometry = ground(engine::Surface::Plain);
        scene_.skyMaterial = "MEP_Sky_01";
        scene_.ambient = {0.4f, 0.4f, 0.4f};
        scene_.lightDirection = normalize(V3{1, -1, 0});
        scene_.camera.position = {0, 25, 12};
        // The direction is the camera's position negated, so the view centres on the world origin
        // and the sampled points near it land well inside the frame.
        scene_.camera.forward = normalize(V3{0, -25, -12});
    }
    Pixels draw() { return renderer_->renderToPixels(scene_, ui_, kWidth, kHeight); }
    // The mean colour of a 16-pixel square round where a ground point shows.
    testing::RegionStats around(const Pixels& p, V3 world) const {
        // Built for the same camera and picture size as draw(), so a world point maps to the pixel
        // where the frame shows it.
        const Mat4 vp = projectionMatrixFor(scene_.camera, kWidth, kHeight) * viewMatrixFor(scene_.camera);
        const V3 ndc = vp.transformPoint(world);
        // Maps -1..1 to pixels and flips y, because row 0 is the top of the picture. A point at
        // the view's centre gives (320, 180), and the square then covers columns 312 to 327 and
        // rows 172 to 187.
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), y = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
        // regionStats does not clip, so the point must show at least 8 pixels inside the frame's
        // edges.
        return regionStats(p, x - 8, y - 8, x + 8, y + 8);
    }

    std::unique_ptr<FrameRenderer> renderer_;
    SceneFrame scene_;
    UiFrame ui_;
};

TEST_F(LightAndSurfaceTest, ACastersShadowDarkensTheGroundUnderItAndNotBesideIt) {
    // A box floating 3 m up; the sun travels along +x and down at 45 degrees, so its shadow falls
    // 3 m along +x from the point below it.
    scene_.meshes.push_back({MeshShape::Box, Mat4::translation({0, 3, 0}) * Mat4::scale({1.5f, 1.5f, 1.5f}), {0.8f, 0.2f, 0.2f}});
    // The box reaches 0.75 m each way from its centre, so its shadow covers x from 1.5 to 4.5 and
    // z from -0.75 to 0.75. The first point is the middle of that patch. The second is its mirror
    // image across the camera's plane, and the third is well clear of it in z.
    const V3 shadowed{3, 0, 0}, beside{-3, 0, 0}, farBeside{3, 0, 4};
    Pixels lit = draw();
    ASSERT_TRUE(renderer_->scene().lastDrewShadows());
    EXPECT_GT(renderer_->scene().lastShadowDrawCalls(), 0) << "the ground and the box go into the map";
    const auto under = around(lit, shadowed), open = around(lit, beside), side = around(lit, farBeside);
    EXPECT_LT(under.g, 0.7 * open.g) << "the ground in the box's shadow is darker";
    EXPECT_NEAR(side.g, open.g, 0.05 * open.g) << "ground beside the shadow stays sunlit";

    // Only this flag changes between the two frames. The check below uses the sunlit value from
    // the first frame, so switching shadows off must also leave open ground as bright as it was.
    scene_.sunShadows = false;
    Pixels unshadowed = draw();
    EXPECT_FALSE(renderer_->scene().lastDrewShadows());
    EXPECT_NEAR(around(unshadowed, shadowed).g, open.g, 0.05 * open.g) << "without shadows the same ground is sunlit";
}

TEST_F(LightAndSurfaceTest, ShadowsReachOnlyAsFarAsTheMapAroundTheCamera) {
    // A caster far behind the camera's square casts nothing where the camera looks, and nothing breaks.
    scene_.meshes.push_back({MeshShape::Box, Mat4::translation({0, 3, 400}) * Mat4::scale({50, 1, 50}), {1, 1, 1}});
    const Pixels p = draw();
    // The two points mirror each other about the camera, so a stray shadow on either one would
    // upset the balance.
    EXPECT_NEAR(around(p, {3, 0, 0}).g, around(p, {-3, 0, 0}).g, 0.05 * around(p, {-3, 0, 0}).g);
}

TEST_F(LightAndSurfaceTest, ASurfacePictureGivesTheGroundAPatternAndKeepsItsColour) {
    auto pictures = std::make_shared<SurfacePictures>();
    pictures->pictures[static_cast<std::size_t>(engine::Surface::Grass)] = committedPicture(engine::Surface::Grass);
    ASSERT_TRUE(pictures->pictures[static_cast<std::size_t>(engine::Surface::Grass)]) << "the committed grass picture";
    // Set before the first draw, so the two frames differ only in the surface the ground is marked
    // with.
    scene_.surfaces = pictures;
    scene_.camera.position = {0, 2, 6};
    scene_.camera.forward = normalize(V3{0, -2, -6});
    const Pixels plain = draw();
    scene_.staticGeometry = ground(engine::Surface::Grass);
    const Pixels textured = draw();
    // The near ground: a band across the picture's lower part.
    const auto flat = regionStats(plain, 0, 280, kWidth, 360), patterned = regionStats(textured, 0, 280, kWidth, 360);
    EXPECT_LT(flat.distinctColours, 40) << "plain ground is evenly lit";
    EXPECT_GT(patterned.distinctColours, 4 * flat.distinctColours) << "the picture's pattern shows";
    // The allowance is 12 percent plus 2 levels: a plain mean of 100 accepts 86 to 114. The
    // average can hold because each layer averages mid grey, which the SurfaceLayer test checks.
    for (auto [a, b] : {std::pair{flat.r, patterned.r}, std::pair{flat.g, patterned.g}, std::pair{flat.b, patterned.b}})
        EXPECT_NEAR(b, a, 0.12 * a + 2) << "the ground keeps its colour on average";
}

TEST(SurfaceLayer, EveryLayerAveragesMidGreyAndKeepsItsPicturesPattern) {
    engine::Image stripes(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            stripes.setPixel32(x, y, x < 4 ? engine::Color32{200, 100, 40, 255} : engine::Color32{100, 50, 20, 255});
    // The channel means of the stripes are 150, 75 and 30. The left half is 4/3 of the mean and
    // the right half 2/3 in every channel, so only brightness differs between the halves, not hue.
    const auto layer = surfaceLayer(&stripes);
    constexpr int n = SurfaceTextures::kLayerSize;
    ASSERT_EQ(layer.size(), static_cast<std::size_t>(n * n * 4));
    double sum[3] = {0, 0, 0};
    for (std::size_t i = 0; i < layer.size(); i += 4)
        for (int k = 0; k < 3; ++k) sum[k] += layer[i + k];
    for (double s : sum) EXPECT_NEAR(s / (n * n), 128, 2);
    // Both texels are in row 10, the third from the left edge and the third from the right. The
    // stripes vary only along x, so the choice of row does not matter.
    const std::uint8_t* left = &layer[(10 * n + 2) * 4];
    const std::uint8_t* right = &layer[(10 * n + n - 3) * 4];
    EXPECT_GT(left[0], right[0] + 60) << "bright and dark halves stay apart";
    EXPECT_NEAR(left[0], left[1], 3) << "the hue is divided out: each channel alike";

    const auto grey = surfaceLayer(nullptr);
    for (std::size_t i = 0; i < grey.size(); i += 4)
        ASSERT_TRUE(grey[i] == 128 && grey[i + 1] == 128 && grey[i + 2] == 128) << "no picture: plain grey, at " << i;
}

}  // namespace
}  // namespace frontend
