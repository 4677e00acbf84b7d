#pragma once
// The first-run form and the main menu built by the real scene builders, beside the maker's web
// service running in-process on a free loopback port.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "net/NetCommon.h"
#include "scenes/SceneRegistration.h"
#include "shell/LocalService.h"
#include "engine/ui/Controls.h"
#include "shell/ShellWorld.h"
#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "storage/StorageCommon.h"
#include "ui/ModalPanel.h"

namespace menutest {

inline constexpr const char* kUid = "abcdefghijk1";
inline constexpr const char* kGame = "Zombies";
inline constexpr const char* kNick = "Hunter";

class MenuFixture : public ::testing::Test {
protected:
    std::unique_ptr<shelltest::ShellWorld> world = std::make_unique<shelltest::ShellWorld>();
    testsupport::LocalService service;

    // The world starts and ends with every class-wide value reset (testsupport::TestWorld).
    void SetUp() override { forgeon::scenes::registerAll(world->runtime()); }

    engine::Preferences& prefs() { return world->prefs(); }
    engine::Runtime& rt() { return world->runtime(); }
    std::string scene() { return rt().scenes().activeSceneName(); }

    void open(const char* sceneName) {
        rt().makeCurrent();
        rt().loadSceneNow(sceneName);
        world->frames(1);
    }
    // Runs frames until the condition holds, giving the service real time to answer between
    // frames; false when it still does not after `maxFrames`.
    template <class F>
    bool until(F&& condition, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            world->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }
    // Runs frames until `name` is the active scene (through the loading scene).
    bool reach(const std::string& name, int maxFrames = 3000) {
        return until([&] { return scene() == name; }, maxFrames);
    }

    // A stored profile as the first-run form leaves it.
    void storeProfile(bool basicInfoSeen = true) {
        prefs().setString("UNIQUE_IDENTIFIER", kUid);
        prefs().setString("GAME_NAME", kGame);
        prefs().setString("LANGUAGE_CODE", "en");
        prefs().setString("USE_LANGUAGE_CODE", "false");
        prefs().setInt("AVATAR_CODE", 3);
        prefs().setInt("PLAYER_PLATFORM", 0);
        prefs().setString("countryCode", "IT");
        if (basicInfoSeen) prefs().setInt("NOTSHOW_BASIC_INFO", 1);
        prefs().setString("PLAYER_NICK", kNick);
    }

    // A level file holding its scene-type line (or none for an empty type).
    void writeLevel(int level, const std::string& code, const std::string& game = kGame) {
        std::vector<std::string> lines;
        if (!code.empty()) lines.push_back("SCENE_NAME_TYPE=" + code);
        lines.push_back("USE_SKY_FOR_LEVEL=2");
        const std::string name = std::string(kUid) + "_GAME_LEVELS_" + std::to_string(level) + "_" + game;
        ASSERT_TRUE(forgeon::storage::StorageCommon::saveStringList(lines, name));
    }
    std::string levelFile(int level) const { return std::string(kUid) + "_GAME_LEVELS_" + std::to_string(level) + "_" + kGame; }
    std::string packageFile() const { return std::string(kUid) + "_GAME_COMPLETE_" + kGame; }
    bool exists(const std::string& bare) const { return std::filesystem::exists(world->dataFolder() / bare); }

    engine::GameObject& obj(std::string_view path) { return world->object(path); }
    std::string text(std::string_view path) { return engine::controls::text(&obj(path)); }
    bool active(std::string_view path) {
        auto* o = world->tryObject(path);
        return o != nullptr && o->activeInHierarchy();
    }
    bool usable(std::string_view path) { return engine::controls::usable(&obj(path)); }
    // The modal panel's answer buttons (Yes is "Button2" and No "Button3" in yes/no mode).
    void answerYes() { world->press("ModalPanel/Button2"); }
    void answerNo() { world->press("ModalPanel/Button3"); }
    std::string question() { return text("ModalPanel/Question"); }
};

}  // namespace menutest
