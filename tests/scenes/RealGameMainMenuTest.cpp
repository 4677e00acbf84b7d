// The released game's front page "RealGameMainmenu" through its real scene builder, in test mode
// (the maker's own saved game) and in released mode (a delivered game unpacked on first start).
#include "MenuFixture.h"

#include <fstream>

#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "released/GameDataOnRealGame.h"
#include "released/RealGameMainMenu.h"
#include "storage/CatalogueLoader.h"
#include "storage/RaceDoneList.h"
#include "storage/flow/ReleasedMode.h"
#include "ui/ButtonMessageForUI.h"
#include "ui/image/UiImageCommon.h"

namespace menutest {
namespace {

using forgeon::released::GameDataOnRealGame;
using forgeon::released::RealGameMainMenu;
using forgeon::storage::OrderedDictionary;
using forgeon::storage::ReleasedMode;
using forgeon::storage::StorageCommon;

// Tile colours of the ImageDone mark: green for a won level, red for a locked one, and kPlayable
// for a level that is open but not yet won.
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kPlayable{1, 0.8f, 0, 1};

// Each test writes its saved files first and opens the page afterwards, because the page takes up
// its texts, links, icon and levels as it opens. A test that changes a file has to open the page
// again to see the change.
class RealGameMenu : public MenuFixture {
protected:
    // A saved package of one level per code ("" for a level without a scene-type line).
    void savePackage(const std::vector<std::string>& codes, const OrderedDictionary& extra = {}) {
        // Builds the keys the page sorts levels by: {"FOREST", "CAVE"} gives
        // FOREST_LEVEL_DATA_0_0, FOREST_LEVEL_DATA_0_1, CAVE_LEVEL_DATA_1_0 and
        // CAVE_LEVEL_DATA_1_1, plus a total of 2. An empty code borrows the FOREST prefix, so the
        // level still counts but nothing in it names its scene type.
        OrderedDictionary package;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::string prefix = (codes[i].empty() ? "FOREST" : codes[i]) + "_LEVEL_DATA_" + std::to_string(i) + "_";
            package.put(prefix + "0", "USE_SKY_FOR_LEVEL=1");
            if (!codes[i].empty()) package.put(prefix + "1", "SCENE_NAME_TYPE=" + codes[i]);
        }
        for (const auto& [key, value] : extra) package.put(key, value);
        package.put("EXT_DATA_INFO_TOTAL_LEVELS_NUMBER", std::to_string(codes.size()));
        // A failed ASSERT leaves only this helper, not the test that called it, and the macro
        // needs a function returning void.
        ASSERT_TRUE(StorageCommon::WriteDictionaryToFile(package, packageFile()).ok());
    }
    // The middle part goes between identifier and game name, so "gameIconCode" names the same file
    // that the icon test deletes.
    void saveText(const std::string& middle, const std::string& text) {
        ASSERT_TRUE(StorageCommon::saveFile(std::string(kUid) + "_" + middle + "_" + kGame, text).ok());
    }
    void openFrontPage() {
        // Works without a package too: the notice for a missing game keeps this scene up for
        // seconds, far longer than the two frames run here.
        open("RealGameMainmenu");
        world->frames(2);
        ASSERT_EQ(scene(), "RealGameMainmenu");
    }
    // The tiles' routers find the menu when their panel first shows, a frame later.
    void showLevels() {
        world->press("ButtonPlayGame");
        world->frames(1);
    }
    // Tiles come in child order, which the tests rely on as level order. Destroyed children may
    // still hang under the root, so they are skipped. The pointers belong to the open scene and
    // must be fetched again after it is reopened.
    std::vector<engine::GameObject*> tiles() {
        std::vector<engine::GameObject*> found;
        engine::GameObject& root = obj("popolateLevelsRoot");
        for (std::size_t i = 0; i < root.childCount(); ++i)
            if (!root.child(i).isDestroyed()) found.push_back(&root.child(i));
        return found;
    }
    engine::Color doneColour(engine::GameObject* tile) { return tile->find("ImageDone")->getComponent<engine::UiImage>()->color; }
    // The one progress caption the tile shows.
    std::string shownProgress(engine::GameObject* tile) {
        // Joins the names of all visible captions, so two shown at once give a string that matches
        // no single name, and none gives an empty one. Visibility counts the parents as well, so
        // call showLevels first.
        std::string shown;
        for (const char* name : {"TextLevelLocked", "TextLevelPlayable", "TextLevelWon"})
            if (tile->find(name)->activeInHierarchy()) shown += name;
        return shown;
    }
    // The router is a component apart from the button's usable state, so a locked tile must have
    // both switched off.
    bool routerOn(engine::GameObject* tile) { return tile->getComponent<forgeon::ui::ButtonMessageForUI>()->enabled(); }
    std::shared_ptr<engine::Image> icon() { return obj("gameIconImage").getComponent<engine::RawImage>()->texture; }
    const std::vector<std::string>& opened() { return rt().platform().openedUrls(); }
    // Hands out the loaded asset itself; the released-mode tests change its downloadedGameData to
    // play the part of a delivered game.
    std::shared_ptr<forgeon::storage::GameDataScriptable> catalogue() {
        return rt().resources().getAsset<forgeon::storage::GameDataScriptable>(forgeon::storage::kCatalogueResourceName);
    }
};

TEST_F(RealGameMenu, ThreeLevelsOnAFreshListOnlyTheFirstCanBeStarted) {
    storeProfile();
    savePackage({"FOREST", "CAVE", "DESERT"});
    openFrontPage();
    EXPECT_FALSE(active("PanelGoToLevels"));
    showLevels();
    EXPECT_TRUE(active("PanelGoToLevels"));
    EXPECT_EQ(text("PanelGoToLevels/ChooseMapUICreateLevel/InputFieldCreateLevelNumber"), "3");
    // The page also leaves its level list in these static fields, with levels numbered from 0
    // while the tiles show 1 to 3.
    EXPECT_EQ(GameDataOnRealGame::totalLevelsInGame, 3);
    EXPECT_EQ(GameDataOnRealGame::gameLevelsDataList,
              (std::vector<forgeon::released::GameLevelData>{{0, "FOREST"}, {1, "CAVE"}, {2, "DESERT"}}));
    const auto t = tiles();
    ASSERT_EQ(t.size(), 3u);
    const char* scenes[] = {"ForestScene", "CaveScene", "DesertScene"};
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i]->name(), "MapButtonItemLeveOnRealgame");
        EXPECT_EQ(engine::controls::text(t[i]->find("TextLevelNumber")), std::to_string(i + 1)) << "players count from 1";
        EXPECT_EQ(engine::controls::text(t[i]->find("mapIDSceneName")), scenes[i]);
        EXPECT_NE(t[i]->find("MapImage")->getComponent<engine::RawImage>()->texture, nullptr);
        EXPECT_EQ(doneColour(t[i]), i == 0 ? kPlayable : kRed) << "open before any win, the rest locked: " << i;
        EXPECT_EQ(shownProgress(t[i]), i == 0 ? "TextLevelPlayable" : "TextLevelLocked") << i;
        EXPECT_EQ(engine::controls::usable(t[i]), i == 0) << i;
        EXPECT_EQ(routerOn(t[i]), i == 0) << i;
    }
    // A locked tile does nothing when pressed.
    world->press(*t[1]);
    // Two frames are enough to notice a wrong start: in the next test a playable tile has left
    // this scene after one.
    world->frames(2);
    EXPECT_EQ(scene(), "RealGameMainmenu");
    world->press("ButtonBackFromGoToLevels");
    EXPECT_FALSE(active("PanelGoToLevels"));
}

