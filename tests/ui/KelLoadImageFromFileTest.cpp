/*
 * Runs the import of a player icon from button press to stored file. A press asks the scene's
 * picker for a picture, the test answers through PendingImagePick, and the import then stores a
 * 512x512 playerIcon.png, shows the picture in the preview and reports a status through
 * importFinished. The fixture holds that arrangement, and two parameterised suites feed it
 * readable and unreadable files. The failure tests compare the stored icon byte for byte with what
 * was there before.
 */
#include "ui/image/KelLoadImageFromFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ImageTestFiles.h"
#include "engine/platform/AtomicFile.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"
#include "ui/image/OrlinImagePicker.h"
#include "ui/image/PendingImagePick.h"
#include "ui/image/UiImageCommon.h"

using namespace forgeon::ui;

namespace {

namespace ui = engine::ui;
using engine::Color32;

// The editor's arrangement: an import button and a preview beside it.
class IconImport : public ::testing::Test {
protected:
    // The scripted picker is selected before the component is attached, because the component
    // settles on its picker when it is created. Selecting it later would leave the import with
    // another kind.
    void SetUp() override {
        OrlinImagePicker::setPlatformPicker(PickerKind::Scripted);
        engine::GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
        preview = &ui::rawImage(canvas, "RawImageIcon_100", ui::Place::center(0, 0, 84, 84));
        engine::Button& button = ui::button(canvas, "ButtonImportGameIcon", ui::Place::center(0, 100, 160, 44));
        import = &KelLoadImageFromFile::attachTo(button.gameObject(), &preview->gameObject());
        import->importFinished.addListener([this](const engine::Status& s) { outcome = s; });
        world.frames(1);
    }
    // The failure switch is static and outlives a test. Resetting it here covers a test that stops
    // early at a failed ASSERT, which would otherwise leave later writes failing.
    void TearDown() override {
        engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::None);
    }

    // An icon stored before, which every failed import must leave as it is.
    std::string storeOldIcon() {
        // Besides storing the file, this gives the preview a texture, so a test can tell a cleared
        // preview from one that was never filled. The returned bytes are the reference for later
        // comparison.
        EXPECT_TRUE(UiImageCommon::saveTexture(engine::Image(3, 3, {9, 9, 9, 255}), "playerIcon.png"));
        preview->texture = std::make_shared<engine::Image>(3, 3);
        return imagetest::readBytes(iconPath());
    }
    // A person presses the import button and picks `file`; the import runs on the next frame.
    void pressAndPick(const std::filesystem::path& file) {
        world.press("ButtonImportGameIcon");
        // A failed ASSERT leaves this helper but not the calling test; the caller's own check of
        // outcome then decides whether it goes on.
        ASSERT_TRUE(PendingImagePick::pending());
        ASSERT_TRUE(PendingImagePick::answer(file.string()));
        world.frames(2);
    }
    std::filesystem::path iconPath() const { return world.dataFolder() / "playerIcon.png"; }

    testsupport::TestWorld world;
    engine::RawImage* preview = nullptr;
    KelLoadImageFromFile* import = nullptr;
    // Stays empty until importFinished fires, which separates an import that never ran from one
    // that ran and failed.
    std::optional<engine::Status> outcome;
};

// One readable picture: write encodes a generated image of the given size to the given path, and
// slack is the allowed difference per colour channel.
struct GoodPicture {
    const char* file;
    std::function<void(const std::filesystem::path&, const engine::Image&)> write;
    int width, height;
    int slack;  // JPEG is lossy
};

class IconImportGood : public IconImport, public ::testing::WithParamInterface<GoodPicture> {};

TEST_P(IconImportGood, StoresA512IconAndPreviewsThePictureAtItsSize) {
    const GoodPicture& c = GetParam();
    storeOldIcon();
    const std::filesystem::path file = world.folder() / c.file;
    c.write(file, imagetest::halves(c.width, c.height));
    pressAndPick(file);

    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(*outcome) << outcome->error();
    EXPECT_TRUE(import->lastError().empty());
    ASSERT_NE(preview->texture, nullptr);
    // The preview keeps the source size, for example 300x200, while the stored icon below is
    // 512x512 whatever the source was.
    EXPECT_EQ(preview->texture->width(), c.width);
    EXPECT_EQ(preview->texture->height(), c.height);

    auto icon = UiImageCommon::loadTexture(iconPath());
    ASSERT_TRUE(icon) << icon.error();
    EXPECT_EQ(icon->width(), 512);
    EXPECT_EQ(icon->height(), 512);
    // Compares red, green and blue within the slack; alpha is left out.
    auto close = [&](Color32 a, Color32 b) {
        return std::abs(a.r - b.r) <= c.slack && std::abs(a.g - b.g) <= c.slack && std::abs(a.b - b.b) <= c.slack;
    };
    // Columns 40 and 470 lie far from the seam near column 256, so colours blended there by
    // scaling or JPEG coding do not disturb the check. A mirrored icon would fail both lines.
    EXPECT_TRUE(close(icon->pixel32(40, 256), {255, 0, 0, 255})) << "left half stays red";
    EXPECT_TRUE(close(icon->pixel32(470, 256), {0, 0, 255, 255})) << "right half stays blue";
}

