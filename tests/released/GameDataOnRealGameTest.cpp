/*
 * Checks what a finished game reads from its stored data: the scene code of a level, the contact
 * entries, the description and the player's progress. The first two work on a dictionary passed in
 * by the test; the others find their data through the shared preferences and the data folder, so a
 * test sets those up before it calls. Progress lives in the file raceDoneList, one entry a line in
 * the form won#unlocked, and both the queries and setRaceDone work on that file.
 */
#include "released/GameDataOnRealGame.h"

#include "engine/platform/Preferences.h"
#include "storage/TempFolder.h"

namespace {

using forgeon::released::GameDataOnRealGame;
using forgeon::storage::OrderedDictionary;
using forgeon::testing::readBytes;
using forgeon::testing::writeBytes;

class GameDataOnRealGameTest : public forgeon::testing::StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        // Identifier and game name together form the description's file name,
        // relgame00001_gameDescription_Outbreak, and the game name is also the fallback text.
        prefs().setString("UNIQUE_IDENTIFIER", "relgame00001");
        prefs().setString("GAME_NAME", "Outbreak");
    }
    engine::Preferences& prefs() { return engine::Preferences::shared(); }
    // Replaces the whole list, so a case sees its own entries and none from the case before.
    void raceDone(std::string_view lines) { writeBytes(data() / "raceDoneList", lines); }
};

TEST_F(GameDataOnRealGameTest, SceneOfALevelNeverComesFromALevelWhoseNumberStartsTheSame) {
    // Level 10 comes first in stored order: a plain prefix match would give its code for level 1.
    const OrderedDictionary package = {
        {"CAVE_LEVEL_DATA_10_0", "USE_SKY_FOR_LEVEL=1"},
        {"CAVE_LEVEL_DATA_10_1", "SCENE_NAME_TYPE=CAVE"},
        {"FOREST_LEVEL_DATA_1_0", "LEVEL_LIGHT_COLOR=E6F5D0FF"},
        {"FOREST_LEVEL_DATA_1_1", "SCENE_NAME_TYPE=FOREST"},
        {"DESERT_LEVEL_DATA_2_0", "USE_SKY_FOR_LEVEL=2"},
        {"VILLAGE_LEVEL_DATA_3_0", "SCENE_NAME_TYPE=VILLAGE=extra"},
        {"EXT_DATA_INFO_TOTAL_LEVELS_NUMBER", "11"},
    };
    // Only the number is given, so the level is searched for under every scene code. Level 4 gives
    // an empty code although the stored total is 11.
    const struct {
        int level;
        const char* code;
    } cases[] = {
        {1, "FOREST"}, {10, "CAVE"}, {2, ""},  // level 2 has no scene-type line
        {3, "VILLAGE"},                          // up to a further "="
        {4, ""},                                 // no such level
    };
    for (const auto& c : cases) EXPECT_EQ(GameDataOnRealGame::getSceneNameForLevel(package, c.level), c.code) << c.level;
}

TEST_F(GameDataOnRealGameTest, ContactsAreStoredValuesAndTheNotSetValueIsEmpty) {
    const OrderedDictionary package = {
        {"EXT_DATA_INFO_gameWebUrl", "https://example.org/a?b=c\n"},
        {"EXT_DATA_INFO_gameSupportMail", "false"},
        {"EXT_DATA_INFO_gameTwitterPage", " https://twitter.example.org/x "},
    };
    // Values come back untouched, with their trailing line break, outer blanks and further "=".
    EXPECT_EQ(GameDataOnRealGame::getWebPage(package), "https://example.org/a?b=c\n");
    // The stored word "false" means not set and reads the same as the missing key below.
    EXPECT_EQ(GameDataOnRealGame::getDevEMail(package), "");
    EXPECT_EQ(GameDataOnRealGame::getTwitterPage(package), " https://twitter.example.org/x ");
    EXPECT_EQ(GameDataOnRealGame::getFacebookPage(package), "");
}

TEST_F(GameDataOnRealGameTest, DescriptionIsTheFileTextOrTheGameNameWithoutAFile) {
    EXPECT_EQ(GameDataOnRealGame::getGameDescription(), "Outbreak");
    const auto file = data() / "relgame00001_gameDescription_Outbreak";
    writeBytes(file, "");
    EXPECT_EQ(GameDataOnRealGame::getGameDescription(), "") << "an empty file is an empty description";
    writeBytes(file, "\n");
    EXPECT_EQ(GameDataOnRealGame::getGameDescription(), "") << "the single-text file's terminator is no text";
    writeBytes(file, "Two lines\nof text\n");
    // One line end is taken off the end; the one between the lines stays.
    EXPECT_EQ(GameDataOnRealGame::getGameDescription(), "Two lines\nof text");
}

TEST_F(GameDataOnRealGameTest, WonAndUnlockedLevelsFollowTheRaceDoneList) {
    // In "0#1" the left number is the level won and the right one the level it opens. The first
    // list therefore opens 0, 1 and 2 but has wins for 0 and 1 alone.
    const struct {
        const char* list;
        std::vector<int> playable, won, neither;
    } cases[] = {
        {"0#0\n0#1\n1#2\n", {0, 1, 2}, {0, 1}, {3}},
        {"0#0\n3\n", {0}, {3}, {1, 2}},  // a bare entry counts as won and unlocks nothing
    };
    for (const auto& c : cases) {
        raceDone(c.list);
        for (int level : c.playable) EXPECT_TRUE(GameDataOnRealGame::canPlayLevel(level)) << c.list << level;
        for (int level : c.won) EXPECT_TRUE(GameDataOnRealGame::isLevelDone(level)) << c.list << level;
        for (int level : c.neither) {
            EXPECT_FALSE(GameDataOnRealGame::canPlayLevel(level)) << c.list << level;
            EXPECT_FALSE(GameDataOnRealGame::isLevelDone(level)) << c.list << level;
        }
    }
    // Level 3 is won but not playable, so the two queries do not imply each other, and it fits
    // none of the lists above.
    EXPECT_FALSE(GameDataOnRealGame::canPlayLevel(3)) << "the bare 3 unlocks nothing";
}

TEST_F(GameDataOnRealGameTest, AFreshListIsSeededAndAWinUnlocksTheNextLevel) {
    // This first query writes the seed "0#0", which is read back below before any win. Equal
    // numbers on both sides open level 0 without counting as a win.
    EXPECT_TRUE(GameDataOnRealGame::canPlayLevel(0));
    EXPECT_FALSE(GameDataOnRealGame::isLevelDone(0)) << "open, not won, before any win";
    EXPECT_FALSE(GameDataOnRealGame::canPlayLevel(1));
    EXPECT_EQ(readBytes(data() / "raceDoneList"), "0#0\n");
    // The win is appended as "0#1" and the seed stays: level 0 is now on the left of an entry that
    // opens another level, which makes it won.
    ASSERT_TRUE(GameDataOnRealGame::setRaceDone(0).ok());
    EXPECT_TRUE(GameDataOnRealGame::isLevelDone(0));
    EXPECT_TRUE(GameDataOnRealGame::canPlayLevel(1));
    EXPECT_FALSE(GameDataOnRealGame::isLevelDone(1));
    EXPECT_EQ(readBytes(data() / "raceDoneList"), "0#0\n0#1\n");
}

}  // namespace
