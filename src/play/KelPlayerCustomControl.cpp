/*
 * Operation-name entry points for firing the shot sound and switching the crosshair; disabling the
 * component also gives the pointer back to the platform.
 */
#include "play/KelPlayerCustomControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace forgeon::play {

const engine::OperationTable& KelPlayerCustomControl::operationTable() {
    static const auto table = engine::OperationTable::of<KelPlayerCustomControl>({
        {"playShoot", &KelPlayerCustomControl::playShoot},
        {"showCrosshair", &KelPlayerCustomControl::showCrosshair},
    });
    return table;
}

// An authored crossHair is kept; the search by name below canvasPlayerUI runs only when that
// handle is empty.
void KelPlayerCustomControl::start() {
    if (canvasPlayerUI && !crossHair)
        if (engine::GameObject* cross = canvasPlayerUI->find("ImageCrossHair")) crossHair = cross;
}

// Shows and unlocks the pointer so it does not stay captured once this control is off; with no
// current runtime there is no platform to tell, and nothing happens.
void KelPlayerCustomControl::onDisable() {
    if (auto* rt = engine::Runtime::currentOrNull()) {
        rt->platform().setPointerVisible(true);
        rt->platform().setPointerLocked(false);
    }
}

void KelPlayerCustomControl::playShoot() {
    if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->play();
}

// The inverted sense is the authored one: the switch's value event says "hide" when on.
void KelPlayerCustomControl::showCrosshair(bool wantShow) {
    if (engine::GameObject* cross = crossHair.get()) cross->setActive(!wantShow);
}

}  // namespace forgeon::play
