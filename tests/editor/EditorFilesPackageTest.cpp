// The game package as written to and read back from the data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/TestWorld.h"
#include "editor/EditorFiles.h"
#include "engine/platform/Preferences.h"
#include "storage/GameData.h"
#include "storage/GameFileNames.h"
#include "storage/StorageCommon.h"

namespace files = forgeon::editor::files;
using forgeon::storage::GameFileNames;
using forgeon::storage::StorageCommon;

namespace {

// Googletest builds a new fixture, and with it a new world, for each test. The methods below write
// level files and read raw bytes back, so a test can compare the package with what was put in.
class PackageFiles : public ::testing::Test {
protected:
    testsupport::TestWorld world;

    void SetUp() override {
        world.runtime().makeCurrent();
        engine::Preferences::shared().setString("UNIQUE_IDENTIFIER", "abcdefghijk1");
        engine::Preferences::shared().setString("GAME_NAME", "Zombies");
    }

    // A failed ASSERT in this helper returns from the helper only; the calling test records the
    // failure and carries on.
    static void level(int n, const std::vector<std::string>& entries) {
        ASSERT_TRUE(StorageCommon::saveStringList(entries, GameFileNames::levelFile(n)));
    }
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // vector, so two missing files would compare equal.
    std::vector<char> bytesOf(const std::string& name) {
        std::ifstream in(world.dataFolder() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace

TEST_F(PackageFiles, ForestGameWithTwoLevelsHasTheExactEntriesInOrder) {
    level(0, {"LEVEL_LIGHT_COLOR=FFFFFFFF", "SCENE_NAME_TYPE=FOREST"});
    level(1, {"SCENE_NAME_TYPE=FOREST", "USE_FOG_ON_SCENE=TRUE", "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=3"});
    // The text is expected back as "About" with a newline. The four game-wide texts that are not
    // saved here appear as "false" instead of being left out.
    ASSERT_TRUE(StorageCommon::saveFile(GameFileNames::gameWideFile(GameFileNames::GameWide::Description), "About"));
    // Intro lines are split at "=", unlike level lines: the part before it joins the key, and
    // "Run=fast" keeps only "Run".
    ASSERT_TRUE(StorageCommon::saveStringList(
        std::vector<std::string>{"LEVEL_INTRO_CODE_0=Hello", "LEVEL_INTRO_CODE_1=Run=fast"},
        GameFileNames::gameWideFile(GameFileNames::GameWide::LevelsIntro)));

    ASSERT_TRUE(files::writePackage(files::packageFileName(), files::collectGamePackage(2)).ok());
    auto read = files::readPackage(GameFileNames::gamePackageFile());
    ASSERT_TRUE(read);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"FOREST_LEVEL_DATA_0_0", "LEVEL_LIGHT_COLOR=FFFFFFFF"},
        {"FOREST_LEVEL_DATA_0_1", "SCENE_NAME_TYPE=FOREST"},
        {"FOREST_LEVEL_DATA_1_0", "SCENE_NAME_TYPE=FOREST"},
        {"FOREST_LEVEL_DATA_1_1", "USE_FOG_ON_SCENE=TRUE"},
        {"FOREST_LEVEL_DATA_1_2", "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=3"},
        {"EXT_DATA_INFO_gameDescription", "About\n"},
        {"EXT_DATA_INFO_gameWebUrl", "false"},
        {"EXT_DATA_INFO_gameSupportMail", "false"},
        {"EXT_DATA_INFO_gameFacebookPage", "false"},
        {"EXT_DATA_INFO_gameTwitterPage", "false"},
        {"EXT_DATA_INFO_LEVEL_INTRO_CODE_0", "Hello"},
        {"EXT_DATA_INFO_LEVEL_INTRO_CODE_1", "Run"},
        {"EXT_DATA_INFO_TOTAL_LEVELS_NUMBER", "2"},
    };
    // Comparing the whole vector also catches an extra entry or a changed order.
    EXPECT_EQ(read->entries().entries(), expected);
}

TEST_F(PackageFiles, WritingTwiceGivesTheSameBytes) {
    level(0, {"SCENE_NAME_TYPE=DESERT", "A=1"});
    ASSERT_TRUE(files::writePackage(files::packageFileName(), files::collectGamePackage(1)).ok());
    const auto first = bytesOf(files::packageFileName());
    ASSERT_TRUE(files::writePackage(files::packageFileName(), files::collectGamePackage(1)).ok());
    EXPECT_EQ(bytesOf(files::packageFileName()), first);
    // Rules out the case where both reads found nothing and matched for that reason.
    EXPECT_FALSE(first.empty());
}

// Level 0 has no scene type, so its key starts with a bare underscore. Level 1 has no file and
// adds no entry. The total stays 3 because it is the number passed in, not the two files found.
TEST_F(PackageFiles, LevelWithoutFileOrSceneTypeStillLeavesTheOthers) {
    level(0, {"X=1"});
    level(2, {"SCENE_NAME_TYPE=CAVE", "Y=2"});
    const auto p = files::collectGamePackage(3);
    ASSERT_NE(p.find("_LEVEL_DATA_0_0"), nullptr);
    EXPECT_EQ(*p.find("CAVE_LEVEL_DATA_2_1"), "Y=2");
    EXPECT_EQ(p.find("CAVE_LEVEL_DATA_1_0"), nullptr);
    EXPECT_EQ(*p.find("EXT_DATA_INFO_TOTAL_LEVELS_NUMBER"), "3");
}

// Level 2 is left out on purpose: the count is the 3 files present, not the highest number plus
// one, and the numbers keep the gap.
TEST_F(PackageFiles, LevelNumbersAndCountComeFromTheFolder) {
    level(0, {"A=1"});
    level(1, {"A=1"});
    level(3, {"A=1"});
    EXPECT_EQ(files::levelFileCount(), 3);
    EXPECT_EQ(files::levelNumbers(), (std::vector<int>{0, 1, 3}));
}
