#include "storage/flow/ReleasedMode.h"

#include "engine/core/ClassWideState.h"
#include "storage/flow/SceneNames.h"

namespace forgeon::storage {

engine::ClassWide<bool> ReleasedMode::isRelesedGame{true};
engine::ClassWide<bool> ReleasedMode::releasedRun_{false};

void ReleasedMode::lockForReleasedRun() {
    releasedRun_ = true;
    // Set again here because the flag may have been cleared before the lock.
    isRelesedGame = true;
}

bool ReleasedMode::isReleasedRun() { return releasedRun_; }

void ReleasedMode::clearUnlessReleasedRun() {
    if (!releasedRun_) isRelesedGame = false;
}

std::string_view ReleasedMode::sceneAllowed(std::string_view sceneName) {
    if (releasedRun_ && (sceneName == SceneNames::First || sceneName == SceneNames::MainMenu))
        return SceneNames::ReleasedGameMenu;
    return sceneName;
}

}  // namespace forgeon::storage
