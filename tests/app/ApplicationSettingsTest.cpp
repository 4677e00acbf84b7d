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
#include "net/Settings.h"

namespace {

class ApplicationSettings : public ::testing::Test {
protected:
    ApplicationSettings() {
        root = std::filesystem::temp_directory_path() /
               ("forgeon-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "config");
        std::ofstream(root / "script.txt") << "expect scene StartScene\n";
    }
    ~ApplicationSettings() override {
        net::Settings::resetShared();
        engine::Preferences::resetShared();
        engine::Folders::resetForTests();
        engine::Device::resetForTests();
        std::filesystem::remove_all(root);
    }
    int run() {
        app::RunOptions o;
        o.headless = true;
        o.dataDir = (root / "data").string();
        o.configDir = (root / "config").string();
        o.deviceId = "settingsdevice0001";
        o.script = (root / "script.txt").string();
        return app::runWithOptions(o, out, err);
    }
    std::filesystem::path root;
    std::ostringstream out, err;
};

TEST_F(ApplicationSettings, TheRunUsesTheConfiguredServiceAddress) {
    std::ofstream(root / "config" / "settings.json") << R"({"service.base_url": "http://127.0.0.1:9"})";
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_EQ(net::Settings::shared().get("service.base_url"), "http://127.0.0.1:9");
}

TEST_F(ApplicationSettings, AMissingFileIsCreatedAndAMalformedOneKeepsTheRunGoing) {
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(root / "config" / "settings.json"));

    std::ofstream(root / "config" / "settings.json", std::ios::trunc) << "{ not json";
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_NE(err.str().find("settings"), std::string::npos) << err.str();
    EXPECT_EQ(net::Settings::shared().get("service.base_url"), "http://127.0.0.1:8787");
    std::ifstream kept(root / "config" / "settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{ not json");
}

}  // namespace
