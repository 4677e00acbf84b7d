#include "play/NewSmoothFollow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace forgeon::play {

namespace {

// Moves angle a (degrees) towards b the short way round by the fraction t.
float lerpAngle(float a, float b, float t) {
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return a + delta * engine::clamp01(t);
}

// The rotation that looks from `from` towards `to` (no roll).
engine::Quat lookAt(engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 d = to - from;
    float yaw = std::atan2(d.x, d.z) * engine::kRadToDeg;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    float pitch = -std::atan2(d.y, flat) * engine::kRadToDeg;
    return engine::Quat::euler(pitch, yaw, 0);
}

}  // namespace

const engine::OperationTable& NewSmoothFollow::operationTable() {
    static const auto table = engine::OperationTable::of<NewSmoothFollow>({
        {"gotCameraGoToView", &NewSmoothFollow::gotCameraGoToView},
    });
    return table;
}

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
    float angle = lerpAngle(self.worldRotation().eulerAngles().y, wantedAngle, rotationDamping * dt);
    float currentHeight = engine::lerp(self.worldPosition().y, wantedHeight, engine::clamp01(heightDamping * dt));
    engine::Vec3 back = engine::Quat::euler(0, angle, 0) * engine::Vec3::forward() * distance;
    engine::Vec3 place{targetPos.x - back.x, currentHeight, targetPos.z - back.z};
    self.setWorldPosition(place);
    self.setWorldRotation(lookAt(place, targetPos));
}

void NewSmoothFollow::gotCameraGoToView() {
    inOnTopView = !inOnTopView;
    distance = inOnTopView ? topViewDistance : defaulDistance;
    height = inOnTopView ? topViewHeight : defaultHeight;
    if (auto* camera = gameObject().getComponent<engine::Camera>())
        camera->farClipPlane = inOnTopView ? kTopViewFarClip : kNormalFarClip;
}

}  // namespace forgeon::play