TEST_F(RealGameMenu, AWonLevelOpensTheNextTileWhichStartsItsLevelAndComesBackHere) {
    storeProfile();
    savePackage({"FOREST", "CAVE", "DESERT"});
    // The index counts from 0 like the package's levels, so this wins the tile labelled 1 and
    // opens the one labelled 2.
    ASSERT_TRUE(forgeon::storage::RaceDoneList::setRaceDone(0).ok());
    openFrontPage();
    showLevels();
    const auto t = tiles();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(doneColour(t[0]), kGreen);
    EXPECT_EQ(doneColour(t[1]), kPlayable);
    EXPECT_EQ(doneColour(t[2]), kRed);
    EXPECT_EQ(shownProgress(t[0]), "TextLevelWon");
    EXPECT_EQ(shownProgress(t[1]), "TextLevelPlayable");
    EXPECT_EQ(shownProgress(t[2]), "TextLevelLocked");
    EXPECT_TRUE(engine::controls::usable(t[1]));
    EXPECT_FALSE(engine::controls::usable(t[2]));

    // No frame runs between the press and the checks below, so the press itself must fill in the
    // play state. The tile labelled 2 has to hand over level 1.
    world->press(*t[1]);
    using forgeon::storage::GameData;
    using forgeon::storage::PlayContext;
    EXPECT_TRUE(GameData::isGameInPlayMode);
    EXPECT_EQ(GameData::workingOnLevelNumber, 1);
    EXPECT_EQ(GameData::workingOnLevelSceneType, "CAVE");
    EXPECT_EQ(GameData::PlayerName, kNick);
    EXPECT_EQ(PlayContext::GameName, kGame);
    EXPECT_EQ(PlayContext::GameUniqueIdentifier, kUid);
    EXPECT_EQ(PlayContext::CurrentGameLevelCode, 1);
    EXPECT_EQ(PlayContext::CurrentGameTypeCode, "CAVE");
    EXPECT_EQ(PlayContext::sceneToReturnTo(), "RealGameMainmenu");
    EXPECT_EQ(prefs().getString("SCENE_TOLOAD"), "CaveScene");
    // The scene change waits for the next frame and goes through LoadingScene; SCENE_TOLOAD
    // carries the real target, CaveScene.
    world->frames(1);
    EXPECT_EQ(scene(), "LoadingScene");
}

