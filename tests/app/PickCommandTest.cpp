/*
 * The image import is run end to end by scripts: a press on the import button starts a pick, the
 * pick command answers it with a file path, and the icon lands as playerIcon.png in the data
 * folder. The tests then look at that file, at the error text or at PendingImagePick. The order
 * matters, since a pick is accepted only while a press is waiting for its answer.
 */
#include "app/PickCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ScriptHarness.h"
#include "engine/image/Image.h"
#include "engine/ui/UiBuilder.h"
#include "ui/image/KelLoadImageFromFile.h"
#include "ui/image/OrlinImagePicker.h"
#include "ui/image/PendingImagePick.h"
#include "ui/image/UiImageCommon.h"

using namespace forgeon::ui;

namespace {

namespace ui = engine::ui;

// Reads the whole file in binary so that two versions can be compared byte for byte. A file that
// cannot be opened gives an empty string.
std::string bytesOf(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scene with the editor's icon import: a button that starts a pick and a preview.
class PickCommandRun : public ::testing::Test {
protected:
    PickCommandRun() {
        // The builder runs when the scene is loaded, so it asks for the current runtime; the
        // harness has already made its own world current by then.
        h.world.runtime().scenes().registerScene("IconScene", 0, [](engine::Scene&) {
            engine::GameObject& canvas = ui::canvas(engine::Runtime::current(), "Canvas");
            engine::RawImage& preview = ui::rawImage(canvas, "RawImageIcon_100", ui::Place::center(0, 0, 84, 84));
            engine::Button& b = ui::button(canvas, "ButtonImportGameIcon", ui::Place::center(0, 100, 160, 44), "Import");
            b.gameObject().addComponent<KelLoadImageFromFile>().finalImage = &preview;
        });
        h.world.runtime().loadSceneNow("IconScene");
    }

    std::filesystem::path icon() const { return h.world.dataFolder() / "playerIcon.png"; }
    // Writes a picture of one flat colour outside the data folder, so it cannot be mistaken for a
    // stored icon. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    std::filesystem::path picture(const char* name, int w, int h) const {
        const std::filesystem::path file = this->h.world.folder() / name;
        engine::Image img(w, h, {200, 40, 40, 255});
        EXPECT_TRUE(img.savePng(file));
        return file;
    }

    apptest::ScriptHarness h;
};

TEST_F(PickCommandRun, APressedImportIsAnsweredByPick) {
    const auto file = picture("chosen.png", 1024, 768);
    // The first expectation shows that no icon exists beforehand, so the last one can only be met
    // by this pick. The two frames give the import time to finish.
    auto r = h.run("expect file playerIcon.png no\n"
                   "press ButtonImportGameIcon\n"
                   "pick " + file.string() + "\n"
                   "frames 2\n"
                   "expect file playerIcon.png yes\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto stored = engine::Image::loadFile(icon());
    ASSERT_TRUE(stored) << stored.error();
    // The 1024 by 768 source is stored as a 512 by 512 square. As the source has one colour,
    // scaling leaves that colour unchanged and one sample pixel is enough.
    EXPECT_EQ(stored->width(), 512);
    EXPECT_EQ(stored->height(), 512);
    EXPECT_EQ(stored->pixel32(100, 100), (engine::Color32{200, 40, 40, 255}));
}

TEST_F(PickCommandRun, PickFailsWhenNoPickWaits) {
    const auto file = picture("unasked.png", 8, 8);
    struct Case {
        std::string script;
        int line;
    };
    const Case cases[] = {
        {"pick " + file.string() + "\n", 1},
        // One pick, one answer: a second answer finds nothing waiting.
        {"press ButtonImportGameIcon\npick " + file.string() + "\npick " + file.string() + "\n", 3},
    };
    for (const Case& c : cases) {
        auto r = h.run(c.script);
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_NE(r.err.find("no image pick is waiting"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(":" + std::to_string(c.line)), std::string::npos) << r.err;
    }
}

TEST_F(PickCommandRun, PickWithoutAPathFails) {
    auto r = h.run("press ButtonImportGameIcon\npick\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("needs the path"), std::string::npos) << r.err;
    // The failed command must not consume the request, so the pick is still pending after the
    // script ends.
    EXPECT_TRUE(PendingImagePick::pending()) << "the pick still waits for a real answer";
}

TEST_F(PickCommandRun, BrokenOrMissingPicturesKeepTheOldIcon) {
    // A valid 4 by 4 icon is put in place first, and its bytes are kept as the reference for both
    // bad files.
    ASSERT_TRUE(engine::Image(4, 4, {1, 2, 3, 255}).savePng(icon()));
    const std::string before = bytesOf(icon());
    const std::filesystem::path broken = h.world.folder() / "broken.png";
    // The file opens with a PNG signature but has no valid image data after it, so it fails in
    // decoding, while missing.jpg is never created and fails in reading.
    std::ofstream(broken, std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    for (const std::filesystem::path& file : {broken, h.world.folder() / "missing.jpg"}) {
        auto r = h.run("press ButtonImportGameIcon\npick " + file.string() +
                       "\nframes 2\nexpect file playerIcon.png yes\n");
        // A bad picture is no script error: the pick command succeeds, and the refusal shows only
        // in the unchanged icon.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(bytesOf(icon()), before) << file;
    }
}

}  // namespace
