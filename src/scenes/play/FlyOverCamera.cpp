#include "scenes/play/FlyOverCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace forgeon::scenes {

void FlyOverCamera::place() {
    angle_ += degreesPerSecond * engine::Time::deltaTime();
    const float a = angle_ * engine::kDegToRad;
    const engine::Vec3 at{centre.x + radius * std::sin(a), height, centre.z + radius * std::cos(a)};
    const engine::Vec3 d = centre - at;
    const float yaw = std::atan2(d.x, d.z) * engine::kRadToDeg;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::kRadToDeg;
    gameObject().transform.position = at;
    gameObject().transform.rotation = engine::Quat::euler(pitch, yaw, 0);
}

}  // namespace forgeon::scenes
