// General settings, the save summary, the package after a session of edits, reopening, leaving,
// the view-only visit, pause and play mode.
#include <algorithm>

#include "EnvironmentEditorFixture.h"
#include "editor/SpawnMarkerLabels.h"
#include "engine/render/Camera.h"
#include "engine/world/WorldPick.h"
#include "editor/EditorFiles.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/RawImage.h"
#include "storage/PlayContext.h"
#include "ui/image/PendingImagePick.h"
#include "engine/image/Image.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Device.h"

#include <fstream>

using namespace forgeon::ui;

using namespace envtest;
using forgeon::storage::buildEnemyRecord;
using forgeon::storage::GameFileNames;
using Kind = forgeon::storage::GameFileNames::GameWide;

namespace {

// Reads a stored file by name. A failed read gives "<missing>", so a comparison against expected
// text fails with a readable message instead of dereferencing an empty result.
std::string readText(const std::string& name) {
    auto r = forgeon::storage::StorageCommon::readFromFile(name);
    return r ? *r : std::string("<missing>");
}

// The stored entries of the summary's rows, its "Details" switch turned on first.
std::vector<std::string> summaryRows(engine::GameObject& root) {
    // The "Details" switch is looked up from the panel, not from the list root, so the walk goes
    // up the parents first. If no such panel is found, the switch step is skipped and the rows are
    // read as they are.
    engine::GameObject* panel = &root;
    while (panel && panel->name() != "PanelSaveGame") panel = panel->parent();
    engine::GameObject* details = panel ? panel->find("ToggleSummaryDetails") : nullptr;
    // A click flips the switch, so it is clicked only while off. Clicking blindly would turn the
    // details off on a second call, and the rows then carry no stored text to read.
    if (details && !details->getComponent<engine::Toggle>()->isOn()) engine::click(*details);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        engine::GameObject& item = root.child(i);
        // A refilled list can still hold rows already marked destroyed. Counting them would mix
        // the rows of an earlier opening into the result.
        if (item.isDestroyed()) continue;
        rows.push_back(item.find("TextData")->getComponent<engine::Label>()->text());
    }
    return rows;
}

}  // namespace

// Follows one text through three ways of ending an edit: typed without a line end, ended again
// unchanged, and typed with several line ends. Each has to leave a single "\n" in the file.
TEST_F(EnvironmentEditor, GameTextsAreStoredWithExactlyOneTerminator) {
    openLevel("ForestScene", "FOREST", 0);
    press("ButtonGeneralSettings");
    type("InputFieldGameDescription", "A forest game");
    EXPECT_EQ(readText(gameWide(Kind::Description)), "A forest game\n");
    // Reopening shows the file's text, terminator included; ending the edit again keeps one.
    press("ButtonExitgeneralsettings");
    press("ButtonGeneralSettings");
    EXPECT_EQ(text("InputFieldGameDescription"), "A forest game\n");
    // Focusing and ending the edit without typing commits the field's present text, which already
    // ends in "\n". A handler that simply appended a terminator would store two here.
    auto* field = obj("InputFieldGameDescription").getComponent<engine::InputField>();
    field->focus();
    field->endEdit();
    world.frames(1);
    EXPECT_EQ(readText(gameWide(Kind::Description)), "A forest game\n");
    // The mixed run "\r\n\n" has to shrink to one "\n", so carriage returns at the end are dropped
    // along with the extra line feeds.
    type("InputFieldGameDescription", "Second\r\n\n");
    EXPECT_EQ(readText(gameWide(Kind::Description)), "Second\n");
}

// Clearing one of these four fields does not clear its file: the address typed first has to be
// there after the empty edit.
TEST_F(EnvironmentEditor, EmptiedFieldKeepsTheStoredText) {
    openLevel("ForestScene", "FOREST", 0);
    press("ButtonGeneralSettings");
    const std::pair<const char*, Kind> fields[] = {{"InputFieldGameSite", Kind::WebUrl},
                                                    {"InputFieldSupportEmail", Kind::SupportMail},
                                                    {"InputFieldFacebookSite", Kind::FacebookPage},
                                                    {"InputFieldTwitterPage", Kind::TwitterPage}};
    // The field name is attached to the expectation, because all four pairs share one line and a
    // failure would not otherwise tell which file lost its text.
    for (const auto& [field, kind] : fields) {
        type(field, "https://example.org/x");
        type(field, "");
        EXPECT_EQ(readText(gameWide(kind)), "https://example.org/x\n") << field;
    }
}

