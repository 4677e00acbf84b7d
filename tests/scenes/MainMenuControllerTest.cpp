// The main menu "MainMenuAnimated" through its real scene builder.
#include "MenuFixture.h"

#include <chrono>
#include <filesystem>

#include "storage/RaceDoneList.h"
#include "storage/formats/GamePackage.h"

#include <fstream>

#include "net/DataBackup.h"

#include "engine/ui/Dropdown.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/ui/RawImage.h"
#include "shell/LanguageCodes.h"
#include "shell/MainMenuController.h"
#include "shell/MainMenuTexts.h"

using forgeon::net::NetCommon;

using namespace forgeon::shell;

namespace menutest {
namespace {

// Compared exactly with the images' colours. On the image for publishing, green goes with a stored
// package and red with none; on a list row, green marks a won level and red a locked one.
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

// Opens the menu with a stored profile and reads its level list through object names. Tests write
// their level files before showList, because pressing its button is what brings the rows up to
// date.
class MainMenu : public MenuFixture {
protected:
    // The profile has to be stored before the scene opens, since a menu without one goes back to
    // StartScene. Passing false makes it a first visit. A failed ASSERT in here leaves only this
    // helper, not the test that called it.
    void openMenu(bool basicInfoSeen = true) {
        storeProfile(basicInfoSeen);
        open("MainMenuAnimated");
        world->frames(1);
        ASSERT_EQ(scene(), "MainMenuAnimated");
    }
    // Looks the controller up on each call, so it also finds the right one after the menu has been
    // opened again.
    MainMenuController& menu() { return *obj("GameController").getComponent<MainMenuController>(); }
    engine::Color colourOf(std::string_view path) { return obj(path).getComponent<engine::UiImage>()->color; }
    // Names of the list rows' buttons, in list order.
    std::vector<std::string> rowButtons() {
        std::vector<std::string> names;
        engine::GameObject& root = obj("GameLevelsViewContentItemsRoot");
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            engine::GameObject& row = root.child(i);
            // A destroyed row can still be among the root's children, so it has to be passed over.
            if (row.isDestroyed()) continue;
            // Keeps the children whose name begins with "Button"; rfind with position 0 tests
            // nothing but the start of the name.
            for (std::size_t k = 0; k < row.childCount(); ++k)
                if (row.child(k).name().rfind("Button", 0) == 0) names.push_back(row.child(k).name());
        }
        return names;
    }
    // Counts rows that are not destroyed, which childCount alone would not tell after the list has
    // been rebuilt.
    int liveRows() {
        int n = 0;
        engine::GameObject& root = obj("GameLevelsViewContentItemsRoot");
        for (std::size_t i = 0; i < root.childCount(); ++i) n += root.child(i).isDestroyed() ? 0 : 1;
        return n;
    }
    // Can be pressed again while the list is already showing, and the rows are then made from the
    // files as they are now.
    void showList() {
        world->press("ButtonViewGameLevels");
        world->frames(1);
    }
};

TEST_F(MainMenu, EveryPanelStartsHiddenAndTheHeaderShowsTheProfile) {
    openMenu();
    // The names are the scene's own, unusual spellings included; the lookup depends on them letter
    // by letter.
    for (const char* p : {"PanelEnvironmentChoice", "PanelViewGamelevels", "PanelMainSettings", "PagelRequestCompiled",
                          "PanelVideoTutorials", "PanelBasicInfo", "PanelKelForum", "ImagePanelMobileCommands",
                          "ImagePanelStandAloneCommands", "MACExtraInfoPanel", "PanelANDROIDExtraInfo"})
        EXPECT_FALSE(active(p)) << p;
    EXPECT_EQ(text("TextPlayerName"), kNick);
    EXPECT_EQ(text("TextGameName"), kGame);
    EXPECT_EQ(obj("ImagePlayer").getComponent<engine::UiImage>()->picture, rt().resources().picture("avatar_03"));
    EXPECT_EQ(obj("ImagePlayerPlatform").getComponent<engine::UiImage>()->picture, rt().resources().picture("platformUnknown"));
}

TEST_F(MainMenu, BasicInformationOpensByItselfOnlyOnTheFirstVisit) {
    openMenu(false);
    EXPECT_TRUE(active("PanelBasicInfo"));
    // The flag is stored when the panel opens and not when it is closed, so a player who leaves
    // without closing it counts as having seen it.
    EXPECT_EQ(prefs().getInt("NOTSHOW_BASIC_INFO"), 1);
    EXPECT_FALSE(text("TextGameIntroductionAtStart").empty());
    world->press("ButtonExitFromBasicInfo");
    EXPECT_FALSE(active("PanelBasicInfo"));
    // Same preferences, new scene: the flag stored by the first visit now keeps the panel shut,
    // and from here on only the button opens it.
    open("MainMenuAnimated");
    world->frames(1);
    EXPECT_FALSE(active("PanelBasicInfo"));
    world->press("ButtonShowBasicInfo");
    EXPECT_TRUE(active("PanelBasicInfo"));
    // A desktop shows its keyboard and mouse, a phone its touch pads; each press shows or hides it.
    world->press("ButtonViewCommandInfo");
    EXPECT_TRUE(active("ImagePanelStandAloneCommands"));
    EXPECT_FALSE(active("ImagePanelMobileCommands"));
    EXPECT_NE(text("TextStandAloneCommands").find("Ctrl+S"), std::string::npos) << "the editor's shortcuts are listed";
    world->press("ButtonViewCommandInfo");
    EXPECT_FALSE(active("ImagePanelStandAloneCommands"));
    engine::DeviceOptions phone;
    phone.platform = engine::PlatformKind::Android;
    // The menu is not opened again after this, so the button has to ask for the platform at the
    // moment it is pressed.
    engine::Device::configure(phone);
    world->press("ButtonViewCommandInfo");
    EXPECT_TRUE(active("ImagePanelMobileCommands"));
    EXPECT_FALSE(active("ImagePanelStandAloneCommands"));
    world->press("ButtonViewCommandInfo");
    EXPECT_FALSE(active("ImagePanelMobileCommands"));
}

// Opens the scene directly, because openMenu would store a profile and then expect to stay in the
// menu.
TEST_F(MainMenu, WithoutAProfileTheMenuReturnsToTheFirstScene) {
    open("MainMenuAnimated");
    world->frames(2);
    EXPECT_EQ(scene(), "StartScene");
}

TEST_F(MainMenu, TheLevelListNamesItsButtonsAfterEachLevel) {
    writeLevel(0, "FOREST");
    writeLevel(1, "CAVE");
    writeLevel(2, "");  // no scene-type line
    openMenu();
    showList();
    // The name is a prefix, the scene type, the number and "_Zombies", joined by underscores.
    // Level 2 has no type, which leaves two underscores in a row. The prefixes' spelling is part
    // of the names that other tests press.
    EXPECT_EQ(rowButtons(), (std::vector<std::string>{
                                "ButtonOpenLevel_FOREST_0_Zombies", "ButtonPlayLeve_FOREST_0_Zombies",
                                "ButtonDeleteLevell_FOREST_0_Zombies", "ButtonOpenLevel_CAVE_1_Zombies",
                                "ButtonPlayLeve_CAVE_1_Zombies", "ButtonDeleteLevell_CAVE_1_Zombies",
                                "ButtonOpenLevel__2_Zombies", "ButtonPlayLeve__2_Zombies", "ButtonDeleteLevell__2_Zombies"}));
    engine::GameObject& first = obj("GameLevelsViewContentItemsRoot").child(0);
    EXPECT_EQ(engine::controls::text(first.find("TextLevelCode")), "0");
    EXPECT_EQ(engine::controls::text(first.find("TextLevelTypeName")), "FOREST");
    EXPECT_EQ(engine::controls::text(first.find("TextGameName")), kGame);
    EXPECT_EQ(first.find("ImageLevel")->getComponent<engine::RawImage>()->texture, rt().resources().picture("level_forest"));
    // With no scene type there is no picture to choose, so the texture stays null while the row
    // itself is kept.
    EXPECT_EQ(obj("GameLevelsViewContentItemsRoot").child(2).find("ImageLevel")->getComponent<engine::RawImage>()->texture, nullptr);
    // The level without an environment is listed, and counted as damaged.
    EXPECT_EQ(text("PanelViewGamelevels/TextLoadind"), std::string("Damaged Level Files : 1"));
    // No package has been written in this test.
    EXPECT_EQ(colourOf("ImageIsTheGameReadyToPublish"), kRed);

    // Showing the list again keeps one row per level and the game name once in the caption.
    world->press("ButtonBackToMainFromViewLevels");
    showList();
    EXPECT_EQ(liveRows(), 3);
    EXPECT_EQ(text("PanelViewGamelevels/TextGameName"), std::string("Game : ") + kGame);
}

TEST_F(MainMenu, EachRowShowsWhetherPlayersFindTheLevelLockedPlayableOrWonAndReadingCreatesNoList) {
    writeLevel(0, "FOREST");
    writeLevel(1, "CAVE");
    writeLevel(2, "DESERT");
    openMenu();
    // Before any play: level 0 is open, the others locked, and the list of won levels stays unmade.
    const auto rows = [&] {
        std::vector<engine::GameObject*> live;
        engine::GameObject& root = obj("GameLevelsViewContentItemsRoot");
        for (std::size_t i = 0; i < root.childCount(); ++i)
            if (!root.child(i).isDestroyed()) live.push_back(&root.child(i));
        return live;
    };
    // Gathers the captions that are visible, row by row. A row showing two captions or none would
    // change the length of the result, so the comparison also proves that each row shows exactly
    // one.
    const auto looks = [&] {
        std::vector<std::string> shown;
        for (engine::GameObject* row : rows())
            for (const char* caption : {"TextLevelLocked", "TextLevelPlayable", "TextLevelWon"})
                if (row->find(caption)->activeInHierarchy()) shown.push_back(caption);
        return shown;
    };
    // at() throws for a row that is not there, so a short list fails the test instead of reading
    // past its end.
    const auto mark = [&](std::size_t row) { return rows().at(row)->find("ImageDone")->getComponent<engine::UiImage>()->color; };
    showList();
    // A level opens once the one before it is won, and level 0 needs nothing before it.
    EXPECT_EQ(looks(), (std::vector<std::string>{"TextLevelPlayable", "TextLevelLocked", "TextLevelLocked"}));
    EXPECT_EQ(mark(0), (engine::Color{1, 0.8f, 0, 1}));
    EXPECT_EQ(mark(1), kRed);
    // Showing the list reads the won levels but must not create their file.
    EXPECT_FALSE(exists("raceDoneList"));

    // Winning level 0 moves the chain on by one: 0 is won, 1 becomes playable and 2 stays locked.
    ASSERT_TRUE(forgeon::storage::RaceDoneList::setRaceDone(0).ok());
    world->press("ButtonBackToMainFromViewLevels");
    showList();
    EXPECT_EQ(looks(), (std::vector<std::string>{"TextLevelWon", "TextLevelPlayable", "TextLevelLocked"}));
    EXPECT_EQ(mark(0), kGreen);
    EXPECT_EQ(engine::controls::text(rows().at(1)->find("TextLevelCode")), "1")
        << "the maker's list keeps the maker's numbers";
}

TEST_F(MainMenu, AnEmptyListSaysSoAndAStoredPackageTurnsTheImageGreen) {
    openMenu();
    showList();
    EXPECT_EQ(text("PanelViewGamelevels/TextLoadind"), "No Data Found");
    EXPECT_EQ(colourOf("ImageIsTheGameReadyToPublish"), kRed);
    EXPECT_EQ(liveRows(), 0);
    writeLevel(0, "DESERT");
    // The file holds a single made-up pair and no real package, so the colour tells that the file
    // is there and nothing about its content.
    ASSERT_TRUE(forgeon::storage::StorageCommon::WriteDictionaryToFile({{"k", "v"}}, packageFile()));
    // Pressed while the list is already open, so the new level and the new package must both be
    // picked up without leaving the panel.
    showList();
    EXPECT_EQ(liveRows(), 1);
    EXPECT_EQ(colourOf("ImageIsTheGameReadyToPublish"), kGreen);
}

TEST_F(MainMenu, CreatingALevelAsksAndOpensItsEnvironmentInEditMode) {
    writeLevel(0, "FOREST");
    writeLevel(1, "CAVE");
    openMenu();
    world->press("ButtonStartCreateGame");
    EXPECT_TRUE(active("PanelEnvironmentChoice"));
    // The suggested number is the next free one: levels 0 and 1 exist, so it is 2.
    EXPECT_EQ(text("InputFieldCreateLevelNumber"), "2");
    world->press("MapButtonItemSinglePlayerForest");
    EXPECT_TRUE(active("ModalPanel"));
    EXPECT_EQ(question(), "You Are Creating A New Forest Game Level Code : 2 On Scene : FOREST Do You Confirm ?");
    EXPECT_EQ(text("ModalPanel/Title"), "Confirm Request");
    answerNo();
    world->frames(2);
    EXPECT_EQ(scene(), "MainMenuAnimated");
    // The scene to load is written after a Yes, so a No leaves no trace in the preferences.
    EXPECT_FALSE(prefs().hasKey("SCENE_TOLOAD"));

    // The environment panel is still open after the No, so another tile can be chosen straight
    // away with the same number.
    world->press("MapButtonItemSinglePlayerVolcano");
    answerYes();
    EXPECT_EQ(prefs().getString("SCENE_TOLOAD"), "VolcanoScene");
    // Edit mode is this flag being false together with the working level's number and type; the
    // opened scene gets its level from these shared values.
    EXPECT_FALSE(forgeon::storage::GameData::isGameInPlayMode);
    EXPECT_EQ(forgeon::storage::GameData::workingOnLevelNumber, 2);
    EXPECT_EQ(forgeon::storage::GameData::workingOnLevelSceneType, "VOLCANO");
    EXPECT_EQ(forgeon::storage::GameData::gameName, kGame);
    EXPECT_EQ(forgeon::storage::GameData::PlayerName, kNick);
    EXPECT_FALSE(exists(levelFile(2)));  // the editor writes the level, not the menu
    ASSERT_TRUE(reach("VolcanoScene"));
}

TEST_F(MainMenu, QuestionsAreComposedFromTheChosenLanguagesFragments) {
    writeLevel(0, "FOREST");
    writeLevel(1, "CAVE");
    storeProfile();
    // Set after the profile is stored and before the scene opens, so openMenu cannot be used here.
    // The switch is the text "true", not a number.
    prefs().setString("LANGUAGE_CODE", "it");
    prefs().setString("USE_LANGUAGE_CODE", "true");
    open("MainMenuAnimated");
    world->frames(1);
    const auto& manual = menu().gameDataScriptable->translateOriginalEnDataAddManual;
    // Looks up the expected fragment in the same table the menu uses. The check for empty text
    // matters: an untranslated fragment would be blank on both sides and the comparison would
    // still pass.
    auto frag = [&](forgeon::storage::TranslateManualIDX i) {
        const std::string f = LanguageCodes::getTranslateValueFromManualIdx("it", i, manual);
        EXPECT_FALSE(f.empty());
        return f;
    };
    using I = forgeon::storage::TranslateManualIDX;
    // The backup note closes the questions in the same language.
    const std::string* note = forgeon::ui::Captions::record(MainMenuTexts::kBackupNote.record, "it");
    // record returns a pointer, and the next line dereferences it.
    ASSERT_NE(note, nullptr);
    EXPECT_NE(*note, MainMenuTexts::kBackupNote.english);
    world->press("ButtonStartCreateGame");
    world->press("MapButtonItemSinglePlayerForest");
    // The spaces around FOREST belong to the composition, while the number follows its fragment
    // directly, so any space there comes from the fragment itself.
    EXPECT_EQ(question(), frag(I::YouAreCreatingANew) + " FOREST " + frag(I::GameLevelCode) + "2" + frag(I::OnScene) +
                              " FOREST " + frag(I::DoYouConfirm));
    answerNo();
    world->press("ButtonBackToMainFromPlayLocal");
    showList();
    world->press("ButtonDeleteLevell_CAVE_1_Zombies");
    EXPECT_EQ(question(), frag(I::YouAreDeletingGameLevel) + "1" + frag(I::ANDFOLLOWINGStartingType) + "CAVE " +
                              frag(I::DoYouConfirm) + *note);
    // The question alone deletes nothing; the level's file is checked right after the No.
    answerNo();
    EXPECT_TRUE(exists(levelFile(1)));
    world->press("ButtonBackToMainFromViewLevels");
    world->press("ButtonMainMenuSettings");
    // Entry 1 of the dropdown stands for "it". The language test further down uses 0 for "en", 4
    // for "fr" and 8 for "es", so the order of the entries matters.
    EXPECT_EQ(obj("Dropdownlanguage").getComponent<engine::Dropdown>()->value(), 1);
    world->press("ButtonLogoutFromSettings");
    EXPECT_EQ(question(), frag(I::LogoutFromCurrentName) + " " + frag(I::DoYouConfirm) + *note);
}

TEST_F(MainMenu, ALevelNumberThatLeavesAGapIsRefusedInTheCreatePanel) {
    writeLevel(0, "FOREST");
    writeLevel(1, "CAVE");
    openMenu();
    world->press("ButtonStartCreateGame");
    // With levels 0 and 1 stored, 2 is the highest number allowed. These are one too high, far too
    // high, negative, not a number and empty.
    for (const char* number : {"3", "7", "-1", "two", ""}) {
        world->type("InputFieldCreateLevelNumber", number);
        world->press("MapButtonItemSinglePlayerDesert");
        EXPECT_FALSE(active("ModalPanel")) << number;
        // The text has to begin with ERROR; the wording after it is left open here.
        EXPECT_EQ(text("TextCreateLevelMessage").rfind("ERROR", 0), 0u) << number;
    }
    // Re-making an existing number (on its own scene) or the next free one is no gap.
    world->type("InputFieldCreateLevelNumber", "1");
    world->press("MapButtonItemSinglePlayerCave");
    EXPECT_TRUE(active("ModalPanel"));
    // An accepted number also clears the error left by the refused ones.
    EXPECT_EQ(text("TextCreateLevelMessage"), "");
    // A number edited into a gap while the question is open is still refused by the answer.
    world->type("InputFieldCreateLevelNumber", "9");
    // The number is checked a second time when the question is answered. Without that, the 9 typed
    // behind the open question would leave a gap from 2 to 8.
    answerYes();
    world->frames(2);
    EXPECT_EQ(scene(), "MainMenuAnimated");
    EXPECT_FALSE(prefs().hasKey("SCENE_TOLOAD"));
}

TEST_F(MainMenu, ALevelNumberTakenOnAnotherSceneIsRefused) {
    writeLevel(0, "FOREST");
    writeLevel(1, "CAVE");
    openMenu();
    world->press("ButtonStartCreateGame");
    world->type("InputFieldCreateLevelNumber", "1");
    // Level 1 is stored as a cave, so choosing the desert for it would put a second scene type on
    // the same number.
    world->press("MapButtonItemSinglePlayerDesert");
    EXPECT_FALSE(active("ModalPanel"));
    EXPECT_EQ(text("TextCreateLevelMessage"), "ERROR Level 1 Already Exists On Scene CAVE (Open It From The Levels List)");
    // The same number on its own scene, and the next free one anywhere, are asked.
    const std::pair<const char*, const char*> accepted[] = {{"MapButtonItemSinglePlayerCave", "1"},
                                                            {"MapButtonItemSinglePlayerDesert", "2"}};
    for (const auto& [tile, number] : accepted) {
        world->type("InputFieldCreateLevelNumber", number);
        world->press(tile);
        EXPECT_TRUE(active("ModalPanel")) << tile;
        EXPECT_EQ(text("TextCreateLevelMessage"), "") << tile;
        // Closes the question, so the next round proves that its own press opened the panel.
        answerNo();
    }
    // A question asked for the cave, answered after the number moved onto the forest's level 0.
    world->type("InputFieldCreateLevelNumber", "1");
    world->press("MapButtonItemSinglePlayerCave");
    world->type("InputFieldCreateLevelNumber", "0");
    // The tile chosen was the cave, but the field now says 0, and level 0 is a forest. The answer
    // goes by the field as it is now, finds the mismatch and refuses, although the question was
    // asked for level 1.
    answerYes();
    world->frames(2);
    EXPECT_EQ(scene(), "MainMenuAnimated");
    EXPECT_FALSE(prefs().hasKey("SCENE_TOLOAD"));
    EXPECT_EQ(text("TextCreateLevelMessage"), "ERROR Level 0 Already Exists On Scene FOREST (Open It From The Levels List)");
}

TEST_F(MainMenu, AFileOrButtonNameWithoutALevelNumberIsNeverActedOn) {
    for (int level = 0; level < 3; ++level) writeLevel(level, "SWAMP");
    // The content is a proper scene-type line; what is wrong is the "x" in the file name where the
    // level number belongs.
    ASSERT_TRUE(forgeon::storage::StorageCommon::saveStringList(std::vector<std::string>{"SCENE_NAME_TYPE=SWAMP"},
                                                                std::string(kUid) + "_GAME_LEVELS_x_" + kGame));
    openMenu();
    showList();
    EXPECT_EQ(liveRows(), 3);  // the file whose name does not parse is not listed, but counted
    EXPECT_EQ(text("PanelViewGamelevels/TextLoadind"), std::string("Damaged Level Files : 1"));
    // A button whose name lost its number (read as level 0 before) deletes nothing.
    obj("ButtonDeleteLevell_SWAMP_2_Zombies").setName("ButtonDeleteLevell_SWAMP_x_Zombies");
    world->press("ButtonDeleteLevell_SWAMP_x_Zombies");
    EXPECT_FALSE(active("ModalPanel"));
    for (int level = 0; level < 3; ++level) EXPECT_TRUE(exists(levelFile(level))) << level;
}

TEST_F(MainMenu, DeletingAMiddleLevelRemovesItAndTheLaterLevelsAndThePackage) {
    for (int level = 0; level < 5; ++level) writeLevel(level, "SWAMP");
    // It has the same number as one of the levels deleted below, so it shows that the deletion
    // also goes by the game's name.
    writeLevel(3, "SWAMP", "Other");  // another game's file is left alone
    ASSERT_TRUE(forgeon::storage::StorageCommon::WriteDictionaryToFile({{"k", "v"}}, packageFile()));
    openMenu();
    showList();
    EXPECT_EQ(colourOf("ImageIsTheGameReadyToPublish"), kGreen);
    world->press("ButtonDeleteLevell_SWAMP_2_Zombies");
    EXPECT_EQ(question(), std::string("You Are Deleting Game Level : 2 * AND FOLLOWING * Starting Type : SWAMP Do You Confirm ?") +
                              std::string(MainMenuTexts::kBackupNote.english));
    // Cutting at 2 takes 3 and 4 along, so the numbers left, 0 and 1, still run without a gap.
    answerYes();
    world->frames(1);
    EXPECT_TRUE(exists(levelFile(0)));
    EXPECT_TRUE(exists(levelFile(1)));
    for (int level : {2, 3, 4}) EXPECT_FALSE(exists(levelFile(level))) << level;
    // The package was made from levels that are now gone, so it goes with them and the image turns
    // red again.
    EXPECT_FALSE(exists(packageFile()));
    EXPECT_TRUE(exists(std::string(kUid) + "_GAME_LEVELS_3_Other"));
    EXPECT_EQ(liveRows(), 3);  // levels 0 and 1, and the other game's level 3
    EXPECT_EQ(colourOf("ImageIsTheGameReadyToPublish"), kRed);
}

// Deleting levels backs the data folder up first; the backup brings the deleted levels back,
// and when no backup can be made nothing is deleted.
TEST_F(MainMenu, DeletingLevelsKeepsABackupAndRefusesWithoutOne) {
    for (int level = 0; level < 3; ++level) writeLevel(level, "CAVE");
    openMenu();
    showList();
    world->press("ButtonDeleteLevell_CAVE_1_Zombies");
    answerYes();
    world->frames(1);
    // Checked before restoring; otherwise finding the file afterwards would not prove that the
    // backup brought it back.
    ASSERT_FALSE(exists(levelFile(1)));
    const auto backups = forgeon::net::DataBackup::list();
    ASSERT_EQ(backups.size(), 1u);
    ASSERT_TRUE(forgeon::net::DataBackup::restore(backups.front()).ok());
    for (int level = 0; level < 3; ++level) EXPECT_TRUE(exists(levelFile(level))) << level;

    // A file where the backups folder should be: no backup, so no deletion.
    std::filesystem::remove_all(forgeon::net::DataBackup::folder());
    // The stream is a temporary and closes at the end of this statement, so the file is on disk
    // before the next press.
    std::ofstream(forgeon::net::DataBackup::folder()) << "in the way";
    // The restored levels came back without the menu's doing, so the list is built again from the
    // files.
    showList();
    world->press("ButtonDeleteLevell_CAVE_0_Zombies");
    answerYes();
    world->frames(2);
    for (int level = 0; level < 3; ++level) EXPECT_TRUE(exists(levelFile(level))) << level;
    // The notice uses the same modal panel as the question, so its text is what tells the two
    // apart.
    EXPECT_TRUE(active("ModalPanel"));
    EXPECT_EQ(question(), std::string(MainMenuTexts::kBackupFailed.english));
    // Confirming the notice must not be taken for another Yes to the deletion, so the files are
    // checked once more afterwards.
    answerYes();  // the notice's Ok
    world->frames(1);
    for (int level = 0; level < 3; ++level) EXPECT_TRUE(exists(levelFile(level))) << level;
    // Clears the path again so that a backups folder can be made there.
    std::filesystem::remove(forgeon::net::DataBackup::folder());
}

TEST_F(MainMenu, PlayIsRefusedUntilTheSavedGameHoldsTheLatestLevels) {
    writeLevel(0, "FOREST");
    openMenu();
    showList();
    world->press("ButtonPlayLeve_FOREST_0_Zombies");
    EXPECT_TRUE(active("ModalPanel")) << "no saved game yet";
    EXPECT_EQ(question(), std::string(MainMenuTexts::kSaveBeforePlay.english));
    EXPECT_FALSE(forgeon::storage::GameData::isGameInPlayMode);
    // Closes the first notice, so the question read after the second press belongs to that press.
    answerYes();  // the notice's Ok

    ASSERT_TRUE(forgeon::storage::GamePackage().write(packageFile()).ok());
    // A level changed after the save: the package would play its old version.
    std::filesystem::last_write_time(world->dataFolder() / packageFile(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // The package is now dated an hour back and the level file is from moments ago, so the level
    // counts as newer. Moving the time by a whole hour needs no waiting and does not depend on how
    // finely the file system keeps time.
    world->press("ButtonPlayLeve_FOREST_0_Zombies");
    EXPECT_EQ(question(), std::string(MainMenuTexts::kSaveBeforePlay.english));
    EXPECT_FALSE(forgeon::storage::GameData::isGameInPlayMode);
}

TEST_F(MainMenu, OpenAndPlayHandTheLevelToItsEnvironment) {
    writeLevel(0, "FOREST");
    writeLevel(1, "CAVE");
    // Written after both levels, so the package is not older than either and Play is allowed.
    ASSERT_TRUE(forgeon::storage::GamePackage().write(packageFile()).ok());
    openMenu();
    showList();
    world->press("ButtonPlayLeve_CAVE_1_Zombies");
    EXPECT_TRUE(forgeon::storage::GameData::isGameInPlayMode);
    // Playing hands the level over in PlayContext, while editing, further down, uses the
    // working-level fields of GameData.
    EXPECT_EQ(forgeon::storage::PlayContext::CurrentGameLevelCode, 1);
    EXPECT_EQ(forgeon::storage::PlayContext::CurrentGameTypeCode, "CAVE");
    EXPECT_EQ(forgeon::storage::PlayContext::GameName, kGame);
    EXPECT_EQ(forgeon::storage::PlayContext::GameUniqueIdentifier, kUid);
    EXPECT_EQ(prefs().getString("SCENE_TOLOAD"), "CaveScene");
    // Playing passes through LoadingScene, with the environment's name waiting in SCENE_TOLOAD;
    // editing goes straight to the environment scene.
    ASSERT_TRUE(reach("LoadingScene"));

    // The profile is already stored, so the scene is opened without openMenu.
    open("MainMenuAnimated");
    world->frames(1);
    showList();
    world->press("ButtonOpenLevel_FOREST_0_Zombies");
    // The flag is shared state that outlives the scene and was left true by the play above, so
    // opening for editing has to reset it.
    EXPECT_FALSE(forgeon::storage::GameData::isGameInPlayMode);
    EXPECT_EQ(forgeon::storage::GameData::workingOnLevelNumber, 0);
    EXPECT_EQ(forgeon::storage::GameData::workingOnLevelSceneType, "FOREST");
    EXPECT_EQ(prefs().getString("SCENE_TOLOAD"), "ForestScene");
    ASSERT_TRUE(reach("ForestScene"));
}

TEST_F(MainMenu, LogoutWipesPreferencesAndFilesAndShowsTheFirstRunForm) {
    writeLevel(0, "FOREST");
    openMenu();
    world->press("ButtonMainMenuSettings");
    EXPECT_EQ(text("TextLoginName"), std::string("Logged As : ") + kNick);
    world->press("ButtonLogoutFromSettings");
    EXPECT_EQ(question(), std::string(MainMenuTexts::kLogoutQuestionEnglish) + std::string(MainMenuTexts::kBackupNote.english));
    answerYes();
    ASSERT_TRUE(reach("StartScene"));
    // The files went, but not before a backup of them was made.
    const auto backups = forgeon::net::DataBackup::list();
    ASSERT_EQ(backups.size(), 1u);
    // Restoring proves that the backup was made while the files were still there: one made after
    // the wipe would not contain level 0.
    ASSERT_TRUE(forgeon::net::DataBackup::restore(backups.front()).ok());
    EXPECT_TRUE(exists(levelFile(0)));
    // The restored level has to go again, or the search of the folder below would find it as a
    // leftover.
    ASSERT_TRUE(forgeon::storage::StorageCommon::deleteFile(levelFile(0)).ok());
    // Read after the restore, so bringing the files back must not fill the preferences again
    // either.
    EXPECT_TRUE(prefs().keys().empty());
    std::vector<std::string> left;
    // Names reserved by the engine may stay in the data folder; anything else there counts as a
    // leftover.
    for (const auto& e : std::filesystem::directory_iterator(world->dataFolder()))
        if (!engine::Folders::isReservedName(e.path().filename().string())) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty());
}

TEST_F(MainMenu, TheLanguageChoiceIsStoredAndShownAgain) {
    openMenu();
    world->press("ButtonMainMenuSettings");
    // Kept as the reference for the way back to English at the end.
    const std::string english = text("TextButtonStartCreateGame");
    world->select("Dropdownlanguage", 8);
    EXPECT_EQ(prefs().getString("LANGUAGE_CODE"), "es");
    EXPECT_EQ(prefs().getString("USE_LANGUAGE_CODE"), "true");
    // Every translated label of the menu switches at once, hidden panels' included.
    std::string spanish;
    // Takes the expected text from the menu's own translation table, by label name and language,
    // so the test does not repeat the translation.
    for (const auto& r : menu().gameDataScriptable->translateOriginalEnData)
        if (r.labelObjectName == "TextButtonStartCreateGame" && r.lang == "es") spanish = r.labelvalue;
    // Stays empty when the table has no Spanish record for the label, and the comparisons below
    // would then mean little.
    ASSERT_FALSE(spanish.empty());
    EXPECT_NE(spanish, english);
    EXPECT_EQ(text("TextButtonStartCreateGame"), spanish);
    EXPECT_FALSE(menu().requestFromPanelSettingsDone);
    // Choosing English switches the translation off with the text "false" as well as storing "en",
    // and the label returns to its first text.
    world->select("Dropdownlanguage", 0);
    EXPECT_EQ(text("TextButtonStartCreateGame"), english);
    EXPECT_EQ(prefs().getString("LANGUAGE_CODE"), "en");
    EXPECT_EQ(prefs().getString("USE_LANGUAGE_CODE"), "false");
    // These values are changed without the dropdown's knowledge. The panel reads them when it
    // opens, so it has to be left and opened again to show entry 4.
    prefs().setString("LANGUAGE_CODE", "fr");
    prefs().setString("USE_LANGUAGE_CODE", "true");
    world->press("ButtonBackToMainFromSettings");
    world->press("ButtonMainMenuSettings");
    EXPECT_EQ(obj("Dropdownlanguage").getComponent<engine::Dropdown>()->value(), 4);
}

// A page that cannot be opened is said on the header's line instead of only in the log.
TEST_F(MainMenu, ATutorialPageThatCannotOpenIsSaidInTheHeader) {
    openMenu();
    struct Case {
        const char* address;
        const char* shown;
    };
    // The order matters: the last address opens, and its empty text proves that success also
    // clears the message left by the one before.
    const Case cases[] = {
        {"", "No address is set for this page"},
        {"ftp://example.org/tutorial", "The page could not be opened: no web browser answered for ftp://example.org/tutorial"},
        {"https://example.org/tutorial", ""},
    };
    for (const Case& c : cases) {
        // The address is read when the button is pressed, so changing it while the menu is open
        // takes effect at once.
        forgeon::net::Settings::shared().set("pages.tutorial_basic", c.address);
        // Choosing a page closes the tutorial panel, so it is opened again for each case.
        world->press("ButtonTutorial");
        world->press("ButtonTutorialBasicVideo");
        EXPECT_EQ(text("TextDebug"), c.shown) << c.address;
    }
}

TEST_F(MainMenu, ViewOnlyVisitsAndWebPagesGoWhereTheirButtonsSay) {
    openMenu();
    world->press("ButtonGoToSite");
    world->press("ButtonTutorial");
    world->press("ButtonTutorialPlayGameVideo");
    EXPECT_FALSE(active("PanelVideoTutorials"));
    // A reference to the platform's growing list, so later presses show up in it without asking
    // again.
    const auto& opened = rt().platform().openedUrls();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], forgeon::net::Settings::shared().get("pages.web_site"));
    EXPECT_EQ(opened[1], forgeon::net::Settings::shared().get("pages.tutorial_play"));

