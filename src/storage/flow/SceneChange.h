#pragma once
// Every change between the big scenes goes through the loading scene: the target's name is stored
// under the preference "SCENE_TOLOAD" and the loading scene opens it.

#include <string_view>

#include "storage/PreferenceKeys.h"
#include "storage/flow/SceneNames.h"

namespace forgeon::storage {

class SceneChange {
public:
    static constexpr std::string_view kLoadingScene = SceneNames::Loading;
    static constexpr std::string_view kSceneToLoadKey = forgeon::storage::PreferenceKeys::SCENE_TOLOAD;

    // Stores `sceneName` under "SCENE_TOLOAD" and switches to the loading scene at the end of the
    // frame. An empty name is refused (logged, nothing stored, no switch) and gives false.
    static bool loadThroughLoadingScene(std::string_view sceneName);

    // Switches to the loading scene without storing a new name, so it opens the stored one again.
    static bool reloadThroughLoadingScene();
};

}  // namespace forgeon::storage
