/*
 * Checks the environment table against the lookups built on it: by code, by scene name and by
 * place in the build order. A new environment has to fit all of these and changes the expected
 * count of seven.
 */
#include <gtest/gtest.h>

#include <set>

#include "storage/Environment.h"
#include "storage/ListOfGameScenesCode.h"
#include "storage/flow/SceneNames.h"

namespace {

using namespace forgeon::storage;

TEST(Environment, EveryNameLeadsBackToItsEnvironment) {
    std::set<std::string_view> codes, scenes, tiles;
    for (const EnvironmentNames& names : kEnvironments) {
        // Compares addresses: namesOf must return the table's own row, not an equal copy.
        EXPECT_EQ(&namesOf(names.environment), &names);
        EXPECT_EQ(environmentOfCode(names.code), names.environment) << names.code;
        EXPECT_EQ(environmentOfScene(names.sceneName), names.environment) << names.sceneName;
        EXPECT_EQ(ListOfGameScenesCode::sceneNameOf(names.code), names.sceneName);
        codes.insert(names.code);
        scenes.insert(names.sceneName);
        tiles.insert(names.tileName);
    }
    // Sets drop duplicates, so a size of seven also proves that no name is used twice.
    EXPECT_EQ(codes.size(), 7u);
    EXPECT_EQ(scenes.size(), 7u);
    EXPECT_EQ(tiles.size(), 7u);
}

TEST(Environment, OtherTextIsNoEnvironment) {
    for (std::string_view text : {"", "swamp", "SWAMP ", "DesertSceneX", "MainMenuAnimated"}) {
        EXPECT_EQ(environmentOfCode(text), std::nullopt) << text;
        EXPECT_EQ(environmentOfScene(text), std::nullopt) << text;
    }
}

TEST(Environment, TheScenesFollowTheMenusInTheTablesOrder) {
    // The environments' scenes take up the end of the build order, so the first one's index equals
    // the number of scenes before them.
    constexpr std::size_t menus = SceneNames::BuildOrder.size() - kEnvironments.size();
    for (std::size_t i = 0; i < kEnvironments.size(); ++i)
        EXPECT_EQ(SceneNames::BuildOrder[menus + i], kEnvironments[i].sceneName);
}

}  // namespace
