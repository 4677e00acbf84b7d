#include "kit/KitAgent.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace kit {

namespace {
// A new path only when the destination moved noticeably (planning every frame is wasted work):
// by a quarter of a metre, or for an agent far from it by a twenty-fifth of the way, which turns
// its heading by less than a few degrees. A chaser near its quarry follows every step.
bool farApart(engine::Vec3 planned, engine::Vec3 wanted, engine::Vec3 from) {
    const float reach = std::max(0.25f, 0.04f * (wanted - from).length());
    return (planned - wanted).lengthSquared() > reach * reach;
}

// The navigation takes a new agent in at its first slot, which may come after the agent's first
// frame step; one more frame is its due.
constexpr int kFramesToBePlaced = 2;
}  // namespace

engine::NavMeshAgent* KitAgent::meshAgent() const {
    engine::NavMeshAgent* a = meshAgent_.get();
    if (!a || &a->gameObject() != &gameObject()) {
        a = getComponent<engine::NavMeshAgent>();
        meshAgent_ = a;
    }
    return a && a->enabled() && a->isOnNavMesh() ? a : nullptr;
}

bool KitAgent::isOnNavMesh() const { return meshAgent() != nullptr; }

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
    engine::NavMeshAgent* mesh = meshAgent();
    if (!mesh) {
        if (++framesOffMesh_ >= kFramesToBePlaced) reportOffMesh();
        return;
    }
    framesOffMesh_ = 0;
    // The navigation system moves the object in its slot; this only passes the wishes on.
    mesh->speed = speed;
    mesh->stoppingDistance = stoppingDistance;
    mesh->isStopped = isStopped;
    if (hasDestination_ &&
        (!mesh->hasPath() || farApart(mesh->destination(), destination_, gameObject().worldPosition())))
        mesh->setDestination(destination_);
    velocity_ = mesh->velocity();
}

}  // namespace kit
