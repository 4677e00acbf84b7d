/*
 * Multiplies a turn scaled by the frame time onto the rotation's right side, keeping it about the
 * object's own axes.
 */
#include "play/Rotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace forgeon::play {

void Rotator::update() {
    const float dt = engine::Time::deltaTime();
    auto& t = gameObject().transform;
    t.rotation = t.rotation * engine::Quat::euler(rotationVector * dt);
}

}  // namespace forgeon::play