TEST_F(RealGameMenu, ALevelWithoutAKnownEnvironmentIsListedButLocked) {
    storeProfile();
    savePackage({"", "MOON"});
    // With level 0 won, level 1 would be next in turn, so its lock can only come from the unknown
    // code MOON. Level 0 stays locked although it is won, because it has no code at all.
    ASSERT_TRUE(forgeon::storage::RaceDoneList::setRaceDone(0).ok());
    openFrontPage();
    showLevels();
    const auto t = tiles();
    ASSERT_EQ(t.size(), 2u);
    for (auto* tile : t) {
        EXPECT_FALSE(engine::controls::usable(tile));
        EXPECT_EQ(engine::controls::text(tile->find("mapIDSceneName")), "");
        EXPECT_EQ(tile->find("MapImage")->getComponent<engine::RawImage>()->texture, nullptr);
    }
    // The unknown code is still shown as written, although it gives neither a scene name nor a
    // picture.
    EXPECT_EQ(engine::controls::text(t[1]->find("TextMAPInfoOnChooselevelButton")), "MOON");
}

TEST_F(RealGameMenu, NameDescriptionAndOnlyTheLinksTheGameGives) {
    storeProfile();
    // The word "false" stands for a link that was not given and hides its button. The mail and
    // Twitter values carry blanks and line ends on purpose, to show that they are trimmed before
    // use.
    savePackage({"FOREST"}, {{"EXT_DATA_INFO_gameWebUrl", "false"},
                             {"EXT_DATA_INFO_gameSupportMail", " dev@example.org\n"},
                             {"EXT_DATA_INFO_gameFacebookPage", "false"},
                             {"EXT_DATA_INFO_gameTwitterPage", "  https://twitter.example.org/outbreak \n"}});
    saveText("gameDescription", "Walkers in the forest.");
    openFrontPage();
    EXPECT_EQ(text("TextGameName"), kGame);
    EXPECT_EQ(text("TextGameDescription"), "Walkers in the forest.");
    EXPECT_TRUE(active("ImageGameDescription"));
    EXPECT_FALSE(active("ButtonMainFacebook"));
    EXPECT_FALSE(active("ButtonGameSite"));
    EXPECT_TRUE(active("ButtonMainTwitter"));
    EXPECT_TRUE(active("ButtonDeveloperMail"));
    EXPECT_TRUE(active("ButtonBackMainMenu")) << "test mode offers the way back";

    world->press("ButtonMainTwitter");
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(opened().empty());
    EXPECT_EQ(opened().back(), "https://twitter.example.org/outbreak");
    world->press("ButtonDeveloperMail");
    ASSERT_EQ(opened().size(), 2u);
    // The subject and body are percent-encoded, with %20 for a blank and %3a for a colon, so the
    // subject reads "From : Zombies".
    EXPECT_EQ(opened().back(), "mailto:dev@example.org?subject=From%20%3a%20Zombies&body=Your%20Question");
}

