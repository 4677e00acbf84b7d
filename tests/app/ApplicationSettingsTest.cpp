// A run reads settings.json from its configuration folder before any scene talks to the network.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ApplicationRun.h"
#include "app/CommandLine.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TemporarySweep.h"
#include "net/Settings.h"
#include "engine/core/ClassWideState.h"

namespace {

// Gives each test a private root folder with `config` and a one-line script in it, and runs the
// whole application headless inside the test process. Shared objects such as `Settings::shared()`
// therefore outlive `run()`: the tests read them after the run, and the destructor has to reset
// them.
class ApplicationSettings : public ::testing::Test {
protected:
    ApplicationSettings() {
        // The test's name is part of the path, so two tests of this fixture running side by side
        // in separate processes don't share a folder.
        root = std::filesystem::temp_directory_path() /
               ("forgeon-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A test process that died earlier never reached the destructor, so whatever it left under
        // the same path goes first.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "config");
        // The script's one expectation makes the run stop by itself, and exit code 0 then also
        // means that the start scene was reached.
        std::ofstream(root / "script.txt") << "expect scene StartScene\n";
    }
    ~ApplicationSettings() override {
        // The reset comes before the folders go, and keeps one test's configured address out of
        // the next test.
        engine::resetClassWideState();
        std::filesystem::remove_all(root);
    }
    // Returns the exit code. `out` and `err` are appended to, so after a second call they hold the
    // text of both runs.
    int run() {
        forgeon::app::RunOptions o;
        o.headless = true;
        o.dataDir = (root / "data").string();
        o.configDir = (root / "config").string();
        o.deviceId = "settingsdevice0001";
        o.script = (root / "script.txt").string();
        return forgeon::app::runWithOptions(o, out, err);
    }
    std::filesystem::path root;
    std::ostringstream out, err;
};

// The address differs from the default that the next test expects (port 8787), so equality shows
// that the file was read.
TEST_F(ApplicationSettings, TheRunUsesTheConfiguredServiceAddress) {
    std::ofstream(root / "config" / "settings.json") << R"({"service.base_url": "http://127.0.0.1:9"})";
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_EQ(forgeon::net::Settings::shared().get("service.base_url"), "http://127.0.0.1:9");
}

TEST_F(ApplicationSettings, AMissingFileIsCreatedAndAMalformedOneKeepsTheRunGoing) {
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(root / "config" / "settings.json"));

    // The first run has created the file, so it is cut to nothing before the broken text goes in.
    std::ofstream(root / "config" / "settings.json", std::ios::trunc) << "{ not json";
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_NE(err.str().find("settings"), std::string::npos) << err.str();
    EXPECT_EQ(forgeon::net::Settings::shared().get("service.base_url"), "http://127.0.0.1:8787");
    // The run must leave the unreadable file exactly as it was and not write the defaults over it.
    std::ifstream kept(root / "config" / "settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{ not json");
}

// A kill between a write's temporary and its rename leaves the temporary; the next start
// removes it from both folders before anything reads them, and keeps every real file.
TEST_F(ApplicationSettings, StartRemovesTemporariesThatKilledWritesLeft) {
    ASSERT_EQ(run(), 0) << err.str();
    engine::TemporarySweep::releaseForTests();  // as if that run's process had ended
    // Each name is `.forgeon-tmp-`, the real file's name and a six-character ending. The three
    // cover the top of the data folder, a folder below it and the configuration folder.
    const std::filesystem::path left[] = {root / "data" / ".forgeon-tmp-uid_GAME_LEVELS_0_G.a1B2c3",
                                          root / "data" / "sub" / ".forgeon-tmp-x.zip.Q9w8E7",
                                          root / "config" / ".forgeon-tmp-preferences.json.zz11yy"};
    for (const auto& p : left) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "torn";
    }
    // This real file's name is also inside the first temporary's name, so a sweep that matched on
    // that part would delete it too.
    std::ofstream(root / "data" / "uid_GAME_LEVELS_0_G") << "SCENE_NAME_TYPE=FOREST\n";
    ASSERT_EQ(run(), 0) << err.str();
    for (const auto& p : left) EXPECT_FALSE(std::filesystem::exists(p)) << p;
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "uid_GAME_LEVELS_0_G"));
    EXPECT_TRUE(std::filesystem::exists(root / "data" / ".forgeon-data"));
    EXPECT_TRUE(std::filesystem::exists(root / "config" / "settings.json"));
}

}  // namespace
