/*
 * Turns a click on a spawn marker into a click on the matching position switch. onPointerClick
 * leaves the work to choose, which finds the editor by its tag, opens the positions panel if it is
 * closed and then clicks the switch.
 */
#include "editor/SpawnPositionPicker.h"

#include <string>

#include "editor/MainGameController.h"
#include "editor/SpawnMarkerLabels.h"
#include "engine/core/GameObject.h"
#include "engine/core/PointerEvent.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Toggle.h"

namespace forgeon::editor {

void SpawnPositionPicker::onPointerClick(engine::PointerEvent& event) {
    // A click that turned no switch on is not marked as used.
    if (choose()) event.used = true;
}

bool SpawnPositionPicker::choose() {
    if (!SpawnMarkerLabels::editing()) return false;
    engine::GameObject* controllerObject = engine::findWithTag("GameController");
    auto* editor = controllerObject ? controllerObject->getComponent<MainGameController>() : nullptr;
    engine::GameObject* panel = editor ? editor->BasicGameCharacterPositions.get() : nullptr;
    if (!panel) return false;
    if (!panel->activeInHierarchy()) {
        // Through the header button, so the panel opens exactly as the person would open it.
        engine::GameObject* open = engine::find("ButtonSetEnemiesPositions");
        if (!open) return false;
        engine::click(*open);
        if (!panel->activeInHierarchy()) return false;
    }
    engine::GameObject* sw = panel->find("Toggle_Enemy_" + std::to_string(position));
    auto* toggle = sw ? sw->getComponent<engine::Toggle>() : nullptr;
    // A switch that is already on must not be clicked, since that would turn it off.
    if (!toggle || !toggle->isUsable() || toggle->isOn()) return false;
    engine::click(*sw);
    // The switch's state after the click is the answer, not the click itself.
    return toggle->isOn();
}

}  // namespace forgeon::editor
