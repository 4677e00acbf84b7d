// The names the level list gives its buttons, and the level file names they come from.
#include "storage/formats/LevelControlName.h"

#include <gtest/gtest.h>

#include "storage/GameFileNames.h"

namespace {

using forgeon::storage::GameFileNames;
using forgeon::storage::LevelControlName;

// The name is cut at the first three underscores only. "ButtonOpenLevel_DESERT_1_My_Game" gives
// the kind, "DESERT", 1 and then "My_Game" in one piece. The scene type and the game name may be
// empty, but the kind may not, and the third underscore must be present even when nothing follows
// it.
TEST(LevelControlName, SplitsTheNameTheListGivesItsButtons) {
    struct Case {
        const char* name;
        std::optional<LevelControlName> parsed;
    } cases[] = {
        {"ButtonOpenLevel_FOREST_2_Zombies", LevelControlName{"ButtonOpenLevel", "FOREST", 2, "Zombies"}},
        {"ButtonPlayLeve_CAVE_10_Dark Night", LevelControlName{"ButtonPlayLeve", "CAVE", 10, "Dark Night"}},
        {"ButtonDeleteLevell__3_", LevelControlName{"ButtonDeleteLevell", "", 3, ""}},
        // The game name is the rest of the name: a game stored before "_" was refused keeps its name.
        {"ButtonOpenLevel_DESERT_1_My_Game", LevelControlName{"ButtonOpenLevel", "DESERT", 1, "My_Game"}},
        // Without a level number the button acts on nothing (it must not read as level 0).
        {"ButtonOpenLevel", std::nullopt},
        {"ButtonDeleteLevell_FOREST_x_G", std::nullopt},
        {"ButtonDeleteLevell_FOREST_-1_G", std::nullopt},
        {"ButtonDeleteLevell_FOREST__G", std::nullopt},
        {"ButtonDeleteLevell_FOREST_1", std::nullopt},
        {"_FOREST_1_G", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = LevelControlName::parse(c.name);
        // Stops here on a mismatch, since the comparisons below would otherwise read an optional
        // that holds nothing.
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << c.name;
        if (!parsed) continue;
        EXPECT_EQ(parsed->kind, c.parsed->kind) << c.name;
        EXPECT_EQ(parsed->sceneType, c.parsed->sceneType) << c.name;
        EXPECT_EQ(parsed->level, c.parsed->level) << c.name;
        EXPECT_EQ(parsed->gameName, c.parsed->gameName) << c.name;
        // Building is the exact inverse of parsing, so the kind has to be kept letter for letter
        // as it was spelled.
        EXPECT_EQ(parsed->build(), c.name);
    }
}

TEST(LevelFileName, ParsesWhatTheNamesAreBuiltFrom) {
    using Parsed = GameFileNames::LevelFileName;
    // The id must be non-empty and free of underscores, which is why "a_b" is refused, while the
    // game name may contain them or be empty. The number takes digits only, so signs and "1x"
    // fail, and 99999999999 fails because it is beyond a 32-bit int. "id_GAME_LEVELS_3" lacks the
    // underscore that separates the game name.
    struct Case {
        const char* name;
        std::optional<Parsed> parsed;
    } cases[] = {
        {"a1b2c3d4e5f6_GAME_LEVELS_2_Zombies", Parsed{"a1b2c3d4e5f6", 2, "Zombies"}},
        {"id_GAME_LEVELS_10_My_Game", Parsed{"id", 10, "My_Game"}},
        {"id_GAME_LEVELS_0_", Parsed{"id", 0, ""}},
        {"id_GAME_LEVELS_x_G", std::nullopt},
        {"id_GAME_LEVELS_1x_G", std::nullopt},
        {"id_GAME_LEVELS_-7_G", std::nullopt},
        {"id_GAME_LEVELS_+7_G", std::nullopt},
        {"id_GAME_LEVELS_99999999999_G", std::nullopt},
        {"id_GAME_LEVELS_3", std::nullopt},
        {"id_GAME_LEVELS_", std::nullopt},
        {"_GAME_LEVELS_1_G", std::nullopt},
        {"a_b_GAME_LEVELS_1_G", std::nullopt},
        {"id_GAME_COMPLETE_G", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GameFileNames::parseLevelFile(c.name), c.parsed) << c.name;
    // The builder and the parser have to agree, so a name made by one is read back by the other.
    EXPECT_EQ(GameFileNames::parseLevelFile(GameFileNames::levelFile("abc", 12, "Zombies")), (Parsed{"abc", 12, "Zombies"}));
}

}  // namespace
