/*
 * Pins down the text of stored file names, the lookup between scene codes and scene names, and the
 * reset of class-wide state. The first tests pass the identifier and game name as arguments, while
 * the fixture-based one puts both into the shared preferences first, because the shorter overloads
 * take them from there. The last test changes static fields of GameData and PlayContext and
 * expects engine::resetClassWideState to bring them back to empty, zero or false. StorageFixture
 * calls that same reset around its tests.
 */
#include "storage/GameFileNames.h"
#include "storage/ListOfGameScenesCode.h"
#include "storage/PreferenceKeys.h"
#include "storage/StorageCommon.h"

#include "TempFolder.h"

namespace {

using forgeon::storage::GameFileNames;
using forgeon::storage::ListOfGameScenesCode;
using forgeon::storage::PreferenceKeys;
using forgeon::storage::StorageCommon;
using GW = forgeon::storage::GameFileNames::GameWide;

TEST(GameFileNamesTest, NamesOfAGame) {
    EXPECT_EQ(GameFileNames::levelFile("a1b2c3d4e5f6", 2, "Zombies"), "a1b2c3d4e5f6_GAME_LEVELS_2_Zombies");
    struct Case {
        GW kind;
        const char* name;
    };
    // Package is the odd one out: its middle part is GAME_COMPLETE, not a word starting with a
    // small "game" like the other kinds.
    const Case cases[] = {{GW::Description, "id_gameDescription_G"}, {GW::WebUrl, "id_gameWebUrl_G"},
                          {GW::SupportMail, "id_gameSupportMail_G"},  {GW::FacebookPage, "id_gameFacebookPage_G"},
                          {GW::TwitterPage, "id_gameTwitterPage_G"},  {GW::IconCode, "id_gameIconCode_G"},
                          {GW::LevelsIntro, "id_gameLevelsIntro_G"},  {GW::Package, "id_GAME_COMPLETE_G"}};
    for (const auto& c : cases) EXPECT_EQ(GameFileNames::gameWideFile(c.kind, "id", "G"), c.name);
}

TEST(GameFileNamesTest, LevelNumberIsFieldThree) {
    // Ties the name builder to the parser. Split at underscores, the name gives a1b2c3d4e5f6,
    // GAME, LEVELS, 12, My, Game, so the number is field three counted from zero, and the
    // underscore inside My_Game comes too late to shift it.
    EXPECT_EQ(StorageCommon::levelNumberOfFileName(GameFileNames::levelFile("a1b2c3d4e5f6", 12, "My_Game")), 12);
}

class CurrentGameNames : public forgeon::testing::StorageFixture {};

TEST_F(CurrentGameNames, UseTheStoredIdentifierAndGameName) {
    engine::Preferences::shared().setString(PreferenceKeys::UNIQUE_IDENTIFIER, "abcdefghijk");
    engine::Preferences::shared().setString(PreferenceKeys::GAME_NAME, "Zombies");
    EXPECT_EQ(GameFileNames::levelFile(0), "abcdefghijk_GAME_LEVELS_0_Zombies");
    EXPECT_EQ(GameFileNames::gamePackageFile(), "abcdefghijk_GAME_COMPLETE_Zombies");
    // Only the game name changes here, which shows that it is read from the preferences on each
    // call and not remembered from the first one.
    engine::Preferences::shared().setString(PreferenceKeys::GAME_NAME, "Other");
    EXPECT_EQ(GameFileNames::gameWideFile(GW::IconCode), "abcdefghijk_gameIconCode_Other");
}

TEST(ListOfGameScenesCodeTest, CodesAndScenes) {
    EXPECT_EQ(ListOfGameScenesCode::all.size(), 7u);
    EXPECT_EQ(ListOfGameScenesCode::sceneNameOf("FOREST"), "ForestScene");
    EXPECT_EQ(ListOfGameScenesCode::sceneNameOf(ListOfGameScenesCode::volcano), "VolcanoScene");
    // Codes are matched with their case, and an unknown code gives nullopt instead of an empty
    // name.
    EXPECT_EQ(ListOfGameScenesCode::sceneNameOf("forest"), std::nullopt);
    EXPECT_EQ(ListOfGameScenesCode::codeOfScene("CaveScene"), "CAVE");
}

}  // namespace

#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "engine/core/ClassWideState.h"

namespace {

TEST(StorageStateReset, EveryClassWideValueBackToAFreshStart) {
    using forgeon::storage::GameData;
    using forgeon::storage::PlayContext;
    // The values set here all differ from the expected reset values, so a field that the reset
    // leaves out fails its own check below.
    GameData::gameName = "Zombies";
    GameData::PlayerName = "kel";
    GameData::TotalLevelNumber = 3;
    GameData::workingOnLevelNumber = 2;
    GameData::workingOnLevelSceneType = "CAVE";
    GameData::workingGameIconIdx = 5;
    GameData::canSaveTheGame = true;
    GameData::isGameInPlayMode = true;
    PlayContext::GameName = "Zombies";
    PlayContext::CurrentGameLevelCode = 4;
    PlayContext::loadSceneJustForView = true;
    engine::resetClassWideState();
    EXPECT_EQ(GameData::gameName, "");
    EXPECT_EQ(GameData::PlayerName, "");
    EXPECT_EQ(GameData::TotalLevelNumber, 0);
    EXPECT_EQ(GameData::workingOnLevelNumber, 0);
    EXPECT_EQ(GameData::workingOnLevelSceneType, "");
    EXPECT_EQ(GameData::workingGameIconIdx, 0);
    EXPECT_FALSE(GameData::canSaveTheGame);
    EXPECT_FALSE(GameData::isGameInPlayMode);
    EXPECT_EQ(PlayContext::GameName, "");
    EXPECT_EQ(PlayContext::CurrentGameLevelCode, 0);
    EXPECT_FALSE(PlayContext::loadSceneJustForView);
}

}  // namespace
