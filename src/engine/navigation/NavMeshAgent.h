#pragma once
// A character that walks on the navigation mesh: give it a destination and it follows a path
// there at `speed`, accelerating and braking, steering around other agents. The navigation system
// moves the object in its frame slot (before update()); the object stands on the mesh surface,
// raised by `baseOffset`.
//
//   agent.speed = 2.5f;
//   agent.stoppingDistance = 1.2f;
//   agent.setDestination(player.worldPosition());

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace navigation_detail {
struct AgentSlot;
}

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // metres per second at most
    float acceleration = 8.0f;   // metres per second squared
    float angularSpeed = 360.0f; // degrees per second the object turns to face where it walks
    float stoppingDistance = 0;  // it stops this close to the destination
    float radius = 0.5f;         // for avoidance between agents
    float height = 2.0f;
    float baseOffset = 0;        // the object's position above the mesh surface
    bool isStopped = false;      // holds it in place (braking) while the path is kept
    bool updatePosition = true;  // false: the agent is simulated but the object is not moved
    bool updateRotation = true;

    // Plans a path to the nearest point of the mesh near `target`. False when there is no mesh
    // point near it (the agent then keeps its old destination).
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    // Forgets the destination; the agent brakes to a stop.
    void resetPath();
    // Moves the agent to the nearest mesh point to `position` at once; false when there is none.
    bool warp(Vec3 position);

    bool isOnNavMesh() const;
    bool hasPath() const { return hasDestination_; }
    // True while the path is being planned (remainingDistance is not yet known).
    bool pathPending() const;
    // Along the planned path to the destination; infinity while unknown.
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationWorld;
    navigation_detail::AgentSlot* slot_ = nullptr;  // owned by the navigation system
    Vec3 destination_;
    bool hasDestination_ = false;
    bool destinationChanged_ = false;
    bool warpRequested_ = false;
    Vec3 warpTarget_;
    Vec3 velocity_;
};

}  // namespace engine