    world->press("ButtonMainSendEmail");
    ASSERT_EQ(opened.size(), 3u);
    // The question mark ends the address and begins the mail's fields, so matching up to it proves
    // that the address is complete. The subject is then searched for separately, wherever it
    // stands among the fields.
    const std::string mail = "mailto:" + forgeon::net::Settings::shared().get("maker.support_mail") + "?";
    EXPECT_EQ(opened[2].rfind(mail, 0), 0u) << opened[2];
    EXPECT_NE(opened[2].find("subject=Forgeon"), std::string::npos) << opened[2];

    world->press("ButtonJustViewLevelSWAMP");
    // Looking at an environment sets its own flag besides the scene to load, so the scene can tell
    // a visit from playing or editing.
    EXPECT_TRUE(forgeon::storage::PlayContext::loadSceneJustForView);
    EXPECT_EQ(prefs().getString("SCENE_TOLOAD"), "SwampScene");
    // The desert is in the row of environments to look at too.
    world->press("ButtonJustViewLevelDESERT");
    EXPECT_EQ(prefs().getString("SCENE_TOLOAD"), "DesertScene");
}

// The request itself: CompiledRequestPanelTest.cpp.
TEST_F(MainMenu, TheCompiledRequestPanelOpensAndCloses) {
    openMenu();
    world->press("ButtonRequestCompiledGame");
    EXPECT_TRUE(active("PagelRequestCompiled"));
    // The extra panel follows the toggle in both directions, so it must also disappear when the
    // Mac is unticked.
    world->toggle("ToggleCompiledMac", true);
    EXPECT_TRUE(active("MACExtraInfoPanel"));
    world->toggle("ToggleCompiledMac", false);
    EXPECT_FALSE(active("MACExtraInfoPanel"));
    world->press("ButtonExitFromRequestCompiled");
    EXPECT_FALSE(active("PagelRequestCompiled"));
}

}  // namespace
}  // namespace menutest