TEST_F(RealGameMenu, AnEmptyDescriptionHidesItsPanelAndNoFileShowsTheGameName) {
    storeProfile();
    savePackage({"FOREST"});
    openFrontPage();
    // A missing file and an empty one differ: without a file the game name stands in, while a file
    // saved empty hides the whole panel.
    EXPECT_EQ(text("TextGameDescription"), kGame);
    saveText("gameDescription", "");
    openFrontPage();
    EXPECT_FALSE(active("ImageGameDescription"));
}

TEST_F(RealGameMenu, ADamagedPackageSaysSoAndListsNoLevel) {
    storeProfile();
    // Sixteen pairs announced, two bytes given.
    std::ofstream(world->dataFolder() / packageFile(), std::ios::binary) << std::string("\x10\0\0\0ab", 6);
    // The length 6 above is needed because the literal holds zero bytes and would otherwise end
    // after its first byte. Its first four bytes are 16 in little-endian order. The unnamed stream
    // closes at the end of its statement, so the bytes are on disk before the page opens.
    openFrontPage();
    EXPECT_TRUE(active("ModalPanel"));
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the reason after it free.
    EXPECT_EQ(question().rfind("The Game Cannot Be Read: ", 0), 0u) << question();
    showLevels();
    EXPECT_TRUE(tiles().empty());
}

TEST_F(RealGameMenu, IconFollowsTheIconCode) {
    storeProfile();
    savePackage({"FOREST"});
    const auto builtIn = [&](int i) { return rt().resources().picture(catalogue()->defaultIconTextures.at(i)); };
    // Codes name a built-in picture by index, with blanks trimmed, so " 2 " gives picture 2. Code
    // 100 asks for the player's own picture and falls back to 0 when that file is missing. No
    // file, 99, a word or a negative number also give picture 0.
    const struct {
        const char* code;  // nullptr: no icon file
        bool customPicture;
        int expected;  // built-in index, or -1 for the custom picture
    } cases[] = {
        {nullptr, false, 0}, {"2", false, 2}, {" 2 ", false, 2}, {"100", false, 0},
        {"100", true, -1},   {"99", false, 0}, {"two", false, 0}, {"-1", false, 0},
    };
    // Unequal sides, so that a picture loaded with width and height swapped would be noticed.
    engine::Image custom(8, 4);
    for (const auto& c : cases) {
        const std::string label = std::string(c.code ? c.code : "(none)") + (c.customPicture ? " with picture" : "");
        // Clears what the previous case left, or its picture would leak into this one. The second
        // round deletes files the first never wrote, so deleteFile has to report success for a
        // missing file.
        ASSERT_TRUE(StorageCommon::deleteFile(std::string(kUid) + "_gameIconCode_" + kGame).ok());
        ASSERT_TRUE(StorageCommon::deleteFile("playerIcon.png").ok());
        if (c.code) saveText("gameIconCode", c.code);
        if (c.customPicture) {
            ASSERT_TRUE(forgeon::ui::UiImageCommon::saveTexture(custom, "playerIcon.png").ok());
        }
        openFrontPage();
        ASSERT_NE(icon(), nullptr) << label;
        if (c.expected >= 0) {
            // Compares image objects, not pixels, so picture() has to return the same object for
            // the same entry.
            EXPECT_EQ(icon(), builtIn(c.expected)) << label;
        } else {
            EXPECT_EQ(icon()->width(), 8) << label;
            EXPECT_EQ(icon()->height(), 4) << label;
        }
    }
}

