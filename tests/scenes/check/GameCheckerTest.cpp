// The game checker on small saved games: one fault line per thing to change, naming the level,
// and no line for a sound game. The environments are the real ones, built headless.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SavedGameFixture.h"
#include "common/TemporaryFolder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "support/TestWorld.h"
#include "scenes/check/ApplicationGameChecker.h"
#include "scenes/check/GameChecker.h"
#include "storage/CatalogueLoader.h"

using namespace checktest;
using forgeon::scenes::check::EnvironmentFacts;
using forgeon::scenes::check::EnvironmentProbe;
using forgeon::scenes::check::GameChecker;

namespace {

// Each test gets its own folder and a sound game of two levels in memory. A test changes that
// game, writes it and compares the fault lines of the shared checker.
class GameCheck : public ::testing::Test {
protected:
    // One checker for the suite: each environment's world and navigation mesh is built once.
    static void SetUpTestSuite() {
        auto made = forgeon::scenes::check::checkerWithShippedCatalogue();
        ASSERT_TRUE(made) << made.error();
        checker_ = std::make_unique<GameChecker>(std::move(*made));
    }
    // Lets the checker and the environments it keeps go while the program still runs, not during
    // the destruction of statics at exit.
    static void TearDownTestSuite() { checker_.reset(); }

    // Asks for the game by identifier and name. Tests that call the checker with the folder alone
    // exercise the search for its one package instead.
    std::vector<std::string> check() { return checker_->check(folder.path(), kUid, kGame); }

