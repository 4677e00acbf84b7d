/*
 * Turns a stored destination into movement, one frame at a time. Each update picks its way afresh:
 * a usable NavMeshAgent gets the wishes, otherwise the object takes a step by itself. Both ways
 * report through velocity_.
 */
#include "kit/KitAgent.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "kit/KitWorld.h"

namespace kit {

namespace {
// A new path only when the destination moved noticeably (planning every frame is wasted work).
bool farApart(engine::Vec3 a, engine::Vec3 b) { return (a - b).lengthSquared() > 0.25f * 0.25f; }

engine::NavMeshAgent* meshAgentOf(const engine::Component& c) {
    auto* a = c.getComponent<engine::NavMeshAgent>();
    return a && a->enabled() && a->isOnNavMesh() ? a : nullptr;
}
}  // namespace

bool KitAgent::isOnNavMesh() const { return meshAgentOf(*this) != nullptr; }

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
    // Cleared first so that the early returns below report standing still.
    velocity_ = {};
    if (engine::NavMeshAgent* mesh = meshAgentOf(*this)) {
        // The navigation system moves the object in its slot; this only passes the wishes on.
        mesh->speed = speed;
        mesh->stoppingDistance = stoppingDistance;
        mesh->isStopped = isStopped;
        // Compared with the mesh agent's own destination, so small moves add up: a target creeping
        // 0.1 per frame triggers a new path at the third step.
        if (hasDestination_ && (!mesh->hasPath() || farApart(mesh->destination(), destination_)))
            mesh->setDestination(destination_);
        velocity_ = mesh->velocity();
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (isStopped || !hasDestination_ || !(dt > 0)) return;
    engine::GameObject& self = gameObject();
    const engine::Vec3 from = self.worldPosition();
    engine::Vec3 to = destination_ - from;
    to.y = 0;
    const float left = to.length() - stoppingDistance;
    if (left <= 0) return;
    // The step is capped by what is left, so a long frame cannot carry the character past its
    // stopping distance.
    engine::Vec3 feet = from + to.normalized() * std::min(speed * dt, left);
    feet = KitWorld::pushOutOfSolids(feet, radius, height, &self);
    // Other agents: step aside so they do not stand inside each other.
    for (KitAgent* other : engine::findObjectsOfType<KitAgent>()) {
        if (other == this) continue;
        engine::Vec3 d = feet - other->gameObject().worldPosition();
        d.y = 0;
        float need = radius + other->radius;
        float dist = d.length();
        // Each agent yields half the overlap: at distance 0.6 with 0.8 needed, this one moves 0.1.
        // Nearly coincident agents are skipped, as the division would blow up.
        if (dist < need && dist > 1e-4f) feet += d * ((need - dist) / dist * 0.5f);
    }
    if (auto ground = KitWorld::groundBelow(feet, feet.y + 0.5f, &self)) feet.y = *ground;
    // Taken from the real displacement, so a character held back by a wall reports less than its
    // speed.
    velocity_ = (feet - from) / dt;
    self.setWorldPosition(feet);
}

}  // namespace kit