TEST_F(RealGameMenu, TheHelpPanelsOpenAndClose) {
    storeProfile();
    savePackage({"FOREST"});
    openFrontPage();
    EXPECT_FALSE(active("PanelCommandsStandAlone"));
    EXPECT_FALSE(active("PanelCommandsMobile"));
    world->press("ButtonViewCommands");
    EXPECT_TRUE(active("PanelCommandsStandAlone")) << "a desktop shows the keyboard and mouse";
    world->press("ButtonExitFromCommandInfo");
    EXPECT_FALSE(active("PanelCommandsStandAlone"));

    engine::DeviceOptions phone;
    phone.platform = engine::PlatformKind::Android;
    // The device changes while the page is open, so the panel must be chosen at each press and not
    // once when the page is built.
    engine::Device::configure(phone);
    world->press("ButtonViewCommands");
    EXPECT_TRUE(active("PanelCommandsMobile"));
    EXPECT_FALSE(active("PanelCommandsStandAlone"));
    world->press("ButtonExitFromCommandInfoMobile");
    EXPECT_FALSE(active("PanelCommandsMobile"));
}

TEST_F(RealGameMenu, TestModeWithoutASavedGameSaysSoAndGoesBackAfterSixSeconds) {
    storeProfile();
    ReleasedMode::isRelesedGame = true;  // the maker's application clears it when the menu wakes
    openFrontPage();
    EXPECT_FALSE(ReleasedMode::isRelesedGame);
    EXPECT_TRUE(active("ModalPanel"));
    EXPECT_EQ(text("ModalPanel/Title"), "Info!");
    EXPECT_EQ(question(), "Game To Play Not Found, Before Test Complete Game You Must Save It...");
    EXPECT_FALSE(exists(packageFile())) << "test mode never unpacks anything";
    // The two waits lie on either side of the six-second limit: 5.5 seconds must still show the
    // page, 6.5 in total must have left it.
    world->seconds(5.5);
    EXPECT_EQ(scene(), "RealGameMainmenu");
    world->seconds(1.0);
    EXPECT_NE(scene(), "RealGameMainmenu");
    EXPECT_TRUE(reach("MainMenuAnimated")) << "the first scene forwards a known profile to the main menu";
}

TEST_F(RealGameMenu, TestCompleteGameOpensTheFrontPageAndBackReturnsToTheMakersMenu) {
    storeProfile();
    savePackage({"FOREST"});
    open("MainMenuAnimated");
    world->press("ButtonTestComplete");
    EXPECT_FALSE(ReleasedMode::isRelesedGame);
    EXPECT_EQ(prefs().getString("SCENE_TOLOAD"), "RealGameMainmenu");
    ASSERT_TRUE(reach("RealGameMainmenu"));
    world->frames(2);
    EXPECT_EQ(text("TextGameName"), kGame);
    world->press("ButtonBackMainMenu");
    EXPECT_EQ(prefs().getString("SCENE_TOLOAD"), "MainMenuAnimated");
    EXPECT_TRUE(reach("MainMenuAnimated"));
    // Going back also resets the scene to return to, so a level started later from the maker's
    // menu does not end on the front page.
    EXPECT_EQ(forgeon::storage::PlayContext::sceneToReturnTo(), "MainMenuAnimated");
}

