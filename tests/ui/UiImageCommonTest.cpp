/*
 * Checks picture scaling, saving and loading through UiImageCommon. The scaling tests work on
 * pictures in memory and compare pixels, while the file tests share a fixture whose TestWorld
 * supplies the data folder they write to and read from. Failure is part of the contract under
 * test: bad sizes, unreadable files and unsuitable names must come back as a false or null result.
 * The last test also makes AtomicFile fail on purpose, a process-wide setting that has to be
 * switched off again before other saves run.
 */
#include "ui/image/UiImageCommon.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ImageTestFiles.h"
#include "engine/platform/AtomicFile.h"
#include "support/TestWorld.h"

using namespace forgeon::ui;

namespace {

using engine::Color32;

// The lambda takes ints, so a channel difference such as 0 - 1 gives 1 and does not wrap as it
// would in eight bits.
bool near(Color32 a, Color32 b, int slack = 1) {
    auto d = [](int x, int y) { return std::abs(x - y); };
    return d(a.r, b.r) <= slack && d(a.g, b.g) <= slack && d(a.b, b.b) <= slack && d(a.a, b.a) <= slack;
}

TEST(UiImageCommonScaleTexture, SamplesAtTheLowerLeftCornerOfEachTargetPixel) {
    // Source columns: black then white; rows: alpha 255 then alpha 55. Stretched to 4 x 4, the
    // samples at 0, 0.25, 0.5 and 0.75 land on texel 0, texel 0, half-way, and texel 1.
    engine::Image src(2, 2);
    src.setPixel32(0, 0, {0, 0, 0, 255});
    src.setPixel32(1, 0, {255, 255, 255, 255});
    src.setPixel32(0, 1, {0, 0, 0, 55});
    src.setPixel32(1, 1, {255, 255, 255, 55});
    auto out = UiImageCommon::ScaleTexture(src, 4, 4);
    ASSERT_TRUE(out) << out.error();
    ASSERT_EQ(out->width(), 4);
    ASSERT_EQ(out->height(), 4);
    // With texel centres half a texel in, u * 2 - 0.5 gives -0.5 (clamped to 0), 0, 0.5 and 1.
    // Half-way between 0 and 255 is 127.5, so the slack of 1 accepts either rounding; for alpha it
    // is (255 + 55) / 2 = 155.
    const int grey[4] = {0, 0, 128, 255};
    const int alpha[4] = {255, 255, 155, 55};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const auto g = static_cast<std::uint8_t>(grey[x]);
            Color32 want{g, g, g, static_cast<std::uint8_t>(alpha[y])};
            EXPECT_TRUE(near(out->pixel32(x, y), want)) << "pixel " << x << "," << y;
        }
}

TEST(UiImageCommonScaleTexture, StretchesToTheTargetSizeWithoutKeepingTheAspect) {
    engine::Image src = imagetest::halves(1024, 768);
    auto out = UiImageCommon::ScaleTexture(src, 512, 512);
    ASSERT_TRUE(out) << out.error();
    EXPECT_EQ(out->width(), 512);
    EXPECT_EQ(out->height(), 512);
    // Both points lie far from the colour seam at x = 256, so no blending reaches them and exact
    // equality holds. Swapping x and y would exchange the two colours.
    EXPECT_EQ(out->pixel32(10, 500), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(out->pixel32(500, 10), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(src.width(), 1024) << "the source is left as it was";
}

TEST(UiImageCommonScaleTexture, RefusesSizesThePictureCannotHold) {
    const engine::Image src = imagetest::halves(4, 4);
    struct Case {
        int w, h;
    };
    // In the last case neither side exceeds kMaxSide, so the refusal must come from the two sides
    // together.
    for (Case c : {Case{0, 4}, Case{4, 0}, Case{-3, 4}, Case{4, -1}, Case{engine::Image::kMaxSide + 1, 1},
                   Case{engine::Image::kMaxSide, engine::Image::kMaxSide}}) {
        EXPECT_FALSE(UiImageCommon::ScaleTexture(src, c.w, c.h)) << c.w << "x" << c.h;
    }
    EXPECT_FALSE(UiImageCommon::ScaleTexture(engine::Image(), 4, 4)) << "an empty source";
}

class UiImageCommonFiles : public ::testing::Test {
protected:
    testsupport::TestWorld world;
    std::filesystem::path data() const { return world.dataFolder(); }
    // Runs even when an ASSERT ends a test early, so an injected failure can't leak into the next
    // test.
    void TearDown() override { engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::None); }
};

TEST_F(UiImageCommonFiles, SavedTextureReadsBackFromTheDataFolder) {
    const engine::Image img = imagetest::halves(6, 3);
    ASSERT_TRUE(UiImageCommon::saveTexture(img, "shot.png"));
    // True looks the name up in the data folder; false, used below, takes the path as given.
    auto back = UiImageCommon::getTextureFromFile("shot.png", true);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, img);
    auto byPath = UiImageCommon::getTextureFromFile((data() / "shot.png").string(), false);
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(*byPath, img);
}

