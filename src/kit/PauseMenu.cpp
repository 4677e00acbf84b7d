/*
 * Switches clock, panel and pointer together through setPaused(), then reports the new state to
 * the game controller.
 */
#include "kit/PauseMenu.h"

#include "engine/core/Runtime.h"
#include "kit/KitNames.h"

namespace kit {

const engine::OperationTable& PauseMenu::operationTable() {
    static const auto table = engine::OperationTable::of<PauseMenu>({
        {"setPaused", &PauseMenu::setPaused},
        {"resume", &PauseMenu::resume},
    });
    return table;
}

void PauseMenu::setPaused(bool paused) {
    // Without this, pausing twice would find the scale at 0 and replace a saved 0.5 with 1.
    if (paused == paused_) return;
    paused_ = paused;
    engine::Clock& clock = runtime().clock();
    if (paused) {
        // A clock already stopped by something else resumes at 1, since restoring 0 would keep the
        // game frozen.
        scaleBefore_ = clock.timeScale() > 0 ? clock.timeScale() : 1.0f;
        clock.setTimeScale(0);
    } else {
        clock.setTimeScale(scaleBefore_);
    }
    if (engine::GameObject* p = panel.get()) p->setActive(paused);
    runtime().platform().setPointerLocked(!paused);
    runtime().platform().setPointerVisible(paused);
    if (engine::GameObject* gc = engine::findWithTag(names::kGameControllerTag)) gc->sendMessage("GotGamePaused", paused);
}

void PauseMenu::onDisable() {
    // A player removed while paused must not leave the game frozen.
    if (paused_) setPaused(false);
}

}  // namespace kit
