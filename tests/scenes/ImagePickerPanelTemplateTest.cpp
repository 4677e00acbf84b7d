/*
 * Runs the picture chooser from button press to stored icon in a test world: a folder of pictures
 * goes in, and an icon file or a failure message comes out. The fixture selects the chooser panel
 * as platform picker and builds a canvas with an import button; the tests then press buttons by
 * object name and step frames so that the panel can react. Picker, template and start folder must
 * be set before the chooser opens, and the row helper needs an open panel. Results are read from
 * the panel, its labels, the icon file and the collected failures.
 */
#include "scenes/ImagePickerPanelTemplate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"
#include "ui/image/ImagePickerPanel.h"
#include "ui/image/ImagePickers.h"
#include "ui/image/KelLoadImageFromFile.h"
#include "ui/image/OrlinImagePicker.h"
#include "ui/image/PendingImagePick.h"
#include "ui/image/UiImageCommon.h"

using namespace forgeon::ui;

namespace {

namespace ui = engine::ui;

// A windowed run's pick: the import button opens the chooser on a folder of pictures.
class FileChooser : public ::testing::Test {
protected:
    void SetUp() override {
        OrlinImagePicker::setPlatformPicker(PickerKind::FileChooserPanel);
        forgeon::scenes::ImagePickerPanelTemplate::registerTemplate(world.runtime().resources());
        pictures = world.folder() / "pictures";
        std::filesystem::create_directories(pictures / "holiday");
        std::filesystem::create_directories(pictures / ".cache");
        ASSERT_TRUE(engine::Image(40, 20, {10, 200, 10, 255}).savePng(pictures / "b.png"));
        // The upper-case extension checks that pictures are recognised whatever the case of their
        // ending; the names with a leading dot and notes.txt must stay out of the listing.
        ASSERT_TRUE(engine::Image(8, 8, {10, 10, 200, 255}).savePng(pictures / "A.PNG"));
        ASSERT_TRUE(engine::Image(8, 8).savePng(pictures / "holiday" / "beach.png"));
        ASSERT_TRUE(engine::Image(8, 8).savePng(pictures / ".hidden.png"));
        std::ofstream(pictures / "notes.txt") << "not a picture";
        ImagePickerPanel::setStartFolder(pictures);

        engine::GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
        engine::RawImage& preview = ui::rawImage(canvas, "RawImageIcon_100", ui::Place::center(0, 0, 84, 84));
        engine::Button& b = ui::button(canvas, "ButtonImportGameIcon", ui::Place::center(0, 100, 160, 44));
        import = &b.gameObject().addComponent<KelLoadImageFromFile>();
        import->finalImage = &preview;
        world.frames(1);
        OrlinImagePicker::sceneInstance().Failed.addListener([this](const std::string& m) { failures.push_back(m); });
    }

    // nullptr stands for both a missing and an inactive chooser, so tests can take it to mean
    // closed.
    ImagePickerPanel* panel() {
        engine::GameObject* o = world.tryObject(FileChooserPanelPicker::kTemplateName);
        return o && o->activeInHierarchy() ? o->getComponent<ImagePickerPanel>() : nullptr;
    }
    ImagePickerPanel& openChooser() {
        world.press("ButtonImportGameIcon");
        world.frames(1);
        ImagePickerPanel* p = panel();
        // Throws because a function that returns a value cannot use ASSERT; GoogleTest reports the
        // exception as a failure of the test.
        if (!p) throw std::runtime_error("the chooser did not open");
        return *p;
    }
    // Row i of the listing is the object PickerEntry_i, matching entries() by index. The panel
    // must be open, as it is dereferenced unchecked.
    std::vector<std::string> rowCaptions() {
        std::vector<std::string> captions;
        for (std::size_t i = 0; i < panel()->entries().size(); ++i) {
            auto* label = world.object("PickerEntry_" + std::to_string(i)).getComponentInChildren<engine::Label>(
                engine::IncludeInactive::Yes);
            captions.push_back(label ? label->text() : "?");
        }
        return captions;
    }
    std::filesystem::path icon() const { return world.dataFolder() / "playerIcon.png"; }

