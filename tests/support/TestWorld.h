#pragma once
// A fresh engine runtime for one test: temporary data and configuration folders (removed
// afterwards), a fixed time step, and helpers that act as a person would: press, toggle, select,
// type and wait.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"

namespace testsupport {

struct TestWorldOptions {
    double step = 1.0 / 60.0;
    bool keepFolders = false;  // leave the temporary folders behind (for debugging a test)
};

class TestWorld {
public:
    TestWorld();
    explicit TestWorld(TestWorldOptions options);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    const std::filesystem::path& folder() const { return root_; }
    const std::filesystem::path& dataFolder() const { return data_; }
    const std::filesystem::path& configFolder() const { return config_; }
    double stepSeconds() const { return options_.step; }

    // Runs n frames.
    void frames(int n = 1);
    // Runs as many frames as it takes for `seconds` of real time to pass (whole steps, rounded up).
    void seconds(double seconds);
    // Runs frames until the condition holds; false if it still does not after maxFrames.
    template <class F>
    bool framesUntil(F&& condition, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }

    // The object at a lookup path ("Canvas/Panel/Button"): first active object as engine::find sees it,
    // else the same path with inactive objects included. Throws std::runtime_error when missing.
    engine::GameObject& object(std::string_view path);
    engine::GameObject* tryObject(std::string_view path);

    // A full click (down then up) on the object, as a pointer would do it.
    void press(std::string_view path);
    void press(engine::GameObject& object);
    void pointerDown(engine::GameObject& object);
    void pointerUp(engine::GameObject& object);
    // Clicks the switch when its state differs from `on`; throws when it has no switch or the
    // click did not change it (not usable, or the last one on in its group).
    void toggle(std::string_view path, bool on);
    // Opens the drop-down with a click and chooses the entry; throws when there is none or it is unusable.
    void select(std::string_view path, int index);
    // Clicks into the text field, replaces its text and ends the edit; throws when unusable.
    void type(std::string_view path, std::string_view text);

private:
    TestWorldOptions options_;
    std::filesystem::path root_;
    std::filesystem::path data_;
    std::filesystem::path config_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testsupport
