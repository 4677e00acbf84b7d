// The save summary's words: a sentence for every entry, and how many lines a row needs.
#include <gtest/gtest.h>

#include <memory>

#include "support/TestWorld.h"
#include "editor/SummaryRowText.h"
#include "engine/platform/Preferences.h"
#include "storage/CatalogueLoader.h"
#include "storage/GameDataScriptable.h"

using forgeon::editor::summarySentence;
using forgeon::editor::wrappedLineCount;

// Each case pairs a stored row with its exact sentence, with and without a catalogue to look names
// up in.
TEST(SummaryRowText, CodedEntriesAreSaidInWords) {
    forgeon::storage::GameDataScriptable catalogue;
    // Codes are held as strings and matched with the digits in a row, so ENEMY_CODE=4 finds
    // "Brute" and a key ending in CODE_2 finds "Shotgun".
    catalogue.userEnemiesData.push_back({});
    catalogue.userEnemiesData.back().EnemyCode = "4";
    catalogue.userEnemiesData.back().EnemyName = "Brute";
    catalogue.userPlayerWeaponsData.push_back({});
    catalogue.userPlayerWeaponsData.back().weaponCode = "2";
    catalogue.userPlayerWeaponsData.back().weaponName = "Shotgun";

    // Without option records the enemy is said with its numbers.
    const char* record =
        "ENEMY_SPAWN_DATA#POS_ON_SCENE=7@RESURRECT_TIMES=1@SPAWN_NUMBER=3@HUNT_AT_METER=20@"
        "START_SHOOT_AT_METER=10@ENEMY_CODE=4@ENEMY_TYPE=0@LEVEL=0";
    // The cases cover the fallbacks too. A null catalogue or an unlisted code gives the bare code,
    // as in "enemy 4" and "item 9". A cartridge count of 10000 reads as unlimited, and a key whose
    // code is not a number, such as "x", gets the same sentence as an unknown entry.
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
        {"PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_x=3", &catalogue, "An entry this editor does not write (see Details)"},
        {"SCENE_NAME_TYPE=FOREST", &catalogue, "Environment: Forest"},
        {"LEVEL_LIGHT_COLOR=FFEEDDFF", &catalogue, "Light colour: #FFEEDDFF"},
        {"USE_SKY_FOR_LEVEL=2", &catalogue, "Sky: 2"},
        {"USE_FOG_ON_SCENE=TRUE", &catalogue, "Fog on"},
        {"LEVEL_FOG_DENSITY=35", &catalogue, "Fog density: 35"},
        {"LEVEL_EXTRA_STUFF_TO_USE=USE_MINES", &catalogue, "Mines on the ground"},
        {"CUSTOM_GAME_ICON_EXISTS=False", &catalogue, "The game uses a built-in icon picture"},
        {"*** Not Enemies Found NOT SAVED ***", &catalogue, "No enemy is placed yet: the game cannot be saved"},
        {"SOMETHING_ELSE=1", &catalogue, "An entry this editor does not write (see Details)"},
    };
    // The row is added to the failure message, since all cases share this one line.
    for (const auto& c : cases) EXPECT_EQ(summarySentence(c.row, c.catalogue), c.words) << c.row;
}

TEST(SummaryRowText, LinesGrowWithTheTextAndCountCharactersNotBytes) {
    // 16-point text, 100 wide: about ten glyphs a line.
    EXPECT_EQ(wrappedLineCount("", 100, 16), 1);
    // Empty text still takes one line, so a row never gets a height of zero lines.
    EXPECT_EQ(wrappedLineCount("short", 100, 16), 1);
    // At ten glyphs a line, 25 letters fill two lines and start a third.
    EXPECT_EQ(wrappedLineCount(std::string(25, 'x'), 100, 16), 3);
    // Each newline starts a line of its own, however short the text before it: 13 characters would
    // otherwise fit on two lines.
    EXPECT_EQ(wrappedLineCount("one\ntwo\nthree", 100, 16), 3);
    // Ten two-byte letters are ten glyphs, one line.
    std::string cyrillic;
    // The two bytes are the UTF-8 form of one Cyrillic letter. The loop makes 20 bytes, which
    // would give two lines if bytes were counted.
    for (int i = 0; i < 10; ++i) cyrillic += "\xD0\x96";
    EXPECT_EQ(wrappedLineCount(cyrillic, 100, 16), 1);
    // The enemy record of the summary needs more than one line in its row.
    EXPECT_GT(wrappedLineCount(std::string(146, 'E'), 592, 16), 1);
}