    static std::unique_ptr<GameChecker> checker_;
    TemporaryFolder folder;
    // Must stay below folder: members are initialised in the order of declaration, and this one
    // needs the folder's path.
    SavedGame game = SavedGame::twoLevels(folder.path());
};
std::unique_ptr<GameChecker> GameCheck::checker_;

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST_F(GameCheck, ASoundTwoLevelGameHasNoFault) {
    // Until write is called the game exists in memory only and the folder is empty, which a test
    // further down relies on.
    game.write();
    EXPECT_EQ(check(), std::vector<std::string>{});
    // Found from its one package when the game is not named.
    EXPECT_EQ(checker_->check(folder.path()), std::vector<std::string>{});
}

TEST_F(GameCheck, TheCustomIconPassesWithItsPicture) {
    // The blanks and the line end belong to the case: the code must be read as 100 in spite of
    // them.
    game.iconCode = " 100 \n";
    game.playerIcon = true;
    game.write();
    EXPECT_EQ(check(), std::vector<std::string>{});
}

struct FaultCase {
    const char* name;
    std::function<void(SavedGame&)> change;  // applied before the game is written, or after with `afterWrite`
    bool afterWrite;
    std::vector<std::string> lines;  // the fault lines expected; an empty one stands for any read failure
};

// In enemy the first three arguments are position, number of enemies and enemy code: enemy(7, 5,
// 9, 1) asks for five enemies of code 9 on position 7. Replacing back changes a level's last line,
// which is its last enemy record.
const FaultCase kFaults[] = {
    {"a gap in the level numbers",
     [](SavedGame& g) {
         // The copy has to be made before level 1 is erased. Levels 0 and 2 remain, so the highest
         // number is 2 while there are two files.
         g.levels[2] = g.levels[1];
         g.levels.erase(1);
     },
     false,
     {"level 1: the level is missing, so the levels do not run from 0 to 2 without a gap; create level 1 again or "
      "delete the levels above it",
      // The editor's save counts the files (two) and so leaves level 2 out of the package.
      "level 2: the game package does not hold this level; save the whole game again in the editor's save panel"}},
    {"a gap of several levels",
     [](SavedGame& g) {
         // Levels 0 and 4 remain. The three missing numbers must be reported as one range in one
         // line, not as three faults.
         g.levels[4] = g.levels[1];
         g.levels.erase(1);
     },
     false,
     {"levels 1 to 3: the levels are missing, so the levels do not run from 0 to 4 without a gap; create them again "
      "or delete the levels above them",
      "level 4: the game package does not hold this level; save the whole game again in the editor's save panel"}},
    {"a level file whose number is not the editor's",
     [](SavedGame& g) { SavedGame::put(g.folder / "abcdefghijk1_GAME_LEVELS_01_Zombies", "SCENE_NAME_TYPE=FOREST\n"); },
     true,
     {"the file abcdefghijk1_GAME_LEVELS_01_Zombies is named like a level of the game, but not with a level number "
      "as the editor writes it; delete it or rename it like abcdefghijk1_GAME_LEVELS_0_Zombies"}},
    {"an enemy on a position the scene lacks",
     [](SavedGame& g) { g.levels[0].back() = enemy(25, 1, 1, 0); },
     false,
     {"level 0: enemy record 1 stands on position 25, which ForestScene lacks; move it to a position from 0 to 19"}},
    {"an enemy code the catalogue lacks",
     [](SavedGame& g) { g.levels[1].back() = enemy(7, 5, 9, 1); },
     false,
     {"level 1: enemy record 0 uses enemy code 9, which the catalogue lacks; choose one of the enemies the editor "
     "offers (codes 0, 1, 2, 3, 4, 5)"}},
    {"more enemies than the group has places",
     [](SavedGame& g) { g.levels[1].back() = enemy(7, 7, 3, 1); },
     false,
     {"level 1: enemy record 0 asks for 7 enemies, but group 0 of VolcanoScene has places for 5; choose at most 5 "
     "enemies"}},
    {"an enemy record that does not read",
     [](SavedGame& g) { g.levels[1].back() = "ENEMY_SPAWN_DATA#POS_ON_SCENE=7@RESURRECT_TIMES=x"; },
     false,
     {"level 1: enemy record 0 cannot be read (it needs eight NAME=number fields); place that enemy again in the "
     "editor"}},
    {"a level without enemies",
     [](SavedGame& g) { g.levels[1] = levelEntries("VOLCANO", {}); },
     false,
     {"level 1: the level has no enemy, so it can never be won; place at least one enemy in the editor"}},
    {"an environment this program lacks",
     [](SavedGame& g) { g.levels[1] = levelEntries("MOON", {enemy(0, 1, 0, 1)}); },
     false,
     {"level 1: the environment \"MOON\" does not exist; create the level again on one of DESERT, FOREST, CAVE, "
     "VILLAGE, MOUNTAIN, SWAMP, VOLCANO"}},
    {"a level changed after the save",
     [](SavedGame& g) {
         // Changes level 1 in memory and rewrites its file alone. The package keeps the text from
         // before, and this difference is the fault.
         g.levels[1].push_back("USE_FOG_ON_SCENE=TRUE");
         g.writeLevel(1);
     },
     true,
     {"level 1: the level changed after the game was last saved, so the package holds an older copy; save the whole "
     "game again in the editor's save panel"}},
    {"no package",
     [](SavedGame& g) { std::filesystem::remove(g.path(GameWide::Package)); },
     true,
     {"the game package abcdefghijk1_GAME_COMPLETE_Zombies is missing; save the whole game again in the editor's save "
     "panel"}},
    {"a damaged package",
     [](SavedGame& g) { SavedGame::put(g.path(GameWide::Package), std::string("\x05\x00\x00\x00\x03" "ab", 7)); },
     true,
     {""}},
    {"an icon code beyond the built-in icons",
     [](SavedGame& g) { g.iconCode = "12\n"; },
     false,
     {"the icon code 12 selects no icon (the built-in icons are 0 to 11, the custom icon 100); choose the game's icon "
     "again in the save panel"}},
    {"the custom icon without its picture",
     [](SavedGame& g) { g.iconCode = "100\n"; },
     false,
     {"the icon code 100 selects the custom icon, but playerIcon.png is missing; import the icon picture again or "
     "choose a built-in icon in the save panel"}},
    {"an icon code that is no number",
     [](SavedGame& g) { g.iconCode = "-1\n"; },
     false,
     {"the icon code \"-1\" is not a number (the built-in icons are 0 to 11, the custom icon 100); choose the game's "
     "icon again in the save panel"}},
};

TEST_F(GameCheck, EachFaultIsOneLineSayingWhatToChange) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        // A new folder per case, because a file left by the case before would add faults of its
        // own.
        TemporaryFolder caseFolder;
        SavedGame g = SavedGame::twoLevels(caseFolder.path());
        // Changes to the game's content go before write so that they reach the files. Changes to
        // the written files, such as removing the package, go after it, or write would undo them.
        if (!c.afterWrite) c.change(g);
        g.write();
        if (c.afterWrite) c.change(g);
        const auto faults = checker_->check(caseFolder.path(), kUid, kGame);
        // Fatal, because the loop uses the index of a fault in the expected lines as well, and a
        // surplus fault would read past their end.
        ASSERT_EQ(faults.size(), c.lines.size()) << joined(faults);
        for (std::size_t i = 0; i < faults.size(); ++i) {
            // An empty expected line accepts any message with "cannot be read", since the reason
            // for a failed reading is not fixed by this table.
            if (c.lines[i].empty()) EXPECT_NE(faults[i].find("cannot be read"), std::string::npos) << faults[i];
            else EXPECT_EQ(faults[i], c.lines[i]);
            EXPECT_EQ(faults[i].find('\n'), std::string::npos);
        }
    }
}

