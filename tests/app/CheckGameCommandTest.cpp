// `forgeon check-game`: its exit status and lines, in-process against real folders.
#include "app/CheckGameCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/TemporaryFolder.h"
#include "scenes/check/SavedGameFixture.h"

using namespace checktest;

namespace {

// Both streams are kept apart because the tests expect faults on standard output and bad calls on
// standard error.
struct CheckRun {
    int status;
    std::string out, err;
};

// Puts the command word in front, so args holds only what a user types after check-game.
CheckRun checkGame(std::vector<std::string> args) {
    args.insert(args.begin(), "check-game");
    std::ostringstream out, err;
    const int status = forgeon::app::runCheckGame(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CheckGameCommand, SoundIsSilentFaultsAreLinesAndBadCallsGoToStandardError) {
    TemporaryFolder folder;
    SavedGame game = SavedGame::twoLevels(folder.path());
    game.write();
    const std::string dir = folder.path().string();
    // One sound folder is checked twice, with the game left for the command to find and with it
    // named; both calls must end in status 0 with nothing on standard output.
    for (const auto& args : {std::vector<std::string>{dir}, std::vector<std::string>{dir, "--uid", kUid, "--game", kGame}}) {
        const CheckRun sound = checkGame(args);
        EXPECT_EQ(sound.status, 0) << sound.out << sound.err;
        EXPECT_EQ(sound.out, "");
    }

    // Two faults are planted at once, and the expected text fixes their order: the icon line comes
    // before the level line. Position 25 is outside the 0 to 19 that the message gives for
    // ForestScene.
    game.levels[0].back() = enemy(25, 1, 1, 0);
    game.iconCode = "12";
    game.write();
    const CheckRun faulty = checkGame({dir});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_EQ(faulty.out,
              "the icon code 12 selects no icon (the built-in icons are 0 to 11, the custom icon 100); choose the game's "
              "icon again in the save panel\n"
              "level 0: enemy record 1 stands on position 25, which ForestScene lacks; move it to a position from 0 to 19\n");

    // Another game named on the command line is not there.
    const CheckRun other = checkGame({dir, "--uid", kUid, "--game", "Other"});
    // A game that is absent counts as a finding about the folder, so it gives status 1 and a line
    // on standard output, not the status 2 of a bad call.
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.out.find("the folder holds no game Other"), std::string::npos) << other.out;

    const std::vector<std::vector<std::string>> bad = {
        {},
        {dir, "--uid", kUid},
        {dir, "--uid", "a/b", "--game", kGame},
        {dir, "--colour", "red"},
        {dir, dir},
        {(folder.path() / "missing").string()},
    };
    for (const auto& args : bad) {
        const CheckRun r = checkGame(args);
        // The first case has no arguments, and back() on an empty vector is undefined, hence the
        // test before it.
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args.back());
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("forgeon check-game: "), std::string::npos) << r.err;
    }
}

}  // namespace
