// export, import and restore run in-process against real folders and real archives.
#include "app/GameTransferTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "net/DataBackup.h"
#include "net/ZipArchive.h"
#include "engine/core/ClassWideState.h"

namespace {
namespace fs = std::filesystem;

// Gives each test a temporary root with a data and a config folder in it. The tool is pointed at
// those two by flags, while archives are written to the root itself, outside the data folder that
// export reads.
class GameTransfer : public ::testing::Test {
protected:
    // The process id keeps two test runs on one machine apart and the test name keeps the tests of
    // one run apart. Clearing the path first matters because process ids are reused, so an aborted
    // run may have left the same folder behind.
    GameTransfer() {
        root = fs::temp_directory_path() / ("forgeon-transfer-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "config");
    }
    ~GameTransfer() override {
        // Folders and Preferences are reached through static calls, so what a test sets up
        // outlives the fixture object. The state is reset while the folders it refers to still
        // exist.
        engine::resetClassWideState();
        fs::remove_all(root);
    }
    // The profile whose game the folders hold.
    void profile(const std::string& uid, const std::string& game) {
        // The folders come first, because the preferences belong to the configured folders. The
        // reset after them drops a shared object that may still stand for the profile of an
        // earlier call, as in the test that switches from UID2 to UID1.
        engine::Folders::configure({root / "data", root / "config"});
        engine::Preferences::resetShared();
        engine::Preferences::shared().setString("UNIQUE_IDENTIFIER", uid);
        engine::Preferences::shared().setString("GAME_NAME", game);
        // Dropping the object again makes the next user, the tool in run(), start from what was
        // stored instead of from this instance.
        engine::Preferences::resetShared();
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next line of a test runs.
    void put(const std::string& name, const std::string& bytes) { std::ofstream(root / "data" / name) << bytes; }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
    // checks that the file exists.
    std::string read(const std::string& name) {
        std::ifstream in(root / "data" / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The words are taken by value because the folder flags are appended to them; the callers'
    // tables stay as they are. Both streams are emptied first, so a test that looks into err sees
    // the messages of this run alone.
    int run(std::vector<std::string> words) {
        words.insert(words.end(), {"--data-dir", (root / "data").string(), "--config-dir", (root / "config").string()});
        out.str("");
        err.str("");
        return forgeon::app::runGameTransferTool(words, out, err);
    }
    // Unpacks into a scratch folder and removes it again, so a second call in the same test does
    // not list leftovers of the first. A directory iterator gives no fixed order, hence the sort
    // before the names are compared.
    std::vector<std::string> entries(const fs::path& archive) {
        const auto unpacked = forgeon::net::ZipArchive::unpack(archive, root / "peek");
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root / "peek")) names.push_back(e.path().filename().string());
        fs::remove_all(root / "peek");
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    std::ostringstream out, err;
};

// A game file is told by both ends of its name. UID1_GAME_LEVELS_0_OtherGame is the sharp case: it
// has the right profile and also ends in "Game", but not in "_Game". The player icon carries
// neither mark and is packed all the same, while raceDoneList is left out.
TEST_F(GameTransfer, ExportPacksTheProfilesGameAndNothingElse) {
    profile("UID1", "Game");
    put("UID1_GAME_LEVELS_0_Game", "SCENE_NAME_TYPE=FOREST\n");
    put("UID1_GAME_COMPLETE_Game", "pkg");
    put("UID1_gameDescription_Game", "desc\n");
    put("playerIcon.png", "png");
    put("UID1_GAME_LEVELS_0_OtherGame", "not this game");
    put("UID2_GAME_LEVELS_0_Game", "not this profile");
    put("raceDoneList", "0#1\n");
    ASSERT_EQ(run({"export", (root / "game.zip").string()}), 0) << err.str();
    // The order is that of the sort in entries(), by byte value: capitals come before small
    // letters, so UID1_GAME_ precedes UID1_game, and "p" comes last.
    EXPECT_EQ(entries(root / "game.zip"), (std::vector<std::string>{"UID1_GAME_COMPLETE_Game", "UID1_GAME_LEVELS_0_Game",
                                                                    "UID1_gameDescription_Game", "playerIcon.png"}));
}

TEST_F(GameTransfer, ImportBringsTheGameBackAndBacksUpWhatItReplaces) {
    profile("UID1", "Game");
    put("UID1_GAME_LEVELS_0_Game", "level zero\n");
    put("UID1_GAME_COMPLETE_Game", "pkg");
    ASSERT_EQ(run({"export", (root / "game.zip").string()}), 0) << err.str();
    // The folder now differs from the archive in three ways: level 0 was changed, level 1 is new
    // and the package is gone. The import has to overwrite the first, leave the second alone and
    // create the third.
    put("UID1_GAME_LEVELS_0_Game", "changed since\n");
    put("UID1_GAME_LEVELS_1_Game", "not in the archive\n");
    fs::remove(root / "data" / "UID1_GAME_COMPLETE_Game");
    ASSERT_EQ(run({"import", (root / "game.zip").string()}), 0) << err.str();
    EXPECT_EQ(read("UID1_GAME_LEVELS_0_Game"), "level zero\n");
    EXPECT_EQ(read("UID1_GAME_COMPLETE_Game"), "pkg");
    // Names with this marker must not outlive a finished import, or they would lie among the
    // game's files.
    for (const auto& e : fs::directory_iterator(root / "data"))
        EXPECT_EQ(e.path().filename().string().find(".forgeon-import"), std::string::npos);

    // The backup holds the one file the import replaced, and restoring it undoes the import there.
    engine::Folders::configure({root / "data", root / "config"});
    const auto backups = forgeon::net::DataBackup::list();
    ASSERT_EQ(backups.size(), 1u);
    // Level 1 is not in the archive and the package was missing before the import, so neither was
    // overwritten and neither belongs in the backup.
    EXPECT_EQ(entries(backups.front()), (std::vector<std::string>{"UID1_GAME_LEVELS_0_Game"}));
    ASSERT_EQ(run({"restore", backups.front().string()}), 0) << err.str();
    EXPECT_EQ(read("UID1_GAME_LEVELS_0_Game"), "changed since\n");
    EXPECT_EQ(read("UID1_GAME_LEVELS_1_Game"), "not in the archive\n");

    // An import into a profile that has none of the files loses nothing, so it leaves no backup.
    for (const auto& name : {"UID1_GAME_LEVELS_0_Game", "UID1_GAME_COMPLETE_Game"}) fs::remove(root / "data" / name);
    ASSERT_EQ(run({"import", (root / "game.zip").string()}), 0) << err.str();
    engine::Folders::configure({root / "data", root / "config"});
    // Still the backup of the first import: neither the restore nor this second import added one.
    // Level 1 is still in the folder, but the archive has no file of that name.
    EXPECT_EQ(forgeon::net::DataBackup::list().size(), 1u);
}

TEST_F(GameTransfer, AnotherProfilesGameIsRefusedUnlessAsked) {
    profile("UID2", "Theirs");
    put("UID2_GAME_LEVELS_3_Theirs", "their level\n");
    ASSERT_EQ(run({"export", (root / "theirs.zip").string()}), 0) << err.str();
    // Removed so that finding this file later could only mean that the import had written it.
    fs::remove(root / "data" / "UID2_GAME_LEVELS_3_Theirs");

    profile("UID1", "Mine");
    put("UID1_GAME_LEVELS_0_Mine", "mine\n");
    EXPECT_EQ(run({"import", (root / "theirs.zip").string()}), 2);
    EXPECT_NE(err.str().find("--other-profile"), std::string::npos) << err.str();
    // A refusal must write nothing, neither under the name in the archive nor under the name the
    // file would get in this profile.
    EXPECT_FALSE(fs::exists(root / "data" / "UID2_GAME_LEVELS_3_Theirs"));
    EXPECT_FALSE(fs::exists(root / "data" / "UID1_GAME_LEVELS_3_Mine"));

    ASSERT_EQ(run({"import", (root / "theirs.zip").string(), "--other-profile"}), 0) << err.str();
    // Both ends of the name are rewritten and the middle stays: UID2_GAME_LEVELS_3_Theirs becomes
    // UID1_GAME_LEVELS_3_Mine. Level 0 of the receiving game has no counterpart in the archive and
    // is kept.
    EXPECT_EQ(read("UID1_GAME_LEVELS_3_Mine"), "their level\n");
    EXPECT_EQ(read("UID1_GAME_LEVELS_0_Mine"), "mine\n");
}

TEST_F(GameTransfer, HostileOrBrokenArchivesChangeNothing) {
    profile("UID1", "Game");
    put("UID1_GAME_LEVELS_0_Game", "kept\n");
    std::ofstream(root / "garbage.zip") << "not a zip";
    // 8 << 20 is 8,388,608 bytes. A run of equal bytes deflates to very little, so the archive is
    // well formed and small but grows hugely when unpacked.
    const std::string zeros(8 << 20, '\0');
    std::ofstream(root / "bomb-src") << zeros;
    ASSERT_EQ(forgeon::net::ZipArchive::packFiles({root / "bomb-src"}, root / "bomb.zip"), "");
    struct Case {
        const char* what;
        std::vector<std::string> words;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage", {"import", (root / "garbage.zip").string()}, "cannot open"},
        {"bomb", {"import", (root / "bomb.zip").string()}, "refused"},
        {"missing", {"import", (root / "absent.zip").string()}, "cannot open"},
        {"restore of garbage", {"restore", (root / "garbage.zip").string()}, "cannot restore"},
        {"no archive named", {"import"}, "Usage: forgeon import ARCHIVE"},
    };
    // The rows share one data folder, so the level is read after each of them; the label in the
    // message tells which row changed it.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.words), 2) << c.what;
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << c.what << ": " << err.str();
        EXPECT_EQ(read("UID1_GAME_LEVELS_0_Game"), "kept\n") << c.what;
    }
}

TEST_F(GameTransfer, RestoreBringsBackWhatABackupHeldAndOnlyTenAreKept) {
    profile("UID1", "Game");
    put("UID1_GAME_LEVELS_0_Game", "level zero\n");
    put("raceDoneList", "0#1\n");
    auto first = forgeon::net::DataBackup::backupDataFolder();
    ASSERT_TRUE(first) << first.error();
    fs::remove(root / "data" / "UID1_GAME_LEVELS_0_Game");
    fs::remove(root / "data" / "raceDoneList");
    put("UID1_GAME_LEVELS_1_Game", "made later\n");
    ASSERT_EQ(run({"restore", first->string()}), 0) << err.str();
    EXPECT_EQ(read("UID1_GAME_LEVELS_0_Game"), "level zero\n");
    EXPECT_EQ(read("raceDoneList"), "0#1\n");
    // A restore puts files back but deletes none, so a level made after the backup survives it.
    EXPECT_EQ(read("UID1_GAME_LEVELS_1_Game"), "made later\n");

    engine::Folders::configure({root / "data", root / "config"});
    // With the one from above this makes thirteen backups, more than are kept. They are made in
    // quick succession, so each needs a name of its own for the count below to come out.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(forgeon::net::DataBackup::backupDataFolder());
    const auto kept = forgeon::net::DataBackup::list();
    EXPECT_EQ(kept.size(), forgeon::net::DataBackup::kKept);
    EXPECT_EQ(std::find(kept.begin(), kept.end(), *first), kept.end()) << "the oldest goes first";
}

}  // namespace