// The sizes cover shrinking (1024x768), enlarging (300x200) and an upright picture (64x128). The
// last name also shows that an upper-case extension is accepted.
INSTANTIATE_TEST_SUITE_P(Pictures, IconImportGood,
                         ::testing::Values(GoodPicture{"wide.png", imagetest::writePng, 1024, 768, 0},
                                           GoodPicture{"photo.jpg", imagetest::writeJpeg, 300, 200, 16},
                                           GoodPicture{"upper.JPEG", imagetest::writeJpeg, 64, 128, 16}));

struct BadPicture {
    const char* file;
    std::function<void(const std::filesystem::path&)> write;  // nothing: the file is missing
};

class IconImportBad : public IconImport, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(IconImportBad, IsRefusedAndKeepsTheOldIcon) {
    const BadPicture& c = GetParam();
    const std::string before = storeOldIcon();
    const std::filesystem::path file = world.folder() / c.file;
    // An empty function means no file is created, which is the missing.png case.
    if (c.write) c.write(file);
    pressAndPick(file);

    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    EXPECT_FALSE(import->lastError().empty());
    EXPECT_EQ(preview->texture, nullptr) << "the preview is cleared";
    EXPECT_EQ(imagetest::readBytes(iconPath()), before);
}

// The cases fail at different points: no file at all, a picture that breaks off, a header
// announcing a huge picture, text under a picture's name, and a file of zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, IconImportBad,
    ::testing::Values(BadPicture{"missing.png", nullptr}, BadPicture{"cut.png", imagetest::writeTruncatedPng},
                      BadPicture{"huge.png", imagetest::writeHugePngHeader},
                      BadPicture{"text.jpg", [](const std::filesystem::path& f) { imagetest::writeBytes(f, "hello"); }},
                      BadPicture{"empty.png", [](const std::filesystem::path& f) { imagetest::writeBytes(f, ""); }}));

TEST_F(IconImport, AFailedWriteKeepsTheOldIconAndClearsThePreview) {
    const std::string before = storeOldIcon();
    const std::filesystem::path file = world.folder() / "good.png";
    imagetest::writePng(file, imagetest::halves(20, 20));
    // The failure is switched on after the old icon and the source picture exist, so it hits the
    // import's own write. The source itself is readable, which separates this case from the bad
    // pictures above.
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::Rename);
    pressAndPick(file);
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::None);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(preview->texture, nullptr);
    EXPECT_EQ(imagetest::readBytes(iconPath()), before);
}

TEST_F(IconImport, APickItDidNotAskForChangesNothing) {
    const std::string before = storeOldIcon();
    const std::filesystem::path file = world.folder() / "other.png";
    imagetest::writePng(file, imagetest::halves(20, 20));
    engine::GameObject* pickerObject = engine::find(OrlinImagePicker::kObjectName);
    ASSERT_NE(pickerObject, nullptr) << "the import found or made the scene's picker";
    // Delivers a path straight to the picker without a button press. The picker may be shared in
    // the scene, so the import must ignore a completion it is not waiting for.
    pickerObject->sendMessage("OnComplete", file.string());
    world.frames(2);
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(imagetest::readBytes(iconPath()), before);
}

TEST_F(IconImport, UnsupportedPickerKeepsTheOldIcon) {
    // The component chooses its picker when it is created: replace the scene's picker.
    engine::GameObject* pickerObject = engine::find(OrlinImagePicker::kObjectName);
    ASSERT_NE(pickerObject, nullptr);
    OrlinImagePicker* picker = pickerObject->getComponent<OrlinImagePicker>();
    // Swaps the inner picker and keeps the OrlinImagePicker component, so the link the import
    // already holds remains valid.
    picker->picker = OrlinImagePicker::makePicker(PickerKind::Unsupported, *pickerObject);
    std::vector<std::string> failures;
    picker->Failed.addListener([&](const std::string& m) { failures.push_back(m); });
    const std::string before = storeOldIcon();
    world.press("ButtonImportGameIcon");
    world.frames(2);
    EXPECT_EQ(failures, std::vector<std::string>{OrlinImagePicker::kUnsupportedMessage});
    EXPECT_FALSE(PendingImagePick::pending());
    // A pick that fails does not count as a finished import, so no status arrives and, unlike
    // after a bad file, the preview is kept.
    EXPECT_FALSE(outcome.has_value());
    EXPECT_NE(preview->texture, nullptr) << "the preview is untouched";
    EXPECT_EQ(imagetest::readBytes(iconPath()), before);
}

TEST_F(IconImport, AnAnswerAfterTheButtonIsGoneIsHarmless) {
    const std::string before = storeOldIcon();
    const std::filesystem::path file = world.folder() / "late.png";
    imagetest::writePng(file, imagetest::halves(20, 20));
    world.press("ButtonImportGameIcon");
    // The import component sits on the button's object and goes with it. The picker lives on an
    // object of its own, so it can still accept the answer, but no import acts on it.
    engine::destroy(import->gameObject());
    world.frames(1);
    EXPECT_TRUE(PendingImagePick::answer(file.string())) << "the picker itself is still there";
    world.frames(2);
    EXPECT_EQ(imagetest::readBytes(iconPath()), before);
}

}  // namespace