TEST_F(EnvironmentEditor, IntroductionOfALevelIsOneEntryLastInTheFile) {
    // The stored entry belongs to level 11, whose key starts with the whole key of level 1.
    // Looking the entry up by "LEVEL_INTRO_CODE_1" without its "=" would match the wrong level.
    forgeon::storage::StorageCommon::saveStringList(
        std::vector<std::string>{"LEVEL_INTRO_CODE_11=eleven"}, gameWide(Kind::LevelsIntro));
    openLevel("ForestScene", "FOREST", 1);
    press("ButtonGeneralSettings");
    // Level 1 has no entry yet, so the field must be empty. Showing "eleven" would mean that the
    // key of level 11 was taken for that of level 1.
    EXPECT_EQ(text("InputFieldLevelDescription"), "");
    type("InputFieldLevelDescription", "first");
    // The second text replaces the first. Appending without removing the earlier entry would leave
    // two lines for level 1.
    type("InputFieldLevelDescription", "go on quickly");
    auto r = forgeon::storage::StorageCommon::getStringList(gameWide(Kind::LevelsIntro), true);
    // The result has two layers, the outcome of the read and the list inside it. Both are checked
    // before the double dereference below.
    ASSERT_TRUE(r && *r);
    // The vectors are compared in order: the entry of level 11 stays untouched in front, and the
    // rewritten entry of level 1 goes to the end.
    EXPECT_EQ(**r, (std::vector<std::string>{"LEVEL_INTRO_CODE_11=eleven", "LEVEL_INTRO_CODE_1=go on quickly"}));
    press("ButtonExitgeneralsettings");
    press("ButtonGeneralSettings");
    EXPECT_EQ(text("InputFieldLevelDescription"), "go on quickly");
}

TEST_F(EnvironmentEditor, IconChoiceIsStoredAndShownInTheSavePanel) {
    openLevel("ForestScene", "FOREST", 0);
    press("ButtonGeneralSettings");
    EXPECT_EQ(readText(gameWide(Kind::IconCode)), "0\n");  // written when missing
    setSwitch("PanelGeneralSettingsIconContainerRoot/Toggle_3", true);
    EXPECT_EQ(readText(gameWide(Kind::IconCode)), "3\n");
    // The choice is held twice, in the file and in this shared value, and the two must agree after
    // the switch changes.
    EXPECT_EQ(forgeon::storage::GameData::workingGameIconIdx, 3);
    press("ButtonSaveScene");
    auto* icon = obj("TextGameIcon/RawImageGameIcon").getComponent<engine::RawImage>();
    ASSERT_NE(icon->texture, nullptr);
    // This compares texture pointers, not pixels: the panel has to show the very picture that the
    // resources hand out under that name.
    EXPECT_EQ(icon->texture, world.runtime().resources().picture("gameIcon_03"));
    // Reopening the general settings turns the stored icon's switch on.
    press("ButtonGeneralSettings");
    EXPECT_TRUE(switchOn("PanelGeneralSettingsIconContainerRoot/Toggle_3"));
}

TEST_F(EnvironmentEditor, SaveSummaryOfALevelWithAnEnemy) {
    openLevel("ForestScene", "FOREST", 0);
    // The level is opened first and its file is rewritten underneath the editor. The summary must
    // therefore read the file when the panel opens, not list what was loaded at the start.
    std::vector<std::string> lines = levelLines(0);
    lines.push_back(buildEnemyRecord({3, 0, 1, 0, 2, 1, 0, 0}));
    writeLevel(0, lines);
    press("ButtonSaveScene");
    // The expected rows are the lines as they were before the press. Opening the panel also adds
    // GAME_ICON_MAIN_IDX=0 to the file, but after the rows are gathered, so this first list does
    // not show it.
    std::vector<std::string> expected = lines;
    expected.push_back("CUSTOM_GAME_ICON_EXISTS=False");
    EXPECT_EQ(summaryRows(*editor().PanelSaveGameScrollViewRoot.get()), expected);
    EXPECT_EQ(color("ImageCanSaveTheGame"), engine::Color::green());
    EXPECT_TRUE(usable("ButtonSaveGameLevelPanelSaveGame"));
    EXPECT_EQ(levelLines(0).back(), "GAME_ICON_MAIN_IDX=0");
    EXPECT_EQ(text("TextLevelsNumberValue"), "1");
    // A second opening lists the icon entry too, and the list does not grow otherwise.
    press("ButtonSaveScene");
    // The entry added by the first opening is now the last line of the file, and the
    // CUSTOM_GAME_ICON_EXISTS row follows the file's lines. It therefore belongs one place before
    // the end.
    expected.insert(expected.end() - 1, "GAME_ICON_MAIN_IDX=0");
    EXPECT_EQ(summaryRows(*editor().PanelSaveGameScrollViewRoot.get()), expected);
}

