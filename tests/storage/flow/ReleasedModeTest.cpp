/*
 * A process-wide flag and a one-way lock decide which scenes may be opened. Clearing the flag
 * works until the run is locked as released; after that the flag stays set and requests for the
 * maker's menus are redirected. The scene change applies this rule and leaves the resulting name
 * in the preferences, where the tests read it back.
 */
#include "storage/flow/ReleasedMode.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "storage/TempFolder.h"
#include "storage/flow/SceneChange.h"

namespace {

using forgeon::storage::ReleasedMode;
using forgeon::storage::SceneChange;

class ReleasedModeTest : public forgeon::testing::StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        runtime.makeCurrent();  // the scene change asks the current runtime for the loading scene
    }
    engine::Runtime runtime;
    std::string sceneToLoad() { return engine::Preferences::shared().getString("SCENE_TOLOAD"); }
};

TEST_F(ReleasedModeTest, TheMakersApplicationClearsTheFlagAReleasedRunKeepsIt) {
    EXPECT_TRUE(ReleasedMode::isRelesedGame) << "the flag starts set";
    ReleasedMode::clearUnlessReleasedRun();
    EXPECT_FALSE(ReleasedMode::isRelesedGame);

    // Locking sets the flag again and makes the later clear call do nothing, so the order of these
    // calls is what is tested.
    ReleasedMode::lockForReleasedRun();
    EXPECT_TRUE(ReleasedMode::isRelesedGame);
    ReleasedMode::clearUnlessReleasedRun();
    EXPECT_TRUE(ReleasedMode::isRelesedGame);
}

TEST_F(ReleasedModeTest, AReleasedRunNeverOpensTheMakersMenus) {
    const struct {
        const char* asked;
        const char* makers;
        const char* released;
    } cases[] = {
        {"MainMenuAnimated", "MainMenuAnimated", "RealGameMainmenu"},
        {"StartScene", "StartScene", "RealGameMainmenu"},
        {"ForestScene", "ForestScene", "ForestScene"},
        {"RealGameMainmenu", "RealGameMainmenu", "RealGameMainmenu"},
    };
    // Before the lock each name passes unchanged, both when asked directly and through the loading
    // scene. This loop must run first, since the lock changes the answers.
    for (const auto& c : cases) {
        EXPECT_EQ(ReleasedMode::sceneAllowed(c.asked), c.makers);
        SceneChange::loadThroughLoadingScene(c.asked);
        EXPECT_EQ(sceneToLoad(), c.makers);
    }
    ReleasedMode::lockForReleasedRun();
    for (const auto& c : cases) {
        // Now "StartScene" is stored as "RealGameMainmenu", while "ForestScene" still passes
        // through.
        SceneChange::loadThroughLoadingScene(c.asked);
        EXPECT_EQ(sceneToLoad(), c.released) << c.asked;
    }
}

}  // namespace
