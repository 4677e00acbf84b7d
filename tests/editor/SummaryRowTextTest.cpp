// The save summary's words: what coded entries mean, and how many lines a row needs.
#include <gtest/gtest.h>

#include <memory>

#include "support/TestWorld.h"
#include "editor/SummaryRowText.h"
#include "engine/platform/Preferences.h"
#include "storage/CatalogueLoader.h"
#include "storage/GameDataScriptable.h"

using forgeon::editor::readableSummaryRow;
using forgeon::editor::wrappedLineCount;

// The catalogue holds one enemy (code 4) and one weapon (code 2), so the cases can set a known
// code against an unknown one: weapon 2 reads as Shotgun, weapon 9 as item 9.
TEST(SummaryRowText, CodedEntriesAreSaidInWords) {
    forgeon::storage::GameDataScriptable catalogue;
    catalogue.userEnemiesData.push_back({});
    catalogue.userEnemiesData.back().EnemyCode = "4";
    catalogue.userEnemiesData.back().EnemyName = "Brute";
    catalogue.userPlayerWeaponsData.push_back({});
    catalogue.userPlayerWeaponsData.back().weaponCode = "2";
    catalogue.userPlayerWeaponsData.back().weaponName = "Shotgun";

    // The two literals join into one string. A # ends the record's name and an @ parts the
    // KEY=VALUE fields; ENEMY_TYPE and LEVEL add nothing to the expected words.
    const char* record =
        "ENEMY_SPAWN_DATA#POS_ON_SCENE=7@RESURRECT_TIMES=1@SPAWN_NUMBER=3@HUNT_AT_METER=20@"
        "START_SHOOT_AT_METER=10@ENEMY_CODE=4@ENEMY_TYPE=0@LEVEL=0";
    // A null catalogue is allowed and leaves the bare code in the text, as in "enemy 4". An empty
    // expected string means that the row has no wording.
    const struct {
        const char* row;
        const forgeon::storage::GameDataScriptable* catalogue;
        const char* words;
    } cases[] = {
        {record, &catalogue, "Position 7: 3 x Brute, comes back 1 time, hunts from 20 m, shoots from 10 m"},
        {record, nullptr, "Position 7: 3 x enemy 4, comes back 1 time, hunts from 20 m, shoots from 10 m"},
        {"PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=2", &catalogue, "The player carries: Shotgun"},
        {"PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=9", &catalogue, "The player carries: item 9"},
        {"PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_2=3", &catalogue, "Cartridges for Shotgun: 3"},
        {"PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_2=10000", &catalogue, "Cartridges for Shotgun: unlimited"},
        {"PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_x=3", &catalogue, ""},
        {"USE_FOG_ON_SCENE=TRUE", &catalogue, ""},
        {"*** Not Enemies Found NOT SAVED ***", &catalogue, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(readableSummaryRow(c.row, c.catalogue), c.words) << c.row;
}

TEST(SummaryRowText, LinesGrowWithTheTextAndCountCharactersNotBytes) {
    // 16-point text, 100 wide: about ten glyphs a line.
    EXPECT_EQ(wrappedLineCount("", 100, 16), 1);
    EXPECT_EQ(wrappedLineCount("short", 100, 16), 1);
    // Twenty-five glyphs at ten a line fill two lines and leave five for a third.
    EXPECT_EQ(wrappedLineCount(std::string(25, 'x'), 100, 16), 3);
    EXPECT_EQ(wrappedLineCount("one\ntwo\nthree", 100, 16), 3);
    // Ten two-byte letters are ten glyphs, one line.
    std::string cyrillic;
    // These two bytes are one letter in UTF-8, so the string is 20 bytes long; counting bytes
    // would give two lines.
    for (int i = 0; i < 10; ++i) cyrillic += "\xD0\x96";
    EXPECT_EQ(wrappedLineCount(cyrillic, 100, 16), 1);
    // The enemy record of the summary needs more than one line in its row.
    EXPECT_GT(wrappedLineCount(std::string(146, 'E'), 592, 16), 1);
}

TEST(SummaryRowText, TheWordsFollowTheChosenLanguage) {
    testsupport::TestWorld world;
    world.runtime().makeCurrent();
    auto catalogue = std::make_shared<forgeon::storage::GameDataScriptable>();
    catalogue->userPlayerWeaponsData.push_back({});
    catalogue->userPlayerWeaponsData.back().weaponCode = "2";
    catalogue->userPlayerWeaponsData.back().weaponName = "Shotgun";
    // Each entry is language, key and text, with {0}, {1} standing for the values. Weapon 2 has
    // its own entry, whose name must win over Shotgun from the catalogue.
    catalogue->translateOriginalEnData = {
        {"ru", "SummaryCartridges", "Магазины ({0}): {1}"},
        {"ru", "SummaryUnlimited", "без ограничений"},
        {"ru", "LabelToggle_Player_Stuff_weapon_2", "Дробовик"},
        {"ru", "SummaryEnemyRow", "Позиция {0}: {1} x {2}, возвращений: {3}"},
        {"ru", "SummaryTimesMany", "{0}"},
        {"ru", "SummaryEnemy", "враг {0}"},
    };
    world.runtime().resources().addAsset<forgeon::storage::GameDataScriptable>(
        std::string(forgeon::storage::kCatalogueResourceName), catalogue);
    // Both settings must be stored before the first call below; ASSERT ends the test if a write
    // fails, since the comparisons would then mean nothing.
    ASSERT_TRUE(engine::Preferences::shared().setString("LANGUAGE_CODE", "ru").ok());
    ASSERT_TRUE(engine::Preferences::shared().setString("USE_LANGUAGE_CODE", "true").ok());
    EXPECT_EQ(readableSummaryRow("PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_2=10000", catalogue.get()),
              "Магазины (Дробовик): без ограничений");
    // This record has no hunting or shooting distance, so the text leaves both out. Enemy 9 is not
    // in the catalogue and falls back to the SummaryEnemy text.
    EXPECT_EQ(readableSummaryRow("ENEMY_SPAWN_DATA#POS_ON_SCENE=7@RESURRECT_TIMES=5@SPAWN_NUMBER=3@ENEMY_CODE=9",
                                 catalogue.get()),
              "Позиция 7: 3 x враг 9, возвращений: 5");
}
