// The application hands the request panel the real game checker at start-up.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/ApplicationRun.h"
#include "app/CommandLine.h"
#include "common/TemporaryFolder.h"
#include "engine/core/ClassWideState.h"
#include "scenes/check/SavedGameFixture.h"
#include "shell/GameCheck.h"

using namespace checktest;

namespace {

TEST(GameCheckRegistration, ARunRegistersTheCheckerThePanelCalls) {
    // Removes a checker that another test in this process may have set, so the one found later
    // must come from the run below.
    forgeon::shell::setGameChecker({});
    TemporaryFolder root;
    // The stream closes at the end of the statement, so the script is complete before the run
    // reads it.
    std::ofstream(root.path() / "script.txt") << "expect scene StartScene\n";
    forgeon::app::RunOptions o;
    o.headless = true;
    o.dataDir = (root.path() / "data").string();
    o.configDir = (root.path() / "config").string();
    o.script = (root.path() / "script.txt").string();
    std::ostringstream out, err;
    ASSERT_EQ(forgeon::app::runWithOptions(o, out, err), 0) << err.str();
    // The checker is fetched after this reset, so the test also requires the registration to
    // outlast it.
    engine::resetClassWideState();

    const forgeon::shell::GameChecker checker = forgeon::shell::gameChecker();
    // Cleared as soon as the checker is taken out and before the first assertion on it, so a
    // failure cannot leave it registered for later tests.
    forgeon::shell::setGameChecker({});
    ASSERT_TRUE(checker);
    TemporaryFolder folder;
    SavedGame game = SavedGame::twoLevels(folder.path());
    game.write();
    EXPECT_EQ(checker(folder.path(), kUid, kGame), std::vector<std::string>{});
    game.levels[1].back() = enemy(7, 5, 9, 1);
    game.write();
    const auto faults = checker(folder.path(), kUid, kGame);
    ASSERT_EQ(faults.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this demands that the
    // line begins with the level and record and leaves its ending free.
    EXPECT_EQ(faults[0].rfind("level 1: enemy record 0 uses enemy code 9", 0), 0u) << faults[0];
    // A folder that cannot be read is one line too: the panel never sees an exception.
    const auto unreadable = checker(folder.path() / "missing", kUid, kGame);
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].rfind("the game cannot be checked: ", 0), 0u) << unreadable[0];
}

}  // namespace
