/*
 * Moves its object along a level circle a little each frame and turns it towards the centre; at
 * the default speed one lap takes 60 seconds.
 */
#include "scenes/play/FlyOverCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace forgeon::scenes {

void FlyOverCamera::place() {
    angle_ += degreesPerSecond * engine::Time::deltaTime();
    const float a = angle_ * engine::kDegToRad;
    const engine::Vec3 at{centre.x + radius * std::sin(a), height, centre.z + radius * std::cos(a)};
    gameObject().transform.position = at;
    gameObject().transform.rotation = engine::Quat::lookRotation(centre - at);
}

}  // namespace forgeon::scenes
