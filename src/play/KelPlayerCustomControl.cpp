/*
 * Finds the crosshair image at start unless one is already set, switches it when showCrosshair is
 * called directly or by operation name, and gives the mouse pointer back when the component is
 * disabled.
 */
#include "play/KelPlayerCustomControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace forgeon::play {

const engine::OperationTable& KelPlayerCustomControl::operationTable() {
    static const auto table = engine::OperationTable::of<KelPlayerCustomControl>({
        {"showCrosshair", &KelPlayerCustomControl::showCrosshair},
    });
    return table;
}

void KelPlayerCustomControl::start() {
    if (canvasPlayerUI && !crossHair)
        if (engine::GameObject* cross = canvasPlayerUI->find("ImageCrossHair")) crossHair = cross;
}

void KelPlayerCustomControl::onDisable() {
    // There may be no current runtime at this point, so the pointer is released only when one is
    // found.
    if (auto* rt = engine::Runtime::currentOrNull()) {
        rt->platform().setPointerVisible(true);
        rt->platform().setPointerLocked(false);
    }
}

// The inverted sense is the authored one: the switch's value event says "hide" when on.
void KelPlayerCustomControl::showCrosshair(bool wantShow) {
    if (engine::GameObject* cross = crossHair.get()) cross->setActive(!wantShow);
}

}  // namespace forgeon::play