// Covers translated templates, option lists with their nearest choice, and the return to English
// when translation is switched off.
TEST(SummaryRowText, TheWordsFollowTheChosenLanguage) {
    testsupport::TestWorld world;
    world.runtime().makeCurrent();
    auto catalogue = std::make_shared<forgeon::storage::GameDataScriptable>();
    catalogue->userPlayerWeaponsData.push_back({});
    catalogue->userPlayerWeaponsData.back().weaponCode = "2";
    catalogue->userPlayerWeaponsData.back().weaponName = "Shotgun";
    // Each record is a language, a key and a text. {0}, {1} and so on are filled by position, and
    // "|" separates the choices of a list. In the Russian enemy sentence below, SPAWN_NUMBER=3
    // selects the third choice, HUNT_AT_METER=0 the first, START_SHOOT_AT_METER=20 the third and
    // RESURRECT_TIMES=5 the fourth. There is no Russian record for the fog sentence, so that
    // result keeps the English "Fog density" around a Russian choice.
    catalogue->translateOriginalEnData = {
        {"ru", "SummaryCartridges", "Магазины ({0}): {1}"},
        {"ru", "SummaryUnlimited", "без ограничений"},
        {"ru", "LabelToggle_Player_Stuff_weapon_2", "Дробовик"},
        {"ru", "SummaryEnemySentence", "Позиция {0}: {1} · {2} · {3} · {4} · {5}"},
        {"ru", "SummaryEnemy", "враг {0}"},
        {"ru", "DropdownHowManyEnemyWave", "1 враг|2 врага|3 врага|5 врагов"},
        {"ru", "DropdownHuntAtMeter", "Охотится сразу|Охотится с 30 м|Охотится с 60 м|Охотится со 100 м"},
        {"ru", "DropdownStartShootAtMeter", "Стреляет с 2 м|Стреляет с 10 м|Стреляет с 20 м|Стреляет с 50 м|Стреляет со 100 м"},
        {"ru", "DropdownResurrectTimes", "Не возвращается|Возвращается раз|Возвращается дважды|Возвращается 5 раз"},
        {"ru", "DropdownFogDensity", "Очень слабый|Слабый|Средний|Густой|Очень густой"},
        {"en", "DropdownHowManyEnemyWave", "1 enemy|2 enemies|3 enemies|5 enemies"},
        {"en", "DropdownHuntAtMeter", "Hunts from the start|Hunts at 30 m|Hunts at 60 m|Hunts at 100 m"},
        {"en", "DropdownResurrectTimes", "Never comes back|Comes back once|Comes back twice|Comes back 5 times"},
    };
    // The same catalogue is registered as a resource and passed to summarySentence by raw pointer;
    // the local shared_ptr keeps that pointer valid to the end of the test.
    world.runtime().resources().addAsset<forgeon::storage::GameDataScriptable>(
        std::string(forgeon::storage::kCatalogueResourceName), catalogue);
    ASSERT_TRUE(engine::Preferences::shared().setString("LANGUAGE_CODE", "ru").ok());
    ASSERT_TRUE(engine::Preferences::shared().setString("USE_LANGUAGE_CODE", "true").ok());
    // The translated weapon label wins over the catalogue's own "Shotgun", and 10000 takes the
    // translated word for unlimited.
    EXPECT_EQ(summarySentence("PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_2=10000", catalogue.get()),
              "Магазины (Дробовик): без ограничений");
    // The enemy in the words of the enemy panel's own choices.
    EXPECT_EQ(summarySentence("ENEMY_SPAWN_DATA#POS_ON_SCENE=7@RESURRECT_TIMES=5@SPAWN_NUMBER=3@HUNT_AT_METER=0@"
                              "START_SHOOT_AT_METER=20@ENEMY_CODE=9@ENEMY_TYPE=1@LEVEL=0",
                              catalogue.get()),
              "Позиция 7: враг 9 · 3 врага · Охотится сразу · Стреляет с 20 м · Возвращается 5 раз");
    // A value between two choices is said as the nearest one.
    EXPECT_EQ(summarySentence("LEVEL_FOG_DENSITY=30", catalogue.get()), "Fog density: Густой");
    // A walker does not shoot: its sentence leaves the distance out.
    ASSERT_TRUE(engine::Preferences::shared().setString("USE_LANGUAGE_CODE", "false").ok());
    // LANGUAGE_CODE is still "ru" here, so the English result shows that the switch alone decides.
    // With option records present, ENEMY_TYPE=0 drops the shooting part, while ENEMY_TYPE=1 above
    // kept it. Code 9 is not in the catalogue and stays a number.
    EXPECT_EQ(summarySentence("ENEMY_SPAWN_DATA#POS_ON_SCENE=2@RESURRECT_TIMES=0@SPAWN_NUMBER=1@HUNT_AT_METER=30@"
                              "START_SHOOT_AT_METER=2@ENEMY_CODE=9@ENEMY_TYPE=0@LEVEL=0",
                              catalogue.get()),
              "Position 2: enemy 9 · 1 enemy · Hunts at 30 m · Never comes back");
}
