#pragma once
// Moves a character towards a destination over the ground: destination, speed, stopping distance
// and a stop switch. With an engine NavMeshAgent on the same object standing on the navigation
// mesh, that agent walks the path (around obstacles, avoiding other agents); otherwise (no mesh
// here) the character walks in a straight line, slides around solid colliders, keeps its distance
// from other agents and stands on the ground under it. The kit's characters move only through this.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kit {

class KitAgent : public engine::Component {
public:
    float speed = 1.5f;
    float stoppingDistance = 0.5f;
    bool isStopped = false;
    float radius = 0.4f;
    float height = 1.8f;

    void setDestination(engine::Vec3 destination);
    void clearDestination() { hasDestination_ = false; }
    bool hasDestination() const { return hasDestination_; }
    engine::Vec3 destination() const { return destination_; }
    // Horizontal distance left to the destination (0 without one).
    float remainingDistance() const;
    // Whether a navigation agent walks it on the mesh (false: the straight-line walk).
    bool isOnNavMesh() const;
    // How far it moved in the last frame, per second.
    engine::Vec3 velocity() const { return velocity_; }

    void update() override;

private:
    engine::Vec3 destination_;
    engine::Vec3 velocity_;
    bool hasDestination_ = false;
};

}  // namespace kit
