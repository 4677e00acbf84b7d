#include "kit/KitAgent.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "kit/KitWorld.h"

namespace kit {

void KitAgent::setDestination(engine::Vec3 d) {
    destination_ = d;
    hasDestination_ = true;
}

float KitAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    engine::Vec3 d = destination_ - gameObject().worldPosition();
    d.y = 0;
    return d.length();
}

void KitAgent::update() {
    velocity_ = {};
    const float dt = engine::Time::deltaTime();
    if (isStopped || !hasDestination_ || !(dt > 0)) return;
    engine::GameObject& self = gameObject();
    const engine::Vec3 from = self.worldPosition();
    engine::Vec3 to = destination_ - from;
    to.y = 0;
    const float left = to.length() - stoppingDistance;
    if (left <= 0) return;
    engine::Vec3 feet = from + to.normalized() * std::min(speed * dt, left);
    feet = KitWorld::pushOutOfSolids(feet, radius, height, &self);
    // Other agents: step aside so they do not stand inside each other.
    for (KitAgent* other : engine::findObjectsOfType<KitAgent>()) {
        if (other == this) continue;
        engine::Vec3 d = feet - other->gameObject().worldPosition();
        d.y = 0;
        float need = radius + other->radius;
        float dist = d.length();
        if (dist < need && dist > 1e-4f) feet += d * ((need - dist) / dist * 0.5f);
    }
    if (auto ground = KitWorld::groundBelow(feet, feet.y + 0.5f, &self)) feet.y = *ground;
    velocity_ = (feet - from) / dt;
    self.setWorldPosition(feet);
}

}  // namespace kit
