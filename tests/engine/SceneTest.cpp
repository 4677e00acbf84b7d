/*
 * Checks how scenes are registered, looked up and loaded. The fixture registers four scenes whose
 * builders create a few marker objects, some with a Probe, and the tests then load scenes and look
 * for those objects by name or tag. Three ways of loading are compared: loadSceneNow acts before
 * it returns, loadScene waits for the end of the frame, and loadSceneAsync hands back an operation
 * to watch. Free functions such as find and loadScene take no runtime, so they depend on the world
 * that the fixture has created.
 */
#include "engine/scene/SceneRegistry.h"

#include <gtest/gtest.h>

#include "Probe.h"
#include "support/TestWorld.h"
#include "engine/core/Runtime.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Probe;

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scenes = world.runtime().scenes();
        // The builder captures the fixture and runs at each load, not here. Every load of "First"
        // therefore adds a new Probe that writes to the same journal.
        scenes.registerScene("First", 0, [this](Scene& s) {
            s.createObject("FirstRoot").addComponent<Probe>(j, "first");
        });
        scenes.registerScene("LoadingScene", 1, [](Scene& s) { s.createObject("Loading"); });
        scenes.registerScene("ForestScene", 2, [this](Scene& s) {
            GameObject& c = s.createObject("GameController");
            c.setTag("GameController");
            c.addComponent<Probe>(j, "forest");
            s.createObject("Terrain");
        });
        // Index -1 keeps a scene out of the numbered list; it can still be registered by name.
        scenes.registerScene("Hidden", -1, [](Scene& s) { s.createObject("H"); });
    }
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
};

TEST_F(SceneTest, RegistryKnowsNamesAndIndices) {
    auto& scenes = world.runtime().scenes();
    // Four scenes are registered, but the hidden one is not counted.
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), 3);
    EXPECT_EQ(scenes.buildIndexOf("ForestScene"), 2);
    EXPECT_EQ(scenes.buildIndexOf("Nope"), -1);
    EXPECT_EQ(scenes.nameOfBuildIndex(1), "LoadingScene");
    // -1 is no valid index for a lookup, even though "Hidden" was registered with it.
    EXPECT_EQ(scenes.nameOfBuildIndex(-1), "");
    // Name and index must each be unique: the first call repeats only a name, the second only an
    // index.
    EXPECT_THROW(scenes.registerScene("First", 5, [](Scene&) {}), std::invalid_argument);
    EXPECT_THROW(scenes.registerScene("Other", 0, [](Scene&) {}), std::invalid_argument);
    EXPECT_THROW(scenes.registerScene("", 7, [](Scene&) {}), std::invalid_argument);
    EXPECT_THROW(scenes.registerScene("NoBuilder", 7, nullptr), std::invalid_argument);
}

TEST_F(SceneTest, LoadReplacesEveryObjectAtEndOfFrame) {
    world.runtime().loadSceneNow("First");
    // Created outside any builder, to show that a load also clears objects added to the scene
    // afterwards.
    world.runtime().createObject("Stray");
    EXPECT_TRUE(loadScene("ForestScene"));
    EXPECT_NE(find("FirstRoot"), nullptr) << "the old scene stays until the frame ends";
    world.frames(1);
    EXPECT_EQ(find("FirstRoot"), nullptr);
    EXPECT_EQ(find("Stray"), nullptr);
    EXPECT_NE(findWithTag("GameController"), nullptr);
    EXPECT_EQ(activeSceneName(), "ForestScene");
    EXPECT_EQ(world.runtime().scenes().activeSceneBuildIndex(), 2);
    EXPECT_EQ(enginetest::only(j, "first:onDestroy").size(), 1u);
    // Woken at load; started before the next frame's updates.
    EXPECT_EQ(enginetest::only(j, "forest"), (Journal{"forest:awake", "forest:onEnable"}));
    world.frames(1);
    EXPECT_EQ(enginetest::only(j, "forest:start").size(), 1u);
}

TEST_F(SceneTest, LoadByIndexAndUnknownScenes) {
    EXPECT_TRUE(loadScene(1));
    world.frames(1);
    EXPECT_EQ(activeSceneName(), "LoadingScene");
    // A refused request returns false and leaves the active scene alone. loadSceneNow has no such
    // result and throws instead.
    EXPECT_FALSE(loadScene("Missing"));
    EXPECT_FALSE(loadScene(42));
    world.frames(1);
    EXPECT_EQ(activeSceneName(), "LoadingScene");
    EXPECT_THROW(world.runtime().loadSceneNow("Missing"), std::invalid_argument);
}

TEST_F(SceneTest, AsyncLoadCompletesOnLaterFrame) {
    world.runtime().loadSceneNow("LoadingScene");
    auto op = loadSceneAsync("ForestScene");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    world.frames(1);
    // Requested outside a frame: the next frame is already "later".
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(activeSceneName(), "ForestScene");
}

TEST_F(SceneTest, AsyncLoadRequestedInFrameWaitsOneMoreFrame) {
    struct Loader : Component {
        std::shared_ptr<AsyncOperation> op;
        void start() override { op = loadSceneAsync("ForestScene"); }
    };
    world.runtime().loadSceneNow("LoadingScene");
    Loader& l = world.runtime().createObject("Loader").addComponent<Loader>();
    world.frames(1);
    // The operation is copied out before the next frame, because the load destroys the Loader and
    // l must not be used after it.
    std::shared_ptr<AsyncOperation> op = l.op;
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(find("Loading"), nullptr) << "the loading scene keeps drawing meanwhile";
    // The request came from start in frame 1, so the scene is swapped in frame 2.
    world.frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(find("Terrain"), nullptr);
}

TEST_F(SceneTest, AsyncUnknownSceneFailsAtOnce) {
    auto op = loadSceneAsync("Missing");
    // Failure is reported through the operation itself, which is not null: it is done at once and
    // carries an error text. Callers that wait on isDone therefore do not hang.
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->error().empty());
}

TEST_F(SceneTest, LoadingSameSceneAgainBuildsFreshObjects) {
    world.runtime().loadSceneNow("ForestScene");
    // A handle, unlike a pointer, can be tested after its object is gone. It must turn false
    // although a new object named "Terrain" has taken the old one's place.
    ObjectHandle before = find("Terrain")->handle();
    loadScene("ForestScene");
    world.frames(1);
    EXPECT_FALSE(before);
    EXPECT_NE(find("Terrain"), nullptr);
}

}  // namespace
