/*
 * Nothing here talks to Bullet: the setters and force calls record values and flags in the
 * component, where they wait for the next physics step. Forces add up as impulses or velocity
 * changes, except those at a point, which are listed with their points. The move calls write
 * straight to the object's transform.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    velocitySet_ = true;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    angularVelocitySet_ = true;
}

// Only the time-based modes are scaled: with a fixed step of 0.02 s, a Force of 50 adds an impulse
// of 1, while an Impulse of 50 adds 50.
void Rigidbody::queue(Vec3 force, ForceMode mode, bool angular) {
    const float step = static_cast<float>(runtime().options().fixedStep);
    Vec3& impulse = angular ? pendingTorqueImpulse_ : pendingImpulse_;
    Vec3& change = angular ? pendingAngularVelocityChange_ : pendingVelocityChange_;
    switch (mode) {
        case ForceMode::Force: impulse += force * step; break;
        case ForceMode::Acceleration: change += force * step; break;
        case ForceMode::Impulse: impulse += force; break;
        case ForceMode::VelocityChange: change += force; break;
    }
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) { queue(force, mode, false); }

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) { queue(gameObject().worldRotation() * force, mode, false); }

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) { queue(torque, mode, true); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    // A velocity change at a point is a mass-scaled impulse there.
    const float step = static_cast<float>(runtime().options().fixedStep);
    // The floor keeps a zero or negative mass from cancelling or reversing the push.
    const float m = std::max(mass, 1e-4f);
    Vec3 impulse = force;
    switch (mode) {
        case ForceMode::Force: impulse = force * step; break;
        case ForceMode::Acceleration: impulse = force * (step * m); break;
        case ForceMode::Impulse: break;
        case ForceMode::VelocityChange: impulse = force * m; break;
    }
    pendingPointImpulses_.push_back({impulse, worldPoint});
}

void Rigidbody::addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
    // Written as a negation so that a NaN radius is turned away too; the division below needs a
    // positive one.
    if (!(radius > 0)) return;
    const Vec3 at = gameObject().worldPosition();
    const Vec3 from = center - Vec3{0, upwardsModifier, 0};
    const Vec3 away = at - from;
    // Range and falloff use the true centre, only the direction uses the lowered one. At 1 m of a
    // 4 m radius, 0.75 of the force is left.
    const float distance = Vec3::distance(at, center);
    if (distance > radius) return;
    const float falloff = 1.0f - distance / radius;
    const Vec3 dir = away.lengthSquared() > 1e-8f ? away.normalized() : Vec3::up();
    queue(dir * (force * falloff), mode, false);
}

void Rigidbody::movePosition(Vec3 worldPosition) { gameObject().setWorldPosition(worldPosition); }

void Rigidbody::moveRotation(Quat worldRotation) { gameObject().setWorldRotation(worldRotation); }

void Rigidbody::wakeUp() { wakeRequested_ = true; }

}  // namespace engine