// A package that cannot be written is no save: the editor stays open and says so, and the
// package saved before is still the one on disk.
TEST_F(EnvironmentEditor, AFailedPackageWriteIsShownAndKeepsTheEarlierPackage) {
    openLevel("ForestScene", "FOREST", 0);
    std::vector<std::string> lines = levelLines(0);
    lines.push_back(buildEnemyRecord({3, 0, 1, 0, 2, 1, 0, 0}));
    writeLevel(0, lines);
    const auto packagePath = engine::Folders::dataFolder() / GameFileNames::gamePackageFile();
    // The length is given explicitly because the bytes include zeros. Built from the literal
    // alone, the string would stop at the first zero, and the later comparison would cover almost
    // nothing.
    std::ofstream(packagePath, std::ios::binary) << std::string("\x01\x00\x00\x00\x01k\x01v", 8);
    press("ButtonSaveScene");
    ASSERT_TRUE(usable("ButtonSaveGameLevelPanelSaveGame"));
    // The failure is armed right before the press and taken back right after it. The level and
    // icon writes made while the panel opened must succeed, or the save button would not be
    // reached in a usable state.
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::Write);
    press("ButtonSaveGameLevelPanelSaveGame");
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::None);
    // A save taken for a success would leave for another scene. The frames give such a change time
    // to happen before the scene name is checked.
    world.frames(2);
    EXPECT_EQ(engine::activeSceneName(), "ForestScene");
    EXPECT_EQ(modalTitle(), "Save Failed");
    std::ifstream in(packagePath, std::ios::binary);
    // The bytes on disk must equal the earlier package exactly. A write that truncated the file
    // before failing would show up here as a shorter or empty string.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x01\x00\x00\x00\x01k\x01v", 8));
    // Once writing works again the same press saves and leaves.
    press("ModalPanel/Button2");
    // The dialog is closed first, then the same button is used without reopening the panel, so the
    // failed attempt must not leave the save button disabled.
    press("ButtonSaveGameLevelPanelSaveGame");
    EXPECT_EQ(engine::activeSceneName(), "LoadingScene");
}

TEST_F(EnvironmentEditor, LevelWithoutEnemiesCannotBeSaved) {
    openLevel("ForestScene", "FOREST", 0);
    press("ButtonSaveScene");
    const auto rows = summaryRows(*editor().PanelSaveGameScrollViewRoot.get());
    // back() on an empty vector is undefined, so the test stops here if the summary listed
    // nothing.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "*** Not Enemies Found NOT SAVED ***");
    EXPECT_EQ(color("ImageCanSaveTheGame"), engine::Color::red());
    EXPECT_FALSE(usable("ButtonSaveGameLevelPanelSaveGame"));
    // The disabled button is pressed on purpose: besides looking unusable it must have no effect,
    // neither writing a package nor leaving the scene.
    press("ButtonSaveGameLevelPanelSaveGame");
    world.frames(2);
    EXPECT_FALSE(fileExists(GameFileNames::gamePackageFile()));
    EXPECT_EQ(engine::activeSceneName(), "ForestScene");
}