TEST_F(GameCheck, APackageMissingALevelFileNamesTheLevel) {
    // Saved with one level, then a second level was created and never saved.
    SavedGame one = game;
    // The copy writes to the same folder as game. Its package holds level 0 only; writeLevel then
    // adds the file of level 1 without touching the package.
    one.levels.erase(1);
    one.write();
    game.writeLevel(1);
    // Two lines for one cause: first the numbers that disagree, one level in the package against
    // two files, then the level concerned.
    EXPECT_EQ(check(), (std::vector<std::string>{
                           "the game package holds 1 levels, but the folder has 2 level files; save the whole game "
                           "again in the editor's save panel",
                           "level 1: the game package does not hold this level; save the whole game again in the "
                           "editor's save panel"}));
}

TEST_F(GameCheck, AFolderWithoutOneGameIsOneFault) {
    // Nothing has been written yet. Without a name the checker reports that no package exists;
    // with a name, as in check, it reports that this game is not there.
    EXPECT_EQ(checker_->check(folder.path()),
              std::vector<std::string>{"the folder holds no saved game (no <identifier>_GAME_COMPLETE_<game> file); "
                                       "save the whole game in the editor"});
    const auto named = check();
    ASSERT_EQ(named.size(), 1u) << joined(named);
    EXPECT_NE(named[0].find("the folder holds no game Zombies of abcdefghijk1"), std::string::npos) << named[0];

    game.write();
    // The second package is empty: for the number of saved games its file name is enough. With two
    // of them and no name given the checker cannot choose, so it reports that as the one fault.
    SavedGame::put(folder.path() / "zzzzzzzzzzz2_GAME_COMPLETE_Other", "");
    const auto two = checker_->check(folder.path());
    ASSERT_EQ(two.size(), 1u) << joined(two);
    EXPECT_NE(two[0].find("the folder holds 2 saved games"), std::string::npos) << two[0];
}

TEST_F(GameCheck, FaultsOfSeveralLevelsAreAllListed) {
    game.levels[0].back() = enemy(40, 1, 1, 0);
    game.levels[1].back() = enemy(7, 5, 9, 1);
    game.iconCode = "100";
    game.write();
    const auto faults = check();
    // The three faults have separate causes, and none may hide another. Those of the whole game
    // come first, then the levels in the order of their numbers.
    ASSERT_EQ(faults.size(), 3u) << joined(faults);
    EXPECT_EQ(faults[0].rfind("the icon code 100", 0), 0u) << faults[0];
    EXPECT_EQ(faults[1].rfind("level 0: enemy record 1 stands on position 40", 0), 0u) << faults[1];
    EXPECT_EQ(faults[2].rfind("level 1: enemy record 0 uses enemy code 9", 0), 0u) << faults[2];
}

// A small environment of four groups of five places; slot 2 of group 1 is walled in.
GameChecker smallWorldChecker(int& probes) {
    auto catalogue = forgeon::storage::loadCatalogue(forgeon::storage::defaultCataloguePath());
    // Throws, because ASSERT macros cannot be used in a function that returns a value.
    if (!catalogue) throw std::runtime_error(catalogue.error());
    // Takes the place of the real probe, so no scene is built. The counter is captured by
    // reference and must outlive the checker; the tests declare it first for that reason.
    return GameChecker(std::move(*catalogue), [&probes](std::string_view type) -> std::optional<EnvironmentFacts> {
        ++probes;
        EnvironmentFacts f;
        f.sceneName = std::string(type) + "Scene";
        f.positions = 4;
        for (int n = 0; n < 4; ++n)
            for (int s = 0; s < 5; ++s) f.reachable[{n, s}] = !(n == 1 && s == 2);
        return f;
    });
}

// The k-th record of a level spawns at group k whatever its position: a group the player cannot
// walk to makes the level unwinnable, and the line names the record.
TEST(GameCheckReach, AGroupThePlayerCannotReachIsAFault) {
    int probes = 0;
    GameChecker checker = smallWorldChecker(probes);
    TemporaryFolder folder;
    SavedGame g = SavedGame::twoLevels(folder.path());
    // Record 0 stands on position 3 but spawns at group 0, which is fine. Record 1 stands on
    // position 0 but spawns at group 1, the one with the walled-in slot. Judging by position would
    // find no fault here.
    g.levels[1] = levelEntries("FOREST", {enemy(3, 2, 1, 1), enemy(0, 3, 1, 1)});
    g.write();
    EXPECT_EQ(checker.check(folder.path(), kUid, kGame),
              (std::vector<std::string>{
                  "level 1: enemy record 1 spawns at group 1 of FORESTScene, which the player cannot walk to from the "
                  "start; remove that record or place the level's enemies in another order"}));
    // Both levels are forest levels: the environment was probed once.
    EXPECT_EQ(probes, 1);
}

