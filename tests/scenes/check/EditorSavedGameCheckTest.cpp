// A game saved through the real editor passes the checker, and what the player changes after the
// save shows as the fault the request panel would list.
#include <gtest/gtest.h>

#include "EnvironmentEditorFixture.h"
#include "scenes/check/ApplicationGameChecker.h"

using namespace envtest;

namespace {

TEST_F(EnvironmentEditor, AGameSavedInTheEditorPassesTheChecker) {
    openLevel("ForestScene", "FOREST", 0);
    press("ButtonSetEnemiesPositions");
    chooseEnemy(2);
    setSwitch("Toggle_Enemy_19", true);
    press("ButtonSaveOnPanelSetEnemy");
    press("ButtonGeneralSettings");
    type("InputFieldGameDescription", "Zombies in the woods");
    press("ButtonSaveScene");
    ASSERT_EQ(color("ImageCanSaveTheGame"), engine::Color::green());
    press("ButtonSaveGameLevelPanelSaveGame");

    auto checker = forgeon::scenes::check::checkerWithShippedCatalogue();
    ASSERT_TRUE(checker) << checker.error();
    EXPECT_EQ(checker->check(world.dataFolder(), kIdentifier, kGame), std::vector<std::string>{});
    EXPECT_EQ(checker->check(world.dataFolder()), std::vector<std::string>{});

    // Opening the level again and adding an enemy changes the level after the save.
    openLevel("ForestScene", "FOREST", 0);
    press("ButtonSetEnemiesPositions");
    chooseEnemy(1);
    setSwitch("Toggle_Enemy_4", true);
    press("ButtonSaveOnPanelSetEnemy");
    EXPECT_EQ(checker->check(world.dataFolder(), kIdentifier, kGame),
              std::vector<std::string>{"level 0: the level changed after the game was last saved, so the package holds an "
                                       "older copy; save the whole game again in the editor's save panel"});

    // The request panel's checker tells the maker in the maker's language.
    engine::Preferences::shared().setString("USE_LANGUAGE_CODE", "true");
    engine::Preferences::shared().setString("LANGUAGE_CODE", "de");
    EXPECT_EQ(forgeon::scenes::check::applicationGameChecker()(world.dataFolder(), kIdentifier, kGame),
              std::vector<std::string>{"Level 0: das Level hat sich seit dem letzten Speichern des Spiels geändert, das "
                                       "Paket enthält darum eine ältere Fassung; speichern Sie das ganze Spiel im "
                                       "Speicherfeld des Editors erneut"});
    EXPECT_EQ(checker->check(world.dataFolder(), kIdentifier, kGame).at(0).rfind("level 0: the level changed", 0), 0u)
        << "the command line's lines stay English";
}

}  // namespace
