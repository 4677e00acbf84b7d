/*
 * Checks the screenshot component from both ends: the names it builds as plain strings, and the
 * files it leaves behind when keys are pressed in a running scene. The J key takes one picture per
 * press, while the K key switches a three-second repeating capture on and off. The fixture's
 * open() has to run first, because it prepares the catalogue, screen and clock and then loads the
 * scene that creates the component. After that a test taps keys, lets simulated time pass and
 * reads the result back from the world's folder.
 */
#include "ui/image/KelGetScreenShoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "storage/CatalogueLoader.h"
#include "storage/GameDataScriptable.h"
#include "support/TestWorld.h"
#include "ui/image/UiImageCommon.h"

using namespace forgeon::ui;

namespace {

// An empty suffix keeps its separator, hence the two underscores before "Desert". The automatic
// form puts its number first and ends with an underscore before the extension.
TEST(KelGetScreenShootNames, FollowTheScreenSuffixLevelAndCounter) {
    struct Case {
        int w, h;
        const char* suffix;
        const char* level;
        int progr;
        const char* want;
    };
    const Case cases[] = {
        {1920, 1080, "", "Desert", 0, "_Screenshot_1920_1080__Desert_0.png"},
        {1920, 1080, "", "Desert", 1, "_Screenshot_1920_1080__Desert_1.png"},
        {1280, 720, "ipad", "ForestScene", 12, "_Screenshot_1280_720_ipad_ForestScene_12.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KelGetScreenShoot::singleCaptureName(c.w, c.h, c.suffix, c.level, c.progr), c.want);
    EXPECT_EQ(KelGetScreenShoot::automaticCaptureName(7, 1920, 1080, "Desert"), "_Screenshot_7_1920_1080_Desert_.png");
    EXPECT_EQ(KelGetScreenShoot::automaticCaptureName(999, 800, 600, "Cave"), "_Screenshot_999_800_600_Cave_.png");
}

// A scene "Desert" carrying the component, on a screen of the given size.
class Screenshots : public ::testing::Test {
protected:
    // The multiplier, screen size and clock are set before the scene loads, so they are in place
    // when the component is created.
    void open(int width, int height, int multiplier) {
        engine::Runtime& rt = world.runtime();
        auto catalogue = std::make_shared<forgeon::storage::GameDataScriptable>();
        catalogue->getScreenShootMultiplier = multiplier;
        rt.resources().addAsset<forgeon::storage::GameDataScriptable>(
            std::string(forgeon::storage::kCatalogueResourceName), catalogue);
        rt.platform().setScreenSize(width, height);
        // Every capture sees a later millisecond, so automatic captures get distinct names.
        rt.platform().setClock([n = std::make_shared<long long>(1700000000000LL)] {
            // The count lives behind a shared pointer, so copies of this function continue one
            // sequence; the first reading is 1700000000001 ms.
            return engine::Platform::Clock::time_point(std::chrono::milliseconds(++*n));
        });
        const std::filesystem::path out = folder();
        // The folder is captured by value because the scene keeps this function beyond the
        // statement that made it.
        rt.scenes().registerScene("Desert", 0, [this, out](engine::Scene&) {
            shooter = &world.runtime().createObject("Screens").addComponent<KelGetScreenShoot>();
            shooter->outputFolder = out;
        });
        rt.loadSceneNow("Desert");
        world.frames(1);
    }
    // Press and release fall in separate frames, so two taps in a row are two distinct presses.
    void tap(engine::Key key) {
        world.runtime().input().queueKey(key, true);
        world.frames(1);
        world.runtime().input().queueKey(key, false);
        world.frames(1);
    }
    std::filesystem::path folder() const { return world.folder(); }
    // Returns a sorted set, so the comparisons do not depend on the order in which the directory
    // lists its files.
    std::set<std::string> shots() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder()))
            if (e.path().filename().string().rfind("_Screenshot_", 0) == 0) names.insert(e.path().filename().string());
        return names;
    }

