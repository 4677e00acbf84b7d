/*
 * Drives the level editor in a test world: it stores a player profile, loads a scene for a chosen
 * level, and then clicks, switches and types on objects found by their path. Each such action runs
 * one frame, so its effect can be read back straight away, either from the objects' texts, colours
 * and states or from the game's files through the storage layer. The profile has to be stored
 * before a file is named or written, which SetUp takes care of. openLevel must come before any
 * helper that looks up an object of the scene.
 */
#pragma once
// An environment scene opened in the editor through the real scene builders, with helpers that act
// as a person would and read the game's files back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "editor/MainGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "scenes/SceneRegistration.h"
#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "ui/image/PendingImagePick.h"
#include "storage/GameFileNames.h"
#include "storage/StorageCommon.h"

namespace envtest {

inline constexpr const char* kIdentifier = "abcdefghijk1";
inline constexpr const char* kGame = "Zombies";

class EnvironmentEditor : public ::testing::Test {
protected:
    testsupport::TestWorld world;

    // The profile exists before any file is written, so every file name carries its identifier.
    // The world starts and ends with every class-wide value reset (testsupport::TestWorld).
    void SetUp() override { prepareProfile(); }

    // Runs in SetUp and again in openLevel. Storing the same two values twice changes nothing, and
    // the second call restores them if a test altered them in between.
    void prepareProfile() {
        world.runtime().makeCurrent();
        auto& prefs = engine::Preferences::shared();
        prefs.setString("UNIQUE_IDENTIFIER", kIdentifier);
        prefs.setString("GAME_NAME", kGame);
    }

    // Opens `sceneName` for level `level` of the game, as the main menu hands it over.
    void openLevel(const std::string& sceneName, const std::string& sceneType, int level) {
        // The class-wide level values are set before the scene is loaded, because that is how the
        // opened editor learns which level it works on.
        prepareProfile();
        forgeon::storage::GameData::gameName = kGame;
        forgeon::storage::GameData::workingOnLevelNumber = level;
        forgeon::storage::GameData::workingOnLevelSceneType = sceneType;
        // A test may open several levels in one world, but the scenes are registered with its
        // runtime only the first time.
        if (!registered_) {
            forgeon::scenes::registerAll(world.runtime());
            registered_ = true;
        }
        world.runtime().makeCurrent();
        world.runtime().loadSceneNow(sceneName);
        world.frames(1);
    }

    // Throws where other helpers assert, because the fatal googletest checks work only in
    // functions that return void. The exception still fails the test.
    forgeon::editor::MainGameController& editor() {
        auto* c = world.object("GameController").getComponent<forgeon::editor::MainGameController>();
        if (!c) throw std::runtime_error("no editor controller");
        return *c;
    }

    engine::GameObject& obj(std::string_view path) { return world.object(path); }

    void press(std::string_view path) {
        engine::click(obj(path));
        world.frames(1);
    }
    // A click flips the switch, so it is clicked only when its state differs from the wanted one;
    // asking twice for the same state is harmless.
    void setSwitch(std::string_view path, bool on) {
        auto* t = obj(path).getComponent<engine::Toggle>();
        ASSERT_NE(t, nullptr) << path;
        if (t->isOn() != on) engine::click(obj(path));
        world.frames(1);
    }
    // An object without a toggle counts as off.
    bool switchOn(std::string_view path) {
        auto* t = obj(path).getComponent<engine::Toggle>();
        return t && t->isOn();
    }
    // One unusable control is enough to make the object unusable. An object without any such
    // control counts as usable, so a mistaken path to a plain object would pass.
    bool usable(std::string_view path) {
        for (auto* s : obj(path).getComponents<engine::Selectable>())
            if (!s->isUsable()) return false;
        return true;
    }
    bool shown(std::string_view path) { return obj(path).activeInHierarchy(); }
    void choose(std::string_view path, int index) {
        auto* d = obj(path).getComponent<engine::Dropdown>();
        ASSERT_NE(d, nullptr) << path;
        d->choose(index);
        world.frames(1);
    }
    void type(std::string_view path, std::string_view text) {
        auto* f = obj(path).getComponent<engine::InputField>();
        ASSERT_NE(f, nullptr) << path;
        f->typeText(text);
        world.frames(1);
    }
    // An input field is preferred to a label on the same object. An object with neither gives an
    // empty text, which looks the same as an empty field.
    std::string text(std::string_view path) {
        auto& o = obj(path);
        if (auto* f = o.getComponent<engine::InputField>()) return f->text();
        if (auto* l = o.getComponent<engine::Label>()) return l->text();
        return {};
    }
    // The image's colour wins over the label's when an object has both; with neither, a default
    // colour comes back.
    engine::Color color(std::string_view path) {
        auto& o = obj(path);
        if (auto* i = o.getComponent<engine::UiImage>()) return i->color;
        if (auto* l = o.getComponent<engine::Label>()) return l->color;
        return {};
    }

    static std::string levelFile(int level) { return forgeon::storage::GameFileNames::levelFile(level); }
    // A failed read and a missing list both give an empty vector, so a test that expects no
    // entries cannot tell these apart from an empty file.
    static std::vector<std::string> levelLines(int level) {
        auto r = forgeon::storage::StorageCommon::getStringList(levelFile(level), true);
        if (!r || !*r) return {};
        return **r;
    }
    // Goes through the storage layer, so the entries are stored the way the program stores its own
    // lists.
    static void writeLevel(int level, const std::vector<std::string>& entries) {
        ASSERT_TRUE(forgeon::storage::StorageCommon::saveStringList(entries, levelFile(level)));
    }
    static bool fileExists(const std::string& name) { return forgeon::storage::StorageCommon::fileExists(name); }
    static std::string gameWide(forgeon::storage::GameFileNames::GameWide kind) {
        return forgeon::storage::GameFileNames::gameWideFile(kind);
    }

    // Chooses the catalogue enemy of list item `item` (1-based) from the positions panel.
    void chooseEnemy(int item) {
        press("BasicGameCharacterPositions/ButtonSelectEnemyToUse");
        engine::GameObject* root = editor().ChooseEnemiesButtonRoot.get();
        ASSERT_NE(root, nullptr);
        // Counts only the items that still exist. Destroyed ones can remain among the children,
        // and counting them would shift the choice: with one destroyed item followed by two live
        // ones, item 2 is the third child.
        int live = 0;
        for (std::size_t i = 0; i < root->childCount(); ++i) {
            engine::GameObject& it = root->child(i);
            if (it.isDestroyed()) continue;
            if (++live == item) {
                engine::click(*it.find("ButtonUseIt"));
                world.frames(1);
                // Leaves at once, because the click may change the list that the loop is walking
                // through.
                return;
            }
        }
        // Reached when the list has fewer live items than asked for, or when item is below 1.
        FAIL() << "no enemy item " << item;
    }

    // The modal panel's visible state.
    bool modalShown() { return obj("ModalPanel").activeInHierarchy(); }
    std::string modalTitle() { return text("ModalPanel/Title"); }

private:
    // Belongs to one test, like the world whose runtime the scenes are registered with.
    bool registered_ = false;
};

}  // namespace envtest
