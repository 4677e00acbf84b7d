/*
 * Trails the target in lateUpdate, easing heading and height separately while the horizontal
 * distance is applied at once. gotCameraGoToView swaps distance and height, so a change of view
 * jumps outwards but climbs gradually.
 */
#include "play/NewSmoothFollow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace forgeon::play {


const engine::OperationTable& NewSmoothFollow::operationTable() {
    static const auto table = engine::OperationTable::of<NewSmoothFollow>({
        {"gotCameraGoToView", &NewSmoothFollow::gotCameraGoToView},
    });
    return table;
}

// Saves the values that leaving the top view restores, so this has to run before the first toggle.
void NewSmoothFollow::start() {
    defaulDistance = distance;
    defaultHeight = height;
}

void NewSmoothFollow::lateUpdate() {
    if (!target)
        if (engine::GameObject* player = engine::findWithTag("Player")) target = player;
    engine::GameObject* followed = target.get();
    if (!followed) return;
    const float dt = engine::Time::deltaTime();
    engine::Vec3 targetPos = followed->worldPosition();
    float wantedAngle = followed->worldRotation().eulerAngles().y;
    float wantedHeight = targetPos.y + height;
    engine::GameObject& self = gameObject();
    float angle = engine::lerpAngle(self.worldRotation().eulerAngles().y, wantedAngle, rotationDamping * dt);
    // The factor is the share of the gap closed this frame: damping 2 at 0.02 seconds closes 4
    // percent. The clamp stops a long frame from overshooting.
    float currentHeight = engine::lerp(self.worldPosition().y, wantedHeight, engine::clamp01(heightDamping * dt));
    // Only the eased heading enters here, so the camera's downward tilt does not shorten the
    // distance.
    engine::Vec3 back = engine::Quat::euler(0, angle, 0) * engine::Vec3::forward() * distance;
    engine::Vec3 place{targetPos.x - back.x, currentHeight, targetPos.z - back.z};
    self.setWorldPosition(place);
    self.setWorldRotation(engine::Quat::lookRotation(targetPos - place));
}

void NewSmoothFollow::gotCameraGoToView() {
    inOnTopView = !inOnTopView;
    distance = inOnTopView ? topViewDistance : defaulDistance;
    height = inOnTopView ? topViewHeight : defaultHeight;
    if (auto* camera = gameObject().getComponent<engine::Camera>())
        camera->farClipPlane = inOnTopView ? kTopViewFarClip : kNormalFarClip;
}

}  // namespace forgeon::play
