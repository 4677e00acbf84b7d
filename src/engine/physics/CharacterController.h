#pragma once
// A capsule that walks: move() slides it along walls, lifts it over steps up to stepOffset, lets it
// walk up slopes up to slopeLimit, and never lets it through a wall. It is a Collider (a kinematic
// capsule in the world: rays hit it, bodies bounce off it, triggers see it). The capsule is the
// collider's `radius`, `height` and `center`.
//
//   void update() override {
//       velocity_.y = controller->isGrounded() ? 0 : velocity_.y - 9.81f * Time::deltaTime();
//       controller->move((walk + velocity_) * Time::deltaTime());
//   }

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// Where the last move touched something; bits.
enum CollisionFlags : std::uint32_t {
    CollidedNone = 0,
    CollidedSides = 1u << 0,
    CollidedAbove = 1u << 1,
    CollidedBelow = 1u << 2,
};

class CharacterController : public Collider {
public:
    CharacterController();

    float slopeLimit = 45.0f;  // degrees; steeper ground is a wall
    float stepOffset = 0.3f;   // metres it climbs without a slope
    float skinWidth = 0.02f;   // gap kept to what it touches
    std::uint32_t collisionMask = layers::All;  // layers it bumps into

    // Moves the object by `displacement` (world metres) as far as the world lets it.
    std::uint32_t move(Vec3 displacement);
    bool isGrounded() const { return grounded_; }
    std::uint32_t collisionFlags() const { return flags_; }
    // What the last move achieved, per second of game time.
    Vec3 velocity() const { return velocity_; }

private:
    bool grounded_ = false;
    std::uint32_t flags_ = CollidedNone;
    Vec3 velocity_;
};

}  // namespace engine