TEST_F(EnvironmentEditor, LevelNumberGapRefusesTheSave) {
    // Levels 0 and 2 exist and level 1 does not. Both files carry an enemy, so the missing number
    // is what refuses the save and not the rule about levels without enemies.
    writeLevel(0, {"SCENE_NAME_TYPE=FOREST", buildEnemyRecord({0, 0, 1, 0, 2, 1, 0, 0})});
    writeLevel(2, {"SCENE_NAME_TYPE=FOREST", buildEnemyRecord({0, 0, 1, 0, 2, 1, 0, 2})});
    openLevel("ForestScene", "FOREST", 2);
    press("ButtonSaveScene");
    const auto rows = summaryRows(*editor().PanelSaveGameScrollViewRoot.get());
    EXPECT_EQ(rows.back(), "*** Level Numbers Have A Gap NOT SAVED ***");
    EXPECT_FALSE(usable("ButtonSaveGameLevelPanelSaveGame"));
}

// A whole session as a person works: the level file and the package hold exactly these entries.
TEST_F(EnvironmentEditor, SessionOfEditsGivesTheExactLevelFileAndPackage) {
    openLevel("ForestScene", "FOREST", 0);
    press("ButtonSetEnemiesPositions");
    // No enemy has been chosen yet, so switching a position on is answered with an error. The
    // exact level file below shows that this attempt stores nothing for position 2.
    setSwitch("Toggle_Enemy_2", true);
    EXPECT_EQ(modalTitle(), "Error!");
    press("ModalPanel/Button2");
    chooseEnemy(5);  // Sniper, soldier code 4
    setSwitch("Toggle_Enemy_3", true);
    // The dropdowns take option indexes, not the stored values. In the record below, index 2 gives
    // RESURRECT_TIMES=2, index 3 gives SPAWN_NUMBER=5, and index 1 gives HUNT_AT_METER=30 but
    // START_SHOOT_AT_METER=10.
    choose("PanelSetEnemy/DropdownResurrectTimes", 2);
    choose("PanelSetEnemy/DropdownHowManyEnemyWave", 3);
    choose("PanelSetEnemy/DropdownHuntAtMeter", 1);
    choose("PanelSetEnemy/DropdownStartShootAtMeter", 1);
    press("ButtonSaveOnPanelSetEnemy");
    press("ButtonSetPlayerToUse");
    world.seconds(2.1);
    // One weapon leads to two entries: the code itself, and a cartridge count whose key ends in
    // that code. Index 3 of the count list is stored as 3.
    setSwitch("Toggle_Player_Stuff_weapon_3", true);
    choose("PanelAmnoLoaderChoice/DropdownCartrigeNumber", 3);
    press("ButtonBackFromSetCartrigeNumber");
    setSwitch("Toggle_Game_Add_Mines", true);
    press("ButtonSetScene");
    setSwitch("PanelSceneSettingsLight/ToggleWantFog", true);
    press("ButtonGeneralSettings");
    type("InputFieldGameDescription", "Zombies in the woods");
    type("InputFieldLevelDescription", "Find the exit");
    press("ButtonSaveScene");
    EXPECT_EQ(color("ImageCanSaveTheGame"), engine::Color::green());

    const std::string record =
        "ENEMY_SPAWN_DATA#POS_ON_SCENE=3@RESURRECT_TIMES=2@SPAWN_NUMBER=5@HUNT_AT_METER=30@START_SHOOT_AT_METER=10"
        "@ENEMY_CODE=4@ENEMY_TYPE=1@LEVEL=0";
    // The order is part of the check. The first four entries are there from opening the level,
    // since no step of the session sets them. The others follow in the order of the edits, and the
    // icon entry comes last, from opening the save panel.
    const std::vector<std::string> level = {"LEVEL_LIGHT_COLOR=E6F5D0FF",
                                            "LEVEL_ENVIRONMENT_COLOR=4F7A4AFF",
                                            "USE_SKY_FOR_LEVEL=2",
                                            "SCENE_NAME_TYPE=FOREST",
                                            record,
                                            "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=3",
                                            "PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_3=3",
                                            "LEVEL_EXTRA_STUFF_TO_USE=USE_MINES",
                                            "USE_FOG_ON_SCENE=TRUE",
                                            "GAME_ICON_MAIN_IDX=0"};
    EXPECT_EQ(levelLines(0), level);

    press("ButtonSaveGameLevelPanelSaveGame");
    // The name of the scene to go to is left in the preferences, and LoadingScene is the scene
    // that becomes active. Both halves of the handover are checked, here and at the end.
    EXPECT_EQ(engine::Preferences::shared().getString("SCENE_TOLOAD"), "MainMenuAnimated");
    auto package = forgeon::editor::files::readPackage(GameFileNames::gamePackageFile());
    ASSERT_TRUE(package);
    std::vector<forgeon::storage::PackageEntries::Entry> expected;
    // A level line is keyed by level number and line index, counted from 0. The enemy record is
    // the fifth line, so its key is FOREST_LEVEL_DATA_0_4, and the ten lines end at
    // FOREST_LEVEL_DATA_0_9.
    for (std::size_t j = 0; j < level.size(); ++j) expected.emplace_back("FOREST_LEVEL_DATA_0_" + std::to_string(j), level[j]);
    // The description enters the package with the terminator of its file, while the introduction
    // further down has none, because it is an entry of a list and not a whole file.
    expected.emplace_back("EXT_DATA_INFO_gameDescription", "Zombies in the woods\n");
    // The session never typed these four, so they have no stored text. The package still carries
    // their keys, with the word "false" as value, instead of leaving them out.
    for (const char* key : {"EXT_DATA_INFO_gameWebUrl", "EXT_DATA_INFO_gameSupportMail",
                            "EXT_DATA_INFO_gameFacebookPage", "EXT_DATA_INFO_gameTwitterPage"})
        expected.emplace_back(key, "false");
    expected.emplace_back("EXT_DATA_INFO_LEVEL_INTRO_CODE_0", "Find the exit");
    expected.emplace_back("EXT_DATA_INFO_TOTAL_LEVELS_NUMBER", "1");
    EXPECT_EQ(package->entries().entries(), expected);
    EXPECT_EQ(engine::activeSceneName(), "LoadingScene");
}

