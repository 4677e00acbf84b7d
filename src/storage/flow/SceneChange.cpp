#include "storage/flow/SceneChange.h"

#include <spdlog/spdlog.h>

#include "engine/platform/Preferences.h"
#include "engine/scene/SceneRegistry.h"
#include "storage/flow/ReleasedMode.h"

namespace forgeon::storage {

bool SceneChange::loadThroughLoadingScene(std::string_view sceneName) {
    if (sceneName.empty()) {
        spdlog::error("scene change refused: no scene name given");
        return false;
    }
    // A released game never opens the maker's menus, whichever control asked for them.
    const std::string_view allowed = ReleasedMode::sceneAllowed(sceneName);
    // A failed preference write still changes the value in memory, so the switch can go on.
    engine::Preferences::shared().setString(kSceneToLoadKey, allowed);
    return reloadThroughLoadingScene();
}

bool SceneChange::reloadThroughLoadingScene() { return engine::loadScene(kLoadingScene); }

}  // namespace forgeon::storage
