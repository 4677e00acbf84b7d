// The authored content of the seven environment scenes and what the editor writes on a first opening.
#include <set>

#include "EnvironmentEditorFixture.h"
#include "editor/KelGameSavedDataController.h"
#include "engine/ui/Button.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "ui/ButtonMessageForUI.h"

using namespace forgeon::ui;

using namespace envtest;

namespace {

// The expected values stand here as literals, so a change to a scene's authored content shows up
// as a failed test until the matching row is changed too. The colours are eight hex digits in the
// form the level file stores.
struct SceneCase {
    const char* scene;
    const char* type;
    // A count, not a last index: 12 means positions 0 to 11.
    int positions;
    // Index of the sky switch that must be on after a first opening, also written as
    // USE_SKY_FOR_LEVEL. The rows use 0 to 6, the range of the switches under PanelSetSkyBox.
    int startSky;
    const char* light;
    const char* environment;
};

const SceneCase kScenes[] = {
    {"DesertScene", "DESERT", 12, 1, "FFE8B0FF", "D9B27CFF"},
    {"ForestScene", "FOREST", 20, 2, "E6F5D0FF", "4F7A4AFF"},
    {"CaveScene", "CAVE", 8, 6, "9FA8C9FF", "2E2A33FF"},
    {"VillageScene", "VILLAGE", 30, 3, "FFF4E0FF", "A7C4D9FF"},
    {"MountainScene", "MOUNTAIN", 50, 4, "E8F1FFFF", "8FA6BFFF"},
    {"SwampScene", "SWAMP", 16, 5, "C9D6A3FF", "4A5A3AFF"},
    {"VolcanoScene", "VOLCANO", 100, 0, "FF9A5CFF", "5A1E14FF"},
};

}  // namespace

// Walks all positions of a scene and then looks one past the end, so both a missing and a surplus
// position fail. CaveScene with 8 positions needs Toggle_Enemy_0 to Toggle_Enemy_7 and must have
// no Toggle_Enemy_8.
TEST_F(EnvironmentEditor, EverySceneOffersItsPositionsAndSpawnSlots) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.scene);
        openLevel(c.scene, c.type, 0);
        engine::GameObject& panel = obj("BasicGameCharacterPositions");
        for (int n = 0; n < c.positions; ++n) {
            const std::string num = std::to_string(n);
            engine::GameObject* sw = panel.find("Toggle_Enemy_" + num);
            // An assertion, because the lines below dereference the switch. A failure ends the
            // whole test, so the scenes after this one in the table go unchecked in that run.
            ASSERT_NE(sw, nullptr) << n;
            EXPECT_NE(sw->getComponent<engine::Toggle>(), nullptr);
            EXPECT_NE(sw->find("TextSaved"), nullptr);
            EXPECT_NE(sw->find("ButtonInfo_" + num), nullptr);
            EXPECT_NE(sw->find("ButtonDelete_" + num), nullptr);
            // The spawn group shares its number with the switch, which ties a position in the
            // panel to its place in the scene.
            engine::GameObject* group = obj("_EnemiesSpawnPositions").find("enemyGroup_" + num);
            ASSERT_NE(group, nullptr);
            for (int i = 0; i < 5; ++i) EXPECT_NE(group->find("instatiatePos_" + std::to_string(i)), nullptr);
        }
        // Numbering starts at 0, so the count itself is the first number that must not exist.
        EXPECT_EQ(panel.find("Toggle_Enemy_" + std::to_string(c.positions)), nullptr);
        EXPECT_EQ(obj("_EnemiesSpawnPositions").find("enemyGroup_" + std::to_string(c.positions)), nullptr);
    }
}

