/*
 * Flips between first-person and top view on a key press or by operation name, keeping the follow
 * camera's mode, its Camera and the crosshair in step with one flag.
 */
#include "play/TopViewSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "play/NewSmoothFollow.h"

namespace forgeon::play {

const engine::OperationTable& TopViewSwitch::operationTable() {
    static const auto table = engine::OperationTable::of<TopViewSwitch>({
        {"gotTopViewSwitch", &TopViewSwitch::gotTopViewSwitch},
    });
    return table;
}

void TopViewSwitch::start() {
    if (engine::GameObject* cam = followCamera.get())
        if (auto* camera = cam->getComponent<engine::Camera>()) camera->setEnabled(false);
}

void TopViewSwitch::update() {
    if (runtime().input().getKeyDown(key)) gotTopViewSwitch();
}

void TopViewSwitch::gotTopViewSwitch() {
    engine::GameObject* cam = followCamera.get();
    auto* follow = cam ? cam->getComponent<NewSmoothFollow>() : nullptr;
    // Leaving before the flip keeps inTopView_ unchanged when there is no follower to switch.
    if (!follow) return;
    inTopView_ = !inTopView_;
    // gotCameraGoToView is a toggle, so it is called only when the follower's mode differs;
    // otherwise it would switch to the wrong view.
    if (follow->inOnTopView != inTopView_) follow->gotCameraGoToView();
    if (auto* camera = cam->getComponent<engine::Camera>()) {
        camera->depth = topViewDepth;
        camera->setEnabled(inTopView_);
    }
    // The crosshair aims nothing from above.
    gameObject().sendMessage("showCrosshair", inTopView_);
}

}  // namespace forgeon::play