TEST_F(EnvironmentEditor, ReopeningRestoresEverySwitch) {
    // The file is written by hand before the editor opens, with two keys appearing twice. Weapons
    // and extras are lists of repeated entries, so a restore that kept one value per key would
    // lose weapon 3 or the mines.
    writeLevel(0, {"LEVEL_LIGHT_COLOR=E6F5D0FF", "SCENE_NAME_TYPE=FOREST", "USE_SKY_FOR_LEVEL=5",
                   buildEnemyRecord({3, 2, 5, 30, 10, 4, 1, 0}), "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=3",
                   "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=11", "PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_3=3",
                   "LEVEL_EXTRA_STUFF_TO_USE=USE_MINES", "LEVEL_EXTRA_STUFF_TO_USE=USE_SURVIVOR_MODE",
                   "USE_FOG_ON_SCENE=TRUE"});
    openLevel("ForestScene", "FOREST", 0);
    EXPECT_TRUE(switchOn("PanelSceneSettingsLight/ToggleWantFog"));
    EXPECT_TRUE(switchOn("PanelSetSkyBox/Toggle_5"));
    press("ButtonSetEnemiesPositions");
    EXPECT_TRUE(switchOn("Toggle_Enemy_3"));
    // A position that holds an enemy is switched on and disabled at once, so it cannot be filled a
    // second time through its switch.
    EXPECT_FALSE(usable("Toggle_Enemy_3"));
    EXPECT_FALSE(switchOn("Toggle_Enemy_2"));
    press("ButtonSetPlayerToUse");
    EXPECT_TRUE(switchOn("Toggle_Player_Stuff_weapon_3"));
    EXPECT_TRUE(switchOn("Toggle_Player_Stuff_weapon_11"));
    EXPECT_FALSE(switchOn("Toggle_Player_Stuff_weapon_4"));
    EXPECT_TRUE(switchOn("Toggle_Game_Add_Mines"));
    EXPECT_FALSE(switchOn("Toggle_Game_Add_Explosive_barrels"));
    EXPECT_TRUE(switchOn("Toggle_Game_ModeSurviver"));
    EXPECT_TRUE(shown("Toggle_Game_ModeSurviver/TextGameModeSurvivor"));
    // When a user turns weapon 3 on, the cartridge question opens. Restoring the same switch from
    // the file must not open it, or the stored count could be overwritten on reopening.
    EXPECT_FALSE(shown("PanelAmnoLoaderChoice"));
    // The restore asked nothing and kept the cartridge entry.
    const auto lines = levelLines(0);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_3=3"), lines.end());
}