TEST_F(RealGameMenu, ReleasedModeUnpacksTheDeliveredGameOnceThenShowsIt) {
    // A different identifier is stored first, so the later check proves that the delivered one
    // replaces it.
    prefs().setString("UNIQUE_IDENTIFIER", "makersOwnId01");  // a released game's identity wins
    auto& delivered = catalogue()->downloadedGameData;
    delivered.uniqueId = "relgame00001";
    delivered.gameName = "Outbreak";
    // Each entry is split at its first question mark into key and value. The web address therefore
    // keeps its own "?from=menu&lang=en", and the Facebook line, which has no question mark, is
    // dropped.
    delivered.gameDataListGlobal = {
        "FOREST_LEVEL_DATA_0_0?SCENE_NAME_TYPE=FOREST",
        "CAVE_LEVEL_DATA_1_0?SCENE_NAME_TYPE=CAVE",
        "EXT_DATA_INFO_gameWebUrl?https://outbreak.example.org/play?from=menu&lang=en",
        "EXT_DATA_INFO_gameFacebookPage https://facebook.example.org/no-mark",
        "EXT_DATA_INFO_TOTAL_LEVELS_NUMBER?2",
    };
    // The text ends in a line break that the label must not show.
    rt().resources().addText("relgame00001_gameDescription_Outbreak", "Two levels of walkers.\n");
    // Has to come before the scene opens. Setting isRelesedGame alone would not last, as the
    // test-mode case shows: the flag is cleared when the menu wakes.
    ReleasedMode::lockForReleasedRun();
    open("RealGameMainmenu");
    // Unpacking may take several frames, so this polls for the name instead of counting frames.
    ASSERT_TRUE(until([&] { return text("TextGameName") == "Outbreak"; }, 10));
    EXPECT_TRUE(ReleasedMode::isRelesedGame) << "a released run keeps released mode";
    EXPECT_TRUE(exists("relgame00001_GAME_COMPLETE_Outbreak"));
    EXPECT_EQ(prefs().getString("UNIQUE_IDENTIFIER"), "relgame00001");
    EXPECT_EQ(prefs().getString("GAME_NAME"), "Outbreak");
    EXPECT_EQ(text("TextGameDescription"), "Two levels of walkers.");
    EXPECT_FALSE(active("ButtonBackMainMenu"));
    EXPECT_FALSE(active("ButtonMainFacebook")) << "the line without a question mark was skipped";
    world->press("ButtonGameSite");
    ASSERT_FALSE(opened().empty());
    EXPECT_EQ(opened().back(), "https://outbreak.example.org/play?from=menu&lang=en");
    showLevels();
    const auto t = tiles();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(engine::controls::usable(t[0]));
    EXPECT_FALSE(engine::controls::usable(t[1]));

    // A second start finds the package: nothing is unpacked again.
    delivered.gameDataListGlobal.clear();
    // With the delivered list now empty, another attempt to unpack would bring up the notice
    // checked in the next test. The name without a notice shows that the saved package was read.
    openFrontPage();
    EXPECT_EQ(text("TextGameName"), "Outbreak");
    EXPECT_FALSE(active("ModalPanel"));
}

TEST_F(RealGameMenu, AReleaseThatCarriesNoGameSaysWhyAndStays) {
    // Only the identity is filled in and no entries are added, so there is a name to save under
    // but nothing to unpack.
    auto& delivered = catalogue()->downloadedGameData;
    delivered.uniqueId = "relgame00001";
    delivered.gameName = "Outbreak";
    ReleasedMode::lockForReleasedRun();
    openFrontPage();
    world->frames(3);
    EXPECT_EQ(scene(), "RealGameMainmenu");
    EXPECT_TRUE(active("ModalPanel"));
    EXPECT_NE(question().find("carries no game entries"), std::string::npos) << question();
    // No package may be left behind, because a later start that finds one skips unpacking.
    EXPECT_FALSE(exists("relgame00001_GAME_COMPLETE_Outbreak"));
}

}  // namespace
}  // namespace menutest
