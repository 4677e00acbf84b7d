#pragma once
// Moves a character towards a destination over the ground: destination, speed, stopping distance
// and a stop switch, passed on to the engine's NavMeshAgent on the same object, which walks the
// path on the navigation mesh (around obstacles, avoiding other agents). The kit's characters
// move only through this. A character that does not stand on the mesh cannot move: that is a
// fault of the scene (an enemy placed where no one can walk), logged as an error once and shown
// by offMesh().

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class NavMeshAgent;
}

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
    // Whether the navigation agent stands on the mesh now.
    bool isOnNavMesh() const;
    // True once it was found off the mesh after the navigation had a frame to place it.
    bool offMesh() const { return offMesh_; }
    // How far it moved in the last frame, per second.
    engine::Vec3 velocity() const { return velocity_; }

    void update() override;

private:
    void reportOffMesh();
    // The engine's agent on this object, enabled and on the mesh; looked up once and kept.
    engine::NavMeshAgent* meshAgent() const;

    mutable engine::Handle<engine::NavMeshAgent> meshAgent_;
    engine::Vec3 destination_;
    engine::Vec3 velocity_;
    bool hasDestination_ = false;
    bool offMesh_ = false;
    int framesOffMesh_ = 0;
};

}  // namespace kit