TEST_F(EnvironmentEditor, ExitQuestionNoStaysAndYesLeavesThroughTheLoadingScene) {
    openLevel("SwampScene", "SWAMP", 0);
    // The lines are taken after opening, so whatever opening itself writes is already included,
    // and the final comparison covers the exit alone.
    const auto before = levelLines(0);
    press("ButtonExit");
    EXPECT_EQ(modalTitle(), "Scene Exit");
    press("ModalPanel/Button3");  // No
    world.frames(2);
    EXPECT_EQ(engine::activeSceneName(), "SwampScene");
    press("ButtonExit");
    press("ModalPanel/Button2");  // Yes
    EXPECT_EQ(engine::Preferences::shared().getString("SCENE_TOLOAD"), "MainMenuAnimated");
    EXPECT_EQ(engine::activeSceneName(), "LoadingScene");
    EXPECT_EQ(levelLines(0), before);
}

TEST_F(EnvironmentEditor, PanelsOpenOneAtATime) {
    openLevel("MountainScene", "MOUNTAIN", 0);
    const char* panels[] = {"BasicGameCharacterPositions", "PanelPlayerCharacterChoice", "PanelSceneSettings",
                            "PanelGeneralSettings", "PanelSaveGame"};
    const char* buttons[] = {"ButtonSetEnemiesPositions", "ButtonSetPlayerToUse", "ButtonSetScene",
                             "ButtonGeneralSettings", "ButtonSaveScene"};
    // The two arrays are paired by index: button i must show panel i and hide the other four. The
    // inner loop checks all five panels after every press, 25 checks in total.
    for (int i = 0; i < 5; ++i) {
        press(buttons[i]);
        for (int j = 0; j < 5; ++j) EXPECT_EQ(shown(panels[j]), i == j) << buttons[i] << " " << panels[j];
    }
}

TEST_F(EnvironmentEditor, ViewOnlyVisitTouchesNoFileAndReturnsAfterTwelveSeconds) {
    // The flag has to be set before the level opens, because it decides whether the scene builds
    // the editor at all.
    forgeon::storage::PlayContext::loadSceneJustForView = true;
    openLevel("VolcanoScene", "VOLCANO", 0);
    // The lookup used here gives null for an object that is not there, which makes the absence of
    // the editor canvas something a test can expect.
    EXPECT_EQ(world.tryObject("CanvasCreateEditGameLevel"), nullptr);
    EXPECT_FALSE(fileExists(levelFile(0)));
    // The two waits bracket the limit: after 11.5 seconds the visit is still on, and after 12.5 it
    // must be over.
    world.seconds(11.5);
    EXPECT_EQ(engine::activeSceneName(), "VolcanoScene");
    world.seconds(1.0);
    EXPECT_NE(engine::activeSceneName(), "VolcanoScene");
    EXPECT_EQ(engine::Preferences::shared().getString("SCENE_TOLOAD"), "MainMenuAnimated");
    // Leaving must also clear the flag. Left set, it would turn the next opening into a view-only
    // visit as well.
    EXPECT_FALSE(forgeon::storage::PlayContext::loadSceneJustForView);
    EXPECT_FALSE(fileExists(levelFile(0)));
}

// The visit is a slow tour: the view is the orbit camera's, turning on its own, with no markers.
TEST_F(EnvironmentEditor, ViewOnlyVisitTurnsTheCameraAroundThePlayArea) {
    forgeon::storage::PlayContext::loadSceneJustForView = true;
    openLevel("DesertScene", "DESERT", 0);
    engine::Camera* camera = engine::viewingCamera(world.runtime());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().name(), "EditorCamera");
    const engine::Vec3 before = camera->gameObject().worldPosition();
    const engine::Vec3 lookBefore = camera->gameObject().worldRotation() * engine::Vec3::forward();
    world.seconds(2.0);
    const engine::Vec3 after = camera->gameObject().worldPosition();
    EXPECT_GT(engine::Vec3::distance(before, after), 5.0f) << "it moves";
    EXPECT_NEAR(before.y, after.y, 1e-3f) << "around, at one height";
    // Both vectors are unit forward directions, so their dot product is the cosine of the angle
    // between them. Below 0.999 means a turn of more than about 2.6 degrees, enough to rule out a
    // camera that merely slides sideways.
    EXPECT_LT(engine::Vec3::dot(lookBefore, camera->gameObject().worldRotation() * engine::Vec3::forward()), 0.999f)
        << "and turns to keep the play area in view";
    EXPECT_FALSE(forgeon::editor::SpawnMarkerLabels::labelFor(0, 0)) << "the bare environment, no markers";
}

