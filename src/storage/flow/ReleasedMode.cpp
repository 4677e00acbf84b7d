/*
 * Holds two process-wide flags, one that callers may clear and one that locks it. Once locked,
 * clearUnlessReleasedRun has no effect and sceneAllowed redirects two scenes. Only reset lifts the
 * lock, restoring both starting values.
 */
#include "storage/flow/ReleasedMode.h"

#include "engine/core/ClassWideState.h"
#include "storage/flow/SceneNames.h"

namespace forgeon::storage {

bool ReleasedMode::isRelesedGame = true;
bool ReleasedMode::releasedRun_ = false;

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

void ReleasedMode::reset() {
    isRelesedGame = true;
    releasedRun_ = false;
}

namespace {
// Back to the start with every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add(&ReleasedMode::reset);
}  // namespace

}  // namespace forgeon::storage