    testsupport::TestWorld world;
    KelGetScreenShoot* shooter = nullptr;
};

TEST_F(Screenshots, JCapturesOnceWithARunningNumber) {
    open(1920, 1080, 1);
    EXPECT_EQ(shooter->levelName, "Desert");
    tap(engine::Key::J);
    tap(engine::Key::J);
    EXPECT_EQ(shots(), (std::set<std::string>{"_Screenshot_1920_1080__Desert_0.png", "_Screenshot_1920_1080__Desert_1.png"}));
    auto pic = UiImageCommon::loadTexture(folder() / "_Screenshot_1920_1080__Desert_1.png");
    ASSERT_TRUE(pic) << pic.error();
    EXPECT_EQ(pic->width(), 1920);
    EXPECT_EQ(pic->height(), 1080);
}

// 320x180 with multiplier 2 gives a 640x360 picture, while the file name keeps the screen's own
// 320_180.
TEST_F(Screenshots, TheCatalogueMultiplierScalesThePictureButNotTheName) {
    open(320, 180, 2);
    EXPECT_EQ(shooter->screenMultiplier, 2);
    tap(engine::Key::J);
    auto pic = UiImageCommon::loadTexture(folder() / "_Screenshot_320_180__Desert_0.png");
    ASSERT_TRUE(pic) << pic.error();
    EXPECT_EQ(pic->width(), 640);
    EXPECT_EQ(pic->height(), 360);
}

TEST_F(Screenshots, KTwiceWithinThreeSecondsCapturesNothing) {
    open(64, 36, 1);
    tap(engine::Key::K);
    world.seconds(1.0);
    tap(engine::Key::K);
    // The second press switched the repetition off about one second in, so the four seconds that
    // follow must produce nothing.
    EXPECT_FALSE(shooter->wantGettingScreens);
    world.seconds(4.0);
    EXPECT_TRUE(shots().empty());
}

TEST_F(Screenshots, KCapturesEveryThreeSecondsUntilPressedAgain) {
    open(64, 36, 1);
    tap(engine::Key::K);
    world.seconds(2.9);
    EXPECT_TRUE(shots().empty()) << "the first capture waits for the interval";
    world.seconds(0.3);
    ASSERT_EQ(shots().size(), 1u);
    const std::string first = *shots().begin();
    // "_Screenshot_" + millisecond + "_64_36_Desert_.png"
    const std::string tail = "_64_36_Desert_.png";
    // 12 is the length of "_Screenshot_". Requiring more than prefix plus tail leaves at least one
    // digit and keeps the subtraction below from wrapping around.
    ASSERT_GT(first.size(), 12 + tail.size());
    EXPECT_EQ(first.substr(first.size() - tail.size()), tail);
    const std::string ms = first.substr(12, first.size() - 12 - tail.size());
    ASSERT_FALSE(ms.empty());
    EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << ms;
    EXPECT_LT(std::stoi(ms), 1000);
    world.seconds(3.1);
    EXPECT_EQ(shots().size(), 2u);
    tap(engine::Key::K);
    world.seconds(4.0);
    EXPECT_EQ(shots().size(), 2u);
}

TEST_F(Screenshots, FailedCapturesAreSurvived) {
    open(64, 36, 1);
    shooter->outputFolder = folder() / "no-such-folder";
    tap(engine::Key::J);
    // The running number advances although the picture could not be written.
    EXPECT_EQ(shooter->progr, 1);
    tap(engine::Key::K);
    world.seconds(3.2);
    EXPECT_TRUE(shooter->wantGettingScreens);
    // About 3.2 seconds have passed, so a value below 1 means the timer was reset at the failed
    // attempt near 3 seconds.
    EXPECT_LT(shooter->timer, 1.0f) << "the interval starts again after a failed capture";
    shooter->outputFolder = folder();
    world.seconds(3.1);
    // One file proves that the repetition survived the failure and that the earlier attempts left
    // nothing here.
    EXPECT_EQ(shots().size(), 1u);
}

}  // namespace