TEST_F(EnvironmentEditor, PlayModeShowsThePlayCanvasInsteadOfTheEditor) {
    forgeon::storage::GameData::isGameInPlayMode = true;
    openLevel("CaveScene", "CAVE", 0);
    EXPECT_EQ(world.tryObject("CanvasCreateEditGameLevel"), nullptr);
    EXPECT_TRUE(shown("CanvasPlayGameLevel"));
    // Opening a level in the editor leaves a level file behind. Play mode must not, so the file is
    // still absent after the scene has started.
    EXPECT_FALSE(fileExists(levelFile(0)));
}

TEST_F(EnvironmentEditor, EscapePausesAndResumesWithTouchPadsOnlyWhereThePlatformHasTouch) {
    const struct {
        engine::PlatformKind platform;
        bool touchPadsAfterResume;
    } cases[] = {{engine::PlatformKind::Other, false}, {engine::PlatformKind::Android, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        // The platform is configured before the scene opens, so the scene starts under it. Both
        // cases run in one test, and the second opening replaces the scene of the first.
        engine::Device::configure({.deviceId = {}, .platform = c.platform, .idSources = {}});
        openLevel("DesertScene", "DESERT", 0);
        auto& input = world.runtime().input();
        // Press and release are given separate frames. The release matters: without it the key
        // would still be down, and the second press would not be a new one.
        input.queueKey(engine::Key::Escape, true);
        world.frames(1);
        input.queueKey(engine::Key::Escape, false);
        world.frames(1);
        EXPECT_TRUE(shown("PanelGamePaused"));
        // The pads are hidden during the pause on both platforms. What differs is whether resuming
        // brings them back.
        EXPECT_FALSE(shown("DualTouchControls"));
        input.queueKey(engine::Key::Escape, true);
        world.frames(1);
        input.queueKey(engine::Key::Escape, false);
        world.frames(1);
        EXPECT_FALSE(shown("PanelGamePaused"));
        EXPECT_EQ(shown("DualTouchControls"), c.touchPadsAfterResume);
    }
}

TEST_F(EnvironmentEditor, ImportedIconIsStoredAndShownAsTheOwnIcon) {
    openLevel("ForestScene", "FOREST", 0);
    const std::filesystem::path picked = world.folder() / "picked.png";
    // The picture is deliberately not square and not 512 wide, so the sizes checked below tell the
    // stored copy from the picked file.
    ASSERT_TRUE(engine::Image(64, 32, engine::Color32{10, 200, 30, 255}).savePng(picked));
    press("ButtonGeneralSettings");
    press("ButtonImportGameIcon");
    ASSERT_TRUE(PendingImagePick::pending());
    // Answering the pending request with a path takes the place of a person choosing a file. It
    // works only while a request is open, hence the check before it.
    ASSERT_TRUE(PendingImagePick::answer(picked.string()));
    world.frames(3);
    ASSERT_TRUE(fileExists("playerIcon.png"));
    auto stored = engine::Image::loadFile(world.dataFolder() / "playerIcon.png");
    ASSERT_TRUE(stored);
    // A 64 by 32 picture becomes 512 by 512, so the stored copy has a fixed size and does not keep
    // the proportions of the source.
    EXPECT_EQ(stored->width(), 512);
    EXPECT_EQ(stored->height(), 512);
    // The preview still has the picked picture's width of 64, whereas the save panel further down
    // has 512, the width of the stored copy.
    EXPECT_EQ(obj("RawImageIcon_100").getComponent<engine::RawImage>()->texture->width(), 64);
    setSwitch("PanelGeneralSettingsIconContainerRoot/Toggle_100", true);
    press("ButtonSaveScene");
    auto* icon = obj("TextGameIcon/RawImageGameIcon").getComponent<engine::RawImage>();
    ASSERT_NE(icon->texture, nullptr);
    EXPECT_EQ(icon->texture->width(), 512);
    const auto rows = summaryRows(*editor().PanelSaveGameScrollViewRoot.get());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "CUSTOM_GAME_ICON_EXISTS=True"), rows.end());
}