    testsupport::TestWorld world;
    std::filesystem::path pictures;
    KelLoadImageFromFile* import = nullptr;
    std::vector<std::string> failures;
};

TEST_F(FileChooser, ListsFoldersThenPicturesAndHidesTheRest) {
    ImagePickerPanel& p = openChooser();
    EXPECT_EQ(p.folder(), pictures);
    EXPECT_EQ(rowCaptions(), (std::vector<std::string>{"[holiday]", "A.PNG", "b.png"}));
    EXPECT_EQ(world.object("Title").getComponent<engine::Label>()->text(), "Select Image");
    EXPECT_FALSE(world.object("ButtonPickerOpen").getComponent<engine::Button>()->interactable)
        << "nothing is selected yet";
}

TEST_F(FileChooser, FolderRowsOpenAndUpGoesBack) {
    openChooser();
    world.press("PickerEntry_0");
    world.frames(1);
    EXPECT_EQ(panel()->folder(), pictures / "holiday");
    EXPECT_EQ(rowCaptions(), std::vector<std::string>{"beach.png"});
    world.press("ButtonPickerUp");
    world.frames(1);
    EXPECT_EQ(panel()->folder(), pictures);
    EXPECT_EQ(rowCaptions().size(), 3u);
}

TEST_F(FileChooser, OpeningTheSelectedPictureImportsItAndCloses) {
    openChooser();
    // Row 0 is the folder and row 1 is A.PNG, so row 2 is b.png, the green 40 by 20 picture.
    world.press("PickerEntry_2");
    world.frames(1);
    EXPECT_EQ(panel()->selected(), pictures / "b.png");
    EXPECT_EQ(world.object("Status").getComponent<engine::Label>()->text(), "Selected: b.png");
    const engine::Color marked = world.object("PickerEntry_2").getComponent<engine::UiImage>()->color;
    const engine::Color other = world.object("PickerEntry_1").getComponent<engine::UiImage>()->color;
    EXPECT_NE(marked, other) << "the selected row stands out";
    world.press("ButtonPickerOpen");
    world.frames(3);
    EXPECT_EQ(panel(), nullptr) << "the chooser closed";
    auto stored = engine::Image::loadFile(icon());
    ASSERT_TRUE(stored) << stored.error();
    // The 40 by 20 source is stored 512 wide, and its colour reaches pixel (5, 5), so no empty
    // border is left at that corner.
    EXPECT_EQ(stored->width(), 512);
    EXPECT_EQ(stored->pixel32(5, 5), (engine::Color32{10, 200, 10, 255}));
    EXPECT_TRUE(failures.empty());
}

TEST_F(FileChooser, CancelClosesAndStoresNothing) {
    openChooser();
    // A picture is selected first, to show that selecting alone stores nothing.
    world.press("PickerEntry_1");
    world.press("ButtonPickerCancel");
    world.frames(3);
    EXPECT_EQ(panel(), nullptr);
    // Cancelling arrives through the same Failed event as other failures, told apart by its
    // message.
    EXPECT_EQ(failures, std::vector<std::string>{ImagePickerPanel::kCancelledMessage});
    EXPECT_FALSE(std::filesystem::exists(icon()));
    EXPECT_FALSE(PendingImagePick::pending());
}

TEST_F(FileChooser, AScriptedAnswerClosesTheOpenChooser) {
    openChooser();
    ASSERT_TRUE(PendingImagePick::pending());
    // The answer comes through PendingImagePick rather than the panel's buttons, yet the import
    // must finish and the panel must close.
    ASSERT_TRUE(PendingImagePick::answer((pictures / "A.PNG").string()));
    world.frames(3);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(icon()));
}

TEST_F(FileChooser, AnUnreadableFolderKeepsTheListingAndSaysWhy) {
    ImagePickerPanel& p = openChooser();
    // A failed showFolder returns false and leaves folder and entries as they were, so the player
    // can go on from the old listing.
    EXPECT_FALSE(p.showFolder(pictures / "no-such-folder"));
    EXPECT_EQ(p.folder(), pictures);
    EXPECT_EQ(p.entries().size(), 3u);
    EXPECT_NE(world.object("Status").getComponent<engine::Label>()->text().find("cannot open"), std::string::npos);
}

TEST_F(FileChooser, ASecondPickReplacesTheFirstChooser) {
    openChooser();
    ASSERT_NO_THROW(openChooser());
    int open = 0;
    world.runtime().forEachObject(
        [&](engine::GameObject& o) {
            // Skips a chooser already marked as destroyed, which the visit may still reach.
            if (o.name() == FileChooserPanelPicker::kTemplateName && !o.isDestroyed()) ++open;
            return true;
        },
        engine::IncludeInactive::No);
    EXPECT_EQ(open, 1);
}

}  // namespace