// All scenes are opened as level 0 in turn, so each pass relies on the previous one having removed
// the level file.
TEST_F(EnvironmentEditor, FirstOpeningWritesColoursSkyAndSceneTypeInOrder) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.scene);
        openLevel(c.scene, c.type, 0);
        // Comparing the whole vector checks the order and rules out extra lines. DesertScene must
        // give LEVEL_LIGHT_COLOR=FFE8B0FF, LEVEL_ENVIRONMENT_COLOR=D9B27CFF, USE_SKY_FOR_LEVEL=1
        // and SCENE_NAME_TYPE=DESERT.
        EXPECT_EQ(levelLines(0), (std::vector<std::string>{
                                     std::string("LEVEL_LIGHT_COLOR=") + c.light,
                                     std::string("LEVEL_ENVIRONMENT_COLOR=") + c.environment,
                                     "USE_SKY_FOR_LEVEL=" + std::to_string(c.startSky),
                                     std::string("SCENE_NAME_TYPE=") + c.type}));
        EXPECT_TRUE(switchOn("PanelSetSkyBox/Toggle_" + std::to_string(c.startSky)));
        EXPECT_EQ(text("createScene_TextGameLevelValue"), "0");
        EXPECT_EQ(text("createScene_TextGameNameValue"), kGame);
        EXPECT_EQ(text("createScene_TextGameSceneTypeValue"), c.type);
        // Red although the level file has just been written: the light speaks of the saved game
        // package, not of the level file.
        EXPECT_EQ(color("ImageIsSceneSavedOnTopViewPanel"), engine::Color::red());
        // Makes the next scene's opening a first one again. With the file left behind, the next
        // scene would find the entries of this one, hence an assertion and not an expectation.
        ASSERT_TRUE(forgeon::storage::StorageCommon::deleteFile(levelFile(0)));
    }
}

TEST_F(EnvironmentEditor, StartUpStateIsAuthored) {
    openLevel("ForestScene", "FOREST", 0);
    EXPECT_TRUE(shown("CanvasCreateEditGameLevel"));
    EXPECT_FALSE(shown("CanvasPlayGameLevel"));
    for (const char* panel : {"BasicGameCharacterPositions", "PanelPlayerCharacterChoice", "PanelSceneSettings",
                              "PanelGeneralSettings", "PanelSaveGame", "PanelAmnoLoaderChoice", "PanelGamePaused"})
        EXPECT_FALSE(shown(panel)) << panel;
    // The parent panel is hidden at this point, so the child's own flag is read. It decides what
    // appears once the parent is opened.
    EXPECT_FALSE(obj("BasicGameCharacterPositions/PanelSetEnemy").activeSelf());
    EXPECT_FALSE(obj("BasicGameCharacterPositions/ChooseEnemyToUseOnSetEnemies").activeSelf());
    // True while PanelSceneSettings itself is hidden: the light page is the one that comes up
    // first, and the sky page waits behind its button.
    EXPECT_TRUE(obj("PanelSceneSettings/PanelSceneSettingsLight").activeSelf());
    EXPECT_FALSE(obj("PanelSceneSettings/PanelSetSkyBox").activeSelf());
    // The picker starts on the light colour, which the settings tests rely on when they use it
    // without setting a switch first.
    EXPECT_TRUE(switchOn("ToggleColorLight"));
    EXPECT_FALSE(switchOn("ToggleColorEnvironment"));
    EXPECT_FALSE(switchOn("PanelSceneSettings/PanelSceneSettingsLight/ToggleWantFog"));
    EXPECT_FALSE(obj("Toggle_Game_ModeSurviver/TextGameModeSurvivor").activeSelf());
    // The touch controls are hidden while editing.
    EXPECT_FALSE(shown("DualTouchControls"));
    // Samples both ends of the run 0 to 11, one code inside it and the separate code 100. No icon
    // may be chosen before the user picks one.
    for (const char* code : {"0", "3", "11", "100"})
        EXPECT_FALSE(switchOn(std::string("PanelGeneralSettingsIconContainerRoot/Toggle_") + code)) << code;
}

TEST_F(EnvironmentEditor, EquipmentCharactersAndIconsFollowTheCatalogue) {
    openLevel("DesertScene", "DESERT", 0);
    engine::GameObject& player = obj("PanelPlayerCharacterChoice");
    // The codes are not one run: 0 to 13 is followed by 1000 to 1002, so they are listed instead
    // of counted.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1000, 1001, 1002})
        EXPECT_NE(player.find("Toggle_Player_Stuff_weapon_" + std::to_string(code)), nullptr) << code;
    // Kept as text because the code is both part of the object's name and the exact label text
    // compared below.
    for (const char* code : {"0", "1", "2"}) {
        engine::GameObject* b = player.find(std::string("ButtonPlayerCharacter_") + code);
        ASSERT_NE(b, nullptr) << code;
        EXPECT_EQ(b->find("CharacterCode")->getComponent<engine::Label>()->text(), code);
    }
    engine::GameObject& icons = obj("PanelGeneralSettingsIconContainerRoot");
    for (int code = 0; code < 12; ++code) EXPECT_NE(icons.find("Toggle_" + std::to_string(code)), nullptr) << code;
    EXPECT_NE(icons.find("Toggle_100"), nullptr);
    EXPECT_NE(icons.find("RawImageIcon_100"), nullptr);
    // The sky switches are numbered 0 to 6, which covers each startSky in the table.
    for (int i = 0; i < 7; ++i) EXPECT_NE(obj("PanelSetSkyBox").find("Toggle_" + std::to_string(i)), nullptr);
}

