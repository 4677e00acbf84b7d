#pragma once
// Moves a character towards a destination over the ground: destination, speed, stopping distance
// and a stop switch, as a navigation agent has. It walks in a straight line, slides around solid
// colliders, keeps its distance from other agents, and stands on the ground under it.
//
// The kit's characters move only through this component, so moving them over the engine's
// navigation mesh instead is a change here alone.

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
    // Whether the agent stands where it can walk.
    bool isOnNavMesh() const { return true; }
    // How far it moved in the last frame, per second.
    engine::Vec3 velocity() const { return velocity_; }

    void update() override;

private:
    engine::Vec3 destination_;
    engine::Vec3 velocity_;
    bool hasDestination_ = false;
};

}  // namespace kit
