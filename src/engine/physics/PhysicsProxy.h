#pragma once
// One Bullet collision object and what it stands for: a static collider, a trigger, a body (all
// the solid colliders of an object with a Rigidbody) or a character capsule. Internal to physics.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

enum class ProxyKind {
    Static,     // follows its object when code moves it; never simulated
    Trigger,    // reports entries, blocks nothing
    Body,       // simulated (or kinematic) rigid body
    Character,  // kinematic capsule moved by CharacterController::move
};

struct Proxy {
    ProxyKind kind = ProxyKind::Static;
    std::uint32_t id = 0;              // creation order; sorts contacts the same way every run
    GameObject* object = nullptr;      // whose transform it follows
    std::vector<Collider*> parts;      // a body's solid colliders (compound children in this order); else one
    Rigidbody* body = nullptr;
    bool moves = false;                // bodies, characters and triggers riding on a body
    std::uint32_t group = 0;           // union of the parts' layers

    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;  // owned children of a compound
    std::unique_ptr<btTriangleMesh> triangles;                   // data behind a mesh shape
    std::vector<float> heights;                                  // data behind a height field
    btTransform offset = btTransform::getIdentity();             // shape relative to the object
    std::unique_ptr<btCollisionObject> collisionObject;          // a btRigidBody for bodies

    Vec3 syncedPosition;  // the object's transform as the world last saw or wrote it
    Quat syncedRotation;
    bool appliedKinematic = false;
    float appliedMass = 0;
    std::vector<std::uint32_t> touching;  // triggers: ids of proxies inside after the last step

    btRigidBody* rigidBody() const { return kind == ProxyKind::Body ? static_cast<btRigidBody*>(collisionObject.get()) : nullptr; }
    // The collider for a compound child index (or the only part).
    Collider* part(int index) const {
        if (parts.empty()) return nullptr;
        if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) return parts.front();
        return parts[static_cast<std::size_t>(index)];
    }
};

inline Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

}  // namespace engine::physics_detail
