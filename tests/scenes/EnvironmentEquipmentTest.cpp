// Player equipment: weapon switches, the 2-second cartridge window, characters and level extras.
#include <algorithm>

#include "EnvironmentEditorFixture.h"
#include "editor/KelGameSavedDataController.h"

using namespace forgeon::editor;

using namespace envtest;

namespace {

// Compares whole lines, so an entry ending in code 1 is not mistaken for one ending in 11.
bool has(const std::vector<std::string>& lines, const std::string& entry) {
    return std::find(lines.begin(), lines.end(), entry) != lines.end();
}

// rfind with start 0 can match at the beginning of the line and nowhere else, which makes it a
// starts-with test. It finds a cartridge entry whatever count follows the equals sign.
bool hasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// A complete entry, fit for has(). The cartridge text below stops at the equals sign, so tests
// either append a count or use it as a prefix.
const std::string kWeapon3 = "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=3";
const std::string kCartridge3 = "PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_3=";

}  // namespace

class Equipment : public EnvironmentEditor {
protected:
    // The last press opens the equipment panel and with it starts the two-second window, so a test
    // body begins inside that window unless it waits first.
    void SetUp() override {
        EnvironmentEditor::SetUp();
        openLevel("DesertScene", "DESERT", 0);
        press("ButtonSetPlayerToUse");
    }
    // A tenth of a second past the two seconds, so the next switch change falls outside the
    // window.
    void afterWindow() { world.seconds(2.1); }
};

// Inside the window the switch writes the weapon entry and asks nothing. It has to go off again
// before the second try, because the question comes from a change to on. Index 6 then stands for
// 10000 cartridges, and the weapon and cartridge entries end up as the last two lines, in that
// order.
TEST_F(Equipment, CartridgeQuestionOpensOnlyAfterTheWindow) {
    setSwitch("Toggle_Player_Stuff_weapon_3", true);
    EXPECT_FALSE(shown("PanelAmnoLoaderChoice"));
    EXPECT_TRUE(has(levelLines(0), kWeapon3));
    EXPECT_FALSE(hasPrefix(levelLines(0), kCartridge3));
    setSwitch("Toggle_Player_Stuff_weapon_3", false);
    afterWindow();
    setSwitch("Toggle_Player_Stuff_weapon_3", true);
    ASSERT_TRUE(shown("PanelAmnoLoaderChoice"));
    EXPECT_EQ(text("TextCurrentAmnoCode"), "3");
    EXPECT_EQ(text("TextCurrentAmnoCodeIsOn"), "True");
    choose("PanelAmnoLoaderChoice/DropdownCartrigeNumber", 6);
    press("ButtonBackFromSetCartrigeNumber");
    EXPECT_FALSE(shown("PanelAmnoLoaderChoice"));
    const auto lines = levelLines(0);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], kWeapon3);
    EXPECT_EQ(lines.back(), kCartridge3 + "10000");
}

// Indexes 0 and 1 both store 1, while index 4 stores 4, so neither the plain index nor index plus
// one would pass. Switching off at the end of a round lets the next round's switch-on open the
// panel again.
TEST_F(Equipment, CountTableMapsIndexesZeroAndOneToOne) {
    afterWindow();
    for (int index : {0, 1, 4}) {
        setSwitch("Toggle_Player_Stuff_weapon_3", true);
        choose("PanelAmnoLoaderChoice/DropdownCartrigeNumber", index);
        press("ButtonBackFromSetCartrigeNumber");
        EXPECT_EQ(levelLines(0).back(), kCartridge3 + (index == 4 ? "4" : "1")) << index;
        setSwitch("Toggle_Player_Stuff_weapon_3", false);
    }
}

TEST_F(Equipment, SwitchingOffInsideTheWindowKeepsTheCartridgeEntry) {
    afterWindow();
    setSwitch("Toggle_Player_Stuff_weapon_3", true);
    choose("PanelAmnoLoaderChoice/DropdownCartrigeNumber", 2);
    press("ButtonBackFromSetCartrigeNumber");
    // Reopening the panel starts a new window: off now removes only the weapon entry.
    press("ButtonSetPlayerToUse");
    // The reopened panel took this state from the level file, and turning the switch on that way
    // did not raise the question.
    EXPECT_TRUE(switchOn("Toggle_Player_Stuff_weapon_3"));
    EXPECT_FALSE(shown("PanelAmnoLoaderChoice"));
    setSwitch("Toggle_Player_Stuff_weapon_3", false);
    EXPECT_FALSE(has(levelLines(0), kWeapon3));
    EXPECT_TRUE(has(levelLines(0), kCartridge3 + "2"));
    // After the window, off removes both.
    afterWindow();
    // The weapon entry was removed above, so this adds it again and opens the question, which is
    // closed before the switch goes off.
    setSwitch("Toggle_Player_Stuff_weapon_3", true);
    press("ButtonBackFromSetCartrigeNumber");
    setSwitch("Toggle_Player_Stuff_weapon_3", false);
    EXPECT_FALSE(has(levelLines(0), kWeapon3));
    EXPECT_FALSE(hasPrefix(levelLines(0), kCartridge3));
}

