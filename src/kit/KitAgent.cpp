#include "kit/KitAgent.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace kit {

namespace {
// A new path only when the destination moved noticeably (planning every frame is wasted work).
bool farApart(engine::Vec3 a, engine::Vec3 b) { return (a - b).lengthSquared() > 0.25f * 0.25f; }

engine::NavMeshAgent* meshAgentOf(const engine::Component& c) {
    auto* a = c.getComponent<engine::NavMeshAgent>();
    return a && a->enabled() && a->isOnNavMesh() ? a : nullptr;
}

// The navigation takes a new agent in at its first slot, which may come after the agent's first
// frame step; one more frame is its due.
constexpr int kFramesToBePlaced = 2;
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

void KitAgent::reportOffMesh() {
    if (offMesh_) return;
    offMesh_ = true;
    const engine::Vec3 at = gameObject().worldPosition();
    spdlog::error("kit: {} stands off the navigation mesh at {:.1f} {:.1f} {:.1f} and cannot move",
                  gameObject().name(), at.x, at.y, at.z);
}

void KitAgent::update() {
    velocity_ = {};
    engine::NavMeshAgent* mesh = meshAgentOf(*this);
    if (!mesh) {
        if (++framesOffMesh_ >= kFramesToBePlaced) reportOffMesh();
        return;
    }
    framesOffMesh_ = 0;
    // The navigation system moves the object in its slot; this only passes the wishes on.
    mesh->speed = speed;
    mesh->stoppingDistance = stoppingDistance;
    mesh->isStopped = isStopped;
    if (hasDestination_ && (!mesh->hasPath() || farApart(mesh->destination(), destination_)))
        mesh->setDestination(destination_);
    velocity_ = mesh->velocity();
}

}  // namespace kit