TEST_F(UiImageCommonFiles, ReadsJpegAtItsOwnSize) {
    imagetest::writeJpeg(data() / "photo.jpg", imagetest::halves(40, 30));
    auto pic = UiImageCommon::getTextureFromFile("photo.jpg", true);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width(), 40);
    EXPECT_EQ(pic->height(), 30);
    // JPEG is lossy, hence the wide slack; both points are 15 pixels from the seam at x = 20.
    EXPECT_TRUE(near(pic->pixel32(5, 15), {255, 0, 0, 255}, 12));
    EXPECT_TRUE(near(pic->pixel32(35, 15), {0, 0, 255, 255}, 12));
}

TEST_F(UiImageCommonFiles, GivesNoPictureForFilesThatAreNotPictures) {
    imagetest::writeBytes(data() / "text.png", "not a picture at all");
    imagetest::writeBytes(data() / "empty.png", "");
    imagetest::writeTruncatedPng(data() / "cut.png");
    imagetest::writeHugePngHeader(data() / "huge.png");
    for (const char* name : {"missing.png", "text.png", "empty.png", "cut.png", "huge.png"}) {
        EXPECT_EQ(UiImageCommon::getTextureFromFile(name, true), nullptr) << name;
        EXPECT_FALSE(UiImageCommon::loadTexture(data() / name)) << name;
    }
    EXPECT_EQ(UiImageCommon::getTextureFromFile(data().string(), false), nullptr) << "a folder";
}

TEST_F(UiImageCommonFiles, RefusesNamesOutsideTheDataFolder) {
    const engine::Image img = imagetest::halves(2, 2);
    // "sub/x.png" would stay inside the data folder, yet it is refused too: only plain file names
    // are accepted.
    for (const char* name : {"../escape.png", "sub/x.png", "", ".", ".."}) {
        EXPECT_FALSE(UiImageCommon::saveTexture(img, name)) << name;
        EXPECT_EQ(UiImageCommon::getTextureFromFile(name, true), nullptr) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(world.folder() / "escape.png"));
}

TEST_F(UiImageCommonFiles, AFailedSaveKeepsTheOldFile) {
    ASSERT_TRUE(UiImageCommon::saveTexture(imagetest::halves(2, 2), "playerIcon.png"));
    const std::string before = imagetest::readBytes(data() / "playerIcon.png");
    for (auto step : {engine::AtomicFile::FailStep::Create, engine::AtomicFile::FailStep::Write,
                      engine::AtomicFile::FailStep::Rename}) {
        engine::AtomicFile::failAtForTests(step);
        // EXPECT, not ASSERT, so that the reset below still runs and the remaining steps are
        // tried. The 8 x 8 picture differs from the saved 2 x 2 one, so an overwrite would change
        // the bytes.
        EXPECT_FALSE(UiImageCommon::saveTexture(imagetest::halves(8, 8), "playerIcon.png"));
        engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::None);
        EXPECT_EQ(imagetest::readBytes(data() / "playerIcon.png"), before);
    }
}

}  // namespace
