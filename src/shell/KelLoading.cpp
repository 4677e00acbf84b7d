/*
 * Opens the scene whose name is stored in the preferences. It waits for the content cache, checks
 * the name against the scene registry and starts a background load, whose handle is kept for
 * callers of loading().
 */
#include "shell/KelLoading.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "storage/flow/ReleasedMode.h"
#include "storage/flow/SceneChange.h"

namespace forgeon::shell {

void KelLoading::start() { startCoroutine(loadStoredScene()); }

engine::Task KelLoading::loadStoredScene() {
    if (engine::Slider* slider = downloadSlider.get()) slider->gameObject().setActive(false);
    engine::Platform& platform = runtime().platform();
    if (!platform.contentCacheReady()) co_await engine::waitUntil([&platform] { return platform.contentCacheReady(); });
    engine::SceneRegistry& scenes = runtime().scenes();
    requested_ = engine::Preferences::shared().getString(forgeon::storage::SceneChange::kSceneToLoadKey);
    if (requested_.empty() || !scenes.hasScene(requested_)) {
        // Nothing to open would leave the loading picture up for good: go back to the first scene.
        spdlog::error("loading scene: no scene named \"{}\" to open; opening the first scene", requested_);
        // The fallback is the scene at build index 0, passed through sceneAllowed; if that gives
        // an empty name, nothing is loaded and loading() stays null.
        requested_ = std::string(forgeon::storage::ReleasedMode::sceneAllowed(scenes.nameOfBuildIndex(0)));
        if (requested_.empty()) co_return;
    }
    loading_ = scenes.loadSceneAsync(requested_);
}

}  // namespace forgeon::shell