// Were the time still counted from the first opening, 2.5 seconds would have passed and the
// question would appear.
TEST_F(Equipment, ReopeningTheWindowRestartsItsTwoSeconds) {
    world.seconds(1.5);
    press("ButtonSetPlayerToUse");
    world.seconds(1.0);  // 2.5 s after the first opening, 1 s after the second
    setSwitch("Toggle_Player_Stuff_weapon_3", true);
    EXPECT_FALSE(shown("PanelAmnoLoaderChoice"));
}

// The window is already over here, so the missing question is due to the weapon and not to the
// timing.
TEST_F(Equipment, WeaponWithoutCartridgesNeverAsks) {
    afterWindow();
    setSwitch("Toggle_Player_Stuff_weapon_6", true);
    EXPECT_FALSE(shown("PanelAmnoLoaderChoice"));
    EXPECT_TRUE(has(levelLines(0), "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=6"));
}

TEST_F(Equipment, ExtrasWriteTheirEntriesAndSurvivorShowsItsLabel) {
    struct Case {
        const char* sw;
        const char* entry;
    };
    const Case cases[] = {{"Toggle_Game_Add_Mines", "LEVEL_EXTRA_STUFF_TO_USE=USE_MINES"},
                          {"Toggle_Game_Add_Explosive_barrels", "LEVEL_EXTRA_STUFF_TO_USE=EXPLOSIVE_BARREL"},
                          {"Toggle_Game_ModeSurviver", "LEVEL_EXTRA_STUFF_TO_USE=USE_SURVIVOR_MODE"}};
    for (const Case& c : cases) {
        setSwitch(c.sw, true);
        EXPECT_EQ(levelLines(0).back(), c.entry);
        setSwitch(c.sw, false);
        EXPECT_FALSE(has(levelLines(0), c.entry)) << c.sw;
    }
    setSwitch("Toggle_Game_ModeSurviver", true);
    EXPECT_TRUE(shown("Toggle_Game_ModeSurviver/TextGameModeSurvivor"));
    setSwitch("Toggle_Game_ModeSurviver", false);
    // Reads the label's own active flag, so a hidden parent cannot make this pass.
    EXPECT_FALSE(obj("Toggle_Game_ModeSurviver/TextGameModeSurvivor").activeSelf());
}

TEST_F(Equipment, MinesNeedTheMinesWeaponSwitch) {
    // Restoring without the switch of code 11 leaves the mines switch unusable.
    auto& saved = *obj("GameController").getComponent<KelGameSavedDataController>();
    std::vector<engine::Toggle*> withoutMines;
    for (int code : {0, 3, 12})
        withoutMines.push_back(obj("Toggle_Player_Stuff_weapon_" + std::to_string(code)).getComponent<engine::Toggle>());
    // The list stands in for the panel's switches. Without code 11 the mines switch is locked
    // while the barrels switch stays usable, and reopening the panel below unlocks it.
    saved.setTogglePlayerStuffAndWeaponsValues(withoutMines, 0);
    EXPECT_FALSE(usable("Toggle_Game_Add_Mines"));
    EXPECT_TRUE(usable("Toggle_Game_Add_Explosive_barrels"));
    press("ButtonSetPlayerToUse");
    EXPECT_TRUE(usable("Toggle_Game_Add_Mines"));
}

// The chosen code goes into the working level data and closes the panel, but the lines of the
// level file stay as they were.
TEST_F(Equipment, CharacterChoiceStaysInTheSceneOnly) {
    const auto before = levelLines(0);
    press("ButtonPlayerCharacter_1");
    EXPECT_EQ(editor().workingGameLevelData.currentSelectedPlayerCode, "1");
    EXPECT_FALSE(shown("PanelPlayerCharacterChoice"));
    EXPECT_EQ(levelLines(0), before);
}