// Every pressable control routes to an operation that its target actually offers, so no press is
// silently lost to a misspelt name.
TEST_F(EnvironmentEditor, EveryButtonRoutesToAnOperationOfTheController) {
    openLevel("VillageScene", "VILLAGE", 0);
    engine::GameObject& controller = obj("GameController");
    // Holds those names from the list below that some component of the controller accepts. The
    // routers are checked against this set.
    std::set<std::string> offered;
    // Operations may be spread over several components of the one object, so each is asked; a
    // component without a table gives null and is passed over.
    for (std::size_t i = 0; i < controller.componentCount(); ++i)
        if (const auto* table = controller.component(i).operations(); table) {
            // The set can only hold names from this list. A button routed to a new operation fails
            // here until that name is added, even when the controller already offers it.
            for (const char* op : {"ButtonsClickManagement", "ToggleOnSetEnemyPositionChange", "gotClickOnPanelSetEnemy",
                                   "gotClickOnPanelSetEnemySelectIt", "ButtonBackFromSetCartrigeNumberAction", "ButtonsClickOnPlayGameManagement",
                                   "ButtonsGotPlayerToUseChoice", "ButtonsClickShowEnemyPositionInfo"})
                if (table->has(op)) offered.insert(op);
        }
    int buttons = 0;
    world.runtime().forEachObject(
        [&](engine::GameObject& o) {
            // The callback returns true on each path, so the walk goes on past skipped objects and
            // failed ones alike. ButtonImportGameIcon is exempt from the routing rule.
            if (!o.getComponent<engine::Button>() || o.name() == "ButtonImportGameIcon") return true;
            // The climb starts at the button itself and ends at the root, so a button at any depth
            // below ModalPanel is left out.
            for (engine::GameObject* up = &o; up; up = up->parent())
                if (up->name() == "ModalPanel") return true;  // the panel's own buttons answer it directly
            auto* router = o.getComponent<ButtonMessageForUI>();
            EXPECT_NE(router, nullptr) << o.name();
            // The expectation above only reports, so a missing router must be caught before it is
            // dereferenced. GoogleTest's ASSERT macros need a function returning void and cannot
            // be used in this lambda.
            if (!router) return true;
            // Compares addresses: the target has to be this very controller object, not another
            // one of the same name.
            EXPECT_EQ(router->toSendObject.get(), &controller) << o.name();
            EXPECT_EQ(offered.count(router->functionToCall), 1u) << o.name() << " -> " << router->functionToCall;
            ++buttons;
            return true;
        },
        engine::IncludeInactive::Yes);
    // Guards against a walk that finds nothing and so passes. VillageScene has 30 positions with
    // an info and a delete button each, which makes 60, and more than 20 others must come on top.
    EXPECT_GT(buttons, 2 * 30 + 20);  // two per position and the panels' own
}

// An existing level file is completed, not rewritten: only the missing scene type is appended. The
// environment colour is missing as well and stays so, unlike on a first opening.
TEST_F(EnvironmentEditor, ReopeningWithoutSceneTypeAddsItOnce) {
    openLevel("CaveScene", "CAVE", 1);
    writeLevel(1, {"LEVEL_LIGHT_COLOR=112233FF", "USE_SKY_FOR_LEVEL=2"});
    openLevel("CaveScene", "CAVE", 1);
    EXPECT_EQ(levelLines(1), (std::vector<std::string>{"LEVEL_LIGHT_COLOR=112233FF", "USE_SKY_FOR_LEVEL=2",
                                                       "SCENE_NAME_TYPE=CAVE"}));
    // The entry is there now, so this opening must leave the three lines as they are.
    openLevel("CaveScene", "CAVE", 1);
    EXPECT_EQ(levelLines(1).size(), 3u);
    // The stored sky 2 wins over the scene's own starting sky, which is 6 for CaveScene.
    EXPECT_TRUE(switchOn("PanelSetSkyBox/Toggle_2"));
}
