/*
 * Exercises the resource store of a runtime: object templates, pictures, texts, typed assets and
 * the folder it falls back on for names that were not registered. Each test builds its own
 * TestWorld and works on that world's runtime, so nothing registered in one test is visible in the
 * next. The last two tests look at the world itself, namely at the temporary folders and the
 * preferences it supplies.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestWorld.h"
#include "engine/core/Runtime.h"
#include "engine/image/Image.h"

using namespace engine;

namespace {

struct Counter : Component {
    int value = 0;
};

TEST(Resources, TemplateInstancesAreIndependentAndKeepName) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    // The builder fills in an object that already exists as the root. Since it adds new components
    // and children for an instance, two instances share no state.
    rt.resources().addTemplate("EnemyRow", [](GameObject& root) {
        root.addComponent<Counter>();
        root.createChild("Label").createChild("Text");
    });
    GameObject& parent = rt.createObject("List");
    GameObject& a = rt.instantiate("EnemyRow", &parent);
    // Same template through the other overload, which takes the template itself instead of its
    // name.
    GameObject& b = rt.instantiate(*rt.resources().findTemplate("EnemyRow"), &parent);
    EXPECT_EQ(a.name(), "EnemyRow");
    EXPECT_EQ(b.name(), "EnemyRow");
    EXPECT_NE(&a, &b);
    EXPECT_EQ(parent.childCount(), 2u);
    a.getComponent<Counter>()->value = 5;
    // Renaming changes the paths below a only: "Label/Text" must still resolve from b.
    a.find("Label")->setName("Changed");
    EXPECT_EQ(b.getComponent<Counter>()->value, 0);
    EXPECT_NE(b.find("Label/Text"), nullptr);
    EXPECT_NE(a.find("Label/Text"), b.find("Label/Text"));
    // Destruction is completed by the frame that follows, so the children are counted after
    // frames(1).
    destroy(a);
    world.frames(1);
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_NE(b.find("Label"), nullptr);
    EXPECT_THROW(rt.instantiate("Missing"), std::invalid_argument);
}

TEST(Resources, InstanceIsPlacedBeforeItWakes) {
    struct WhereAmI : Component {
        // Filled in during awake, so it shows where the object stood at that moment and not where
        // it ended up later.
        Vec3 atAwake;
        void awake() override { atAwake = gameObject().worldPosition(); }
    };
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    rt.resources().addTemplate("Zombie", [](GameObject& root) { root.addComponent<WhereAmI>(); });
    GameObject& spawnRoot = rt.createObject("_EnemiesSpawnPositions");
    // The parent is moved away from the origin to tell world from local placement. The position
    // passed to instantiate is a world position, so x must read 5 and not 105; the local x under
    // this parent is -95.
    spawnRoot.transform.position = {100, 0, 0};
    GameObject& z = rt.instantiate(*rt.resources().findTemplate("Zombie"), Vec3{5, 1, 2}, Quat::euler(0, 90, 0), &spawnRoot);
    EXPECT_EQ(z.parent(), &spawnRoot);
    Vec3 p = z.getComponent<WhereAmI>()->atAwake;
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_NEAR(p.z, 2, 1e-4);
}

TEST(Resources, PicturesTextsAndTypedAssets) {
    testsupport::TestWorld world;
    Resources& res = world.runtime().resources();
    auto img = std::make_shared<Image>(2, 2, Color32{1, 2, 3, 4});
    res.addPicture("icon", img);
    res.addText("EN_info", "hello");
    struct Catalogue {
        int levels = 3;
    };
    res.emplaceAsset<Catalogue>("catalogue");
    EXPECT_EQ(res.picture("icon"), img);
    EXPECT_EQ(res.picture("none"), nullptr);
    EXPECT_EQ(res.text("EN_info"), "hello");
    EXPECT_FALSE(res.text("IT_info"));
    ASSERT_TRUE(res.getAsset<Catalogue>("catalogue"));
    EXPECT_EQ(res.getAsset<Catalogue>("catalogue")->levels, 3);
    // The name exists but holds a Catalogue. A lookup has to match both name and type, and a
    // mismatch gives null just as an unknown name does.
    EXPECT_EQ(res.getAsset<int>("catalogue"), nullptr) << "wrong type gives nothing";
    EXPECT_EQ(res.getAsset<Catalogue>("none"), nullptr);
}

TEST(Resources, AssetFolderServesUnregisteredNamesSafely) {
    testsupport::TestWorld world;
    Resources& res = world.runtime().resources();
    auto folder = world.folder() / "assets";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // looked up.
    std::ofstream(folder / "RU_info.txt") << "privet";
    ASSERT_TRUE(Image(3, 1, Color32{9, 9, 9, 255}).savePng(folder / "sky.png"));
    std::ofstream(world.folder() / "secret.txt") << "outside";
    // Lookups add the extension themselves: text "RU_info" finds RU_info.txt and picture "sky"
    // finds sky.png.
    res.setAssetFolder(folder);
    EXPECT_EQ(res.text("RU_info"), "privet");
    ASSERT_TRUE(res.picture("sky"));
    EXPECT_EQ(res.picture("sky")->width(), 3);
    // secret.txt really exists one level above the asset folder, so an empty result shows that the
    // name was refused and not merely missing.
    EXPECT_FALSE(res.text("../secret"));
    EXPECT_FALSE(res.text("/etc/passwd"));
}

}  // namespace

#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"

namespace {
TEST(TestWorldFolders, RuntimeUsesTheWorldsTemporaryFolders) {
    testsupport::TestWorld world;
    EXPECT_EQ(engine::Folders::dataFolder(), world.dataFolder());
    EXPECT_EQ(engine::Folders::configFolder(), world.configFolder());
    // No save call follows: the value must reach the file as part of setting it.
    engine::Preferences::shared().setString("SCENE_TOLOAD", "ForestScene");
    EXPECT_TRUE(std::filesystem::exists(world.configFolder() / engine::Preferences::kFileName));
}
TEST(TestWorldFolders, EachWorldStartsWithEmptyPreferences) {
    testsupport::TestWorld world;
    // The test above stores this key through the same shared object, so finding it here would mean
    // that preferences leak from one world to the next.
    EXPECT_FALSE(engine::Preferences::shared().hasKey("SCENE_TOLOAD"));
}
}  // namespace
