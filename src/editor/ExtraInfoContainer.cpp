/*
 * Flips the pause flag on each Escape press while pauseOnEscape is set, and sends the new state to
 * the object tagged "GameController".
 */
#include "editor/ExtraInfoContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace forgeon::editor {

void ExtraInfoContainer::update() {
    if (!pauseOnEscape) return;
    if (!runtime().input().getKeyDown(engine::Key::Escape)) return;
    paused_ = !paused_;
    if (engine::GameObject* controller = engine::findWithTag("GameController"))
        controller->sendMessage("GotGamePaused", paused_);
}

}  // namespace forgeon::editor
