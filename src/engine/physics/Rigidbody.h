#pragma once
// A body moved by the physics world: gravity, forces, impulses and contacts move its object, and
// the world writes position and rotation back after every step. Its shape is the non-trigger
// Colliders on the same object (several make one compound body). A kinematic body is moved by
// code (set the transform or call movePosition) and pushes dynamic bodies without being pushed.
//
//   auto& body = grenade.addComponent<Rigidbody>();
//   body.mass = 0.4f;
//   body.addForce(camera.forward() * 12, ForceMode::VelocityChange);
//
// Forces and impulses take effect at the next physics step. Setting the object's transform from
// code teleports the body.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

// How addForce and addTorque read their vector.
enum class ForceMode {
    Force,           // newtons, applied over one fixed step (mass matters)
    Acceleration,    // metres per second squared over one fixed step (mass ignored)
    Impulse,         // newton seconds, at once (mass matters)
    VelocityChange,  // metres per second, at once (mass ignored)
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;           // kilograms (> 0)
    float drag = 0.0f;           // share of linear velocity lost per second (0..1)
    float angularDrag = 0.05f;   // share of angular velocity lost per second (0..1)
    float friction = 0.5f;
    float bounciness = 0.0f;     // 0 = no bounce, 1 = elastic
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;  // contacts do not turn it (characters, upright props)
    std::uint32_t collisionMask = layers::All;  // layers it collides with

    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void setAngularVelocity(Vec3 w);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // The force in the object's own axes.
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns (a shot barrel tips over).
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // A blast: a push away from `center`, falling off linearly to nothing at `radius`; the upwards
    // modifier lifts the blast centre below the body (metres) so bodies fly up as well as away.
    void addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic moves (also teleport a dynamic body).
    void movePosition(Vec3 worldPosition);
    void moveRotation(Quat worldRotation);

    bool isSleeping() const { return sleeping_; }
    void wakeUp();

    // True while the body is part of the physics world.
    bool inWorld() const { return proxy_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    struct PointImpulse {
        Vec3 impulse;
        Vec3 point;
    };
    // Converts a force in `mode` into an impulse (or a velocity change) for the next step.
    void queue(Vec3 force, ForceMode mode, bool angular);

    physics_detail::Proxy* proxy_ = nullptr;  // owned by the physics world
    bool wantsWorld_ = false;                 // between onEnable and onDisable
    Vec3 velocity_;
    Vec3 angularVelocity_;
    bool velocitySet_ = false;  // setVelocity since the last step
    bool angularVelocitySet_ = false;
    bool wakeRequested_ = false;
    bool sleeping_ = false;
    // Waiting for the next step: impulses in N s (mass-scaled later) and velocity changes in m/s.
    Vec3 pendingImpulse_;
    Vec3 pendingVelocityChange_;
    Vec3 pendingTorqueImpulse_;
    Vec3 pendingAngularVelocityChange_;
    std::vector<PointImpulse> pendingPointImpulses_;
};

}  // namespace engine
