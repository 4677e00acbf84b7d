/*
 * Drives scene changes that pass through a loading scene, on a world of small registered scenes,
 * and records which scenes become active frame by frame. SceneChange puts the target's name in a
 * preference and opens the loading scene; the KelLoading component there then brings up the named
 * scene. The tests cover the normal passage, a repeat without a new name, waiting for the content
 * cache, and the fallbacks for names that cannot be opened. Nothing moves until frames are run, so
 * each check depends on how many have passed.
 */
#include "shell/KelLoading.h"

#include <gtest/gtest.h>

#include <map>

#include "ShellWorld.h"
#include "engine/core/Runtime.h"
#include "storage/flow/ReleasedMode.h"
#include "storage/flow/SceneChange.h"

using namespace forgeon::shell;

namespace {

// Three small scenes: a first scene, the loading scene (with its progress bar) and a target.
class LoadingFixture : public ::testing::Test {
protected:
    LoadingFixture() {
        auto& scenes = world.runtime().scenes();
        scenes.registerScene("StartScene", 0, [this](engine::Scene& s) { built(s, "Start"); });
        scenes.registerScene("LoadingScene", 1, [this](engine::Scene& s) {
            built(s, "Loading");
            // The loading scene needs the component and both display objects wired here, because
            // its builder runs afresh at each visit and the earlier objects belong to the earlier
            // scene.
            engine::GameObject& gc = s.createObject("GameController");
            KelLoading& loading = gc.addComponent<KelLoading>();
            engine::GameObject& bar = s.createObject("downloadSlider");
            loading.downloadSlider = &bar.addComponent<engine::Slider>();
            loading.downloadValue = &s.createObject("downloadValue").addComponent<engine::Label>();
        });
        scenes.registerScene("ForestScene", 2, [this](engine::Scene& s) { built(s, "Forest"); });
        scenes.registerScene("RealGameMainmenu", 3, [this](engine::Scene& s) { built(s, "Released"); });
        world.runtime().loadSceneNow("StartScene");
    }

    void built(engine::Scene& s, const std::string& what) {
        // Counting builds reveals a scene that was loaded twice in a row, which the list from
        // run() would show as one entry.
        ++builds[what];
        s.createObject(what + "Marker");
    }
    const std::string& active() { return world.runtime().scenes().activeSceneName(); }

    // The scenes seen, one entry per change, over `frames` frames.
    std::vector<std::string> run(int frames) {
        // Starts with the scene active before the first frame, so expected lists begin with the
        // scene being left.
        std::vector<std::string> seen{active()};
        for (int i = 0; i < frames; ++i) {
            // One frame at a time, because a scene that came and went within a larger step would
            // be missed.
            world.frames(1);
            if (seen.back() != active()) seen.push_back(active());
        }
        return seen;
    }

    shelltest::ShellWorld world;
    std::map<std::string, int> builds;
};

TEST_F(LoadingFixture, StoredSceneOpensThroughTheLoadingScene) {
    ASSERT_TRUE(forgeon::storage::SceneChange::loadThroughLoadingScene("ForestScene"));
    EXPECT_EQ(world.prefs().getString("SCENE_TOLOAD"), "ForestScene");
    world.frames(1);
    ASSERT_EQ(active(), "LoadingScene");
    world.frames(1);  // the loading controller has started
    EXPECT_FALSE(world.object("downloadSlider").activeSelf());
    EXPECT_EQ(run(10), (std::vector<std::string>{"LoadingScene", "ForestScene"}));
    EXPECT_EQ(builds["Forest"], 1);
}

TEST_F(LoadingFixture, SwitchingAgainWithoutANewNameLoadsTheSameSceneAgain) {
    ASSERT_TRUE(forgeon::storage::SceneChange::loadThroughLoadingScene("ForestScene"));
    run(10);
    ASSERT_EQ(active(), "ForestScene");
    // No name is passed: the target is still the one stored by the first call.
    ASSERT_TRUE(forgeon::storage::SceneChange::reloadThroughLoadingScene());
    EXPECT_EQ(run(10), (std::vector<std::string>{"ForestScene", "LoadingScene", "ForestScene"}));
    EXPECT_EQ(builds["Forest"], 2);
    EXPECT_EQ(builds["Loading"], 2);
}

TEST_F(LoadingFixture, LoadingWaitsForTheContentCache) {
    world.runtime().platform().setContentCacheReady(false);
    ASSERT_TRUE(forgeon::storage::SceneChange::loadThroughLoadingScene("ForestScene"));
    // Three times the ten frames that are enough elsewhere, so staying in the loading scene here
    // is due to the cache.
    run(30);
    EXPECT_EQ(active(), "LoadingScene");
    world.runtime().platform().setContentCacheReady(true);
    run(10);
    EXPECT_EQ(active(), "ForestScene");
}

TEST_F(LoadingFixture, AnEmptyOrUnknownStoredNameFallsBackToTheFirstScene) {
    // Each round ends in StartScene, so the second name begins from the same place as the first.
    for (const char* stored : {"", "NoSuchScene"}) {
        ASSERT_TRUE(world.prefs().setString("SCENE_TOLOAD", stored).ok());
        ASSERT_TRUE(forgeon::storage::SceneChange::reloadThroughLoadingScene());
        EXPECT_EQ(run(10), (std::vector<std::string>{"StartScene", "LoadingScene", "StartScene"})) << stored;
    }
}

TEST_F(LoadingFixture, AReleasedRunFallsBackToTheReleasedGamesMenuNotTheFirstScene) {
    // The same unknown name as in the previous test now leads to RealGameMainmenu, so the released
    // mode alone decides which fallback is used.
    forgeon::storage::ReleasedMode::lockForReleasedRun();
    ASSERT_TRUE(world.prefs().setString("SCENE_TOLOAD", "NoSuchScene").ok());
    ASSERT_TRUE(forgeon::storage::SceneChange::reloadThroughLoadingScene());
    EXPECT_EQ(run(10), (std::vector<std::string>{"StartScene", "LoadingScene", "RealGameMainmenu"}));
}

TEST_F(LoadingFixture, AnEmptyTargetIsRefusedAndNothingIsStored) {
    // A valid name is stored first, so the check below can tell a refused call from one that
    // overwrote it with the empty text.
    ASSERT_TRUE(world.prefs().setString("SCENE_TOLOAD", "ForestScene").ok());
    EXPECT_FALSE(forgeon::storage::SceneChange::loadThroughLoadingScene(""));
    EXPECT_EQ(world.prefs().getString("SCENE_TOLOAD"), "ForestScene");
    EXPECT_EQ(run(5), std::vector<std::string>{"StartScene"});
}

}  // namespace