TEST(GameCheckReach, MoreRecordsThanGroupsAndEmptyGroupsAreFaults) {
    int probes = 0;
    GameChecker checker = smallWorldChecker(probes);
    TemporaryFolder folder;
    SavedGame g = SavedGame::twoLevels(folder.path());
    // Five records for four groups: the last has index 4 and would need group 4, while the groups
    // run from 0 to 3. Its position 3 does exist, so the fault comes from the order alone. Record
    // 1 asks for no enemies and gets one line for that.
    g.levels[0] = levelEntries("FOREST", {enemy(0, 1, 0, 0), enemy(1, 0, 0, 0), enemy(2, 1, 0, 0), enemy(3, 1, 0, 0),
                                          enemy(3, 1, 0, 0)});
    // A sound level: it must add no line to the two faults of level 0.
    g.levels[1] = levelEntries("FOREST", {enemy(0, 1, 0, 1)});
    g.write();
    EXPECT_EQ(checker.check(folder.path(), kUid, kGame),
              (std::vector<std::string>{
                  "level 0: enemy record 1 spawns 0 enemies; choose a number of enemies from 1 up",
                  "level 0: enemy record 4 would spawn at group 4, which FORESTScene lacks (it has 4); remove enemy "
                  "records until at most 4 remain"}));
}

// The real environments: every spawn point the editor offers exists with five slots and can be
// walked to from the player's start, so a game placed through the editor is never refused for them.
TEST(EnvironmentProbeTest, EveryEnvironmentOffersReachableSpawnGroups) {
    for (const char* type : {"DESERT", "FOREST", "CAVE", "VILLAGE", "MOUNTAIN", "SWAMP", "VOLCANO"}) {
        SCOPED_TRACE(type);
        const auto facts = EnvironmentProbe::probe(type);
        ASSERT_TRUE(facts);
        ASSERT_GE(facts->positions, 8);
        // Five slots for each position, so 8 positions need 40 entries. The loop below sees just
        // the entries that exist; a slot missing from the map is noticed here.
        EXPECT_EQ(facts->reachable.size(), static_cast<std::size_t>(facts->positions) * 5);
        for (const auto& [point, reachable] : facts->reachable)
            EXPECT_TRUE(reachable) << "position " << point.first << " slot " << point.second;
    }
    // An unknown type gives an empty result and no exception, from which the checker can make its
    // fault line.
    EXPECT_FALSE(EnvironmentProbe::probe("MOON"));
    // The probes must leave no runtime of theirs as the current one.
    EXPECT_EQ(engine::Runtime::currentOrNull(), nullptr);
}

// The request panel checks from inside a frame of the running scene (a button press): the probe's
// worlds come and go in runtimes of their own, and the running scene carries on untouched.
class CheckOnPress : public engine::Component {
public:
    std::function<void()> onUpdate;
    void update() override {
        // Runs the stored function once and then clears it, so later frames do not repeat the
        // check. This imitates a button press, which falls within a single frame.
        if (onUpdate) onUpdate();
        onUpdate = nullptr;
    }
};

TEST(GameCheckInsideARun, TheRunningSceneCarriesOn) {
    testsupport::TestWorld world;
    engine::Runtime& rt = world.runtime();
    // Makes the test's world the current one, so that there is a runtime the probes must give
    // back.
    rt.makeCurrent();
    engine::GameObject& marker = rt.createObject("Marker");
    auto& press = marker.addComponent<CheckOnPress>();
    TemporaryFolder folder;
    SavedGame::twoLevels(folder.path()).write();
    auto made = forgeon::scenes::check::checkerWithShippedCatalogue();
    ASSERT_TRUE(made) << made.error();
    // Optional, to tell a check that did not run from one that found no fault; both would
    // otherwise be an empty list.
    std::optional<std::vector<std::string>> faults;
    engine::Runtime* currentAfter = nullptr;
    press.onUpdate = [&] {
        faults = made->check(folder.path(), kUid, kGame);
        // Read inside the same frame, right after the check, because the rest of the frame already
        // needs the running scene's runtime back.
        currentAfter = engine::Runtime::currentOrNull();
    };
    world.frames(1);
    ASSERT_TRUE(faults);
    EXPECT_EQ(*faults, std::vector<std::string>{});
    EXPECT_EQ(currentAfter, &rt);
    // The same address shows that the object was neither destroyed nor built again.
    EXPECT_EQ(world.tryObject("Marker"), &marker);
    // This object belongs to the probed environments; finding it here would mean that a probe had
    // built into the running scene.
    EXPECT_EQ(world.tryObject("_EnemiesSpawnPositions"), nullptr);
    // Two further frames show that the world still runs after the check, and that its runtime
    // stays the current one.
    world.frames(2);
    EXPECT_EQ(engine::Runtime::currentOrNull(), &rt);
}

}  // namespace
