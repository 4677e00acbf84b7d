#pragma once
// A collider on a scene object. Without a Rigidbody on the same object it is static (ground, walls,
// props); with one it moves with the body. A trigger reports entries (Component::onTriggerEnter on
// every component of both objects) instead of blocking. Shapes are in the object's space, scaled by
// its scale.
//
// The physics world reads the fields when the collider enters it (at the next physics step or
// query after it was enabled), so builders may set them after addComponent. Call refresh() after
// changing the shape of a collider already in the world. Objects moved by code carry their static
// and kinematic colliders along; deactivated or destroyed ones leave the world.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct Proxy;
struct Access;
}

enum class ColliderShape {
    Box,           // `size` (full extents) around `center`
    Sphere,        // `radius` around `center`
    Capsule,       // upright (+y): `radius`, total `height` (>= 2 * radius), around `center`
    HeightField,   // the Terrain component on the same object
    TriangleMesh,  // `mesh` (static only)
};

// Collision layers are bits; a cast or a body hits only the layers in its mask.
namespace layers {
inline constexpr std::uint32_t Default = 1u << 0;
inline constexpr std::uint32_t Ground = 1u << 1;
inline constexpr std::uint32_t Obstacle = 1u << 2;
inline constexpr std::uint32_t Character = 1u << 3;
inline constexpr std::uint32_t Pickup = 1u << 4;
inline constexpr std::uint32_t Projectile = 1u << 5;
inline constexpr std::uint32_t All = 0xFFFFFFFFu;
}  // namespace layers

class Collider : public Component {
public:
    ColliderShape shape = ColliderShape::Box;
    Vec3 center;
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2.0f;
    SharedMesh mesh;
    bool isTrigger = false;
    std::uint32_t layer = layers::Default;
    // Static colliders that navigation treats as blocking (walls, rocks); ground is walkable.
    bool blocksNavigation = true;

    // The body this collider moves with (a Rigidbody on the same object), or nullptr.
    Rigidbody* attachedRigidbody() const;
    // Rebuilds the collider in the physics world from its current fields.
    void refresh();
    // True while the collider is part of the physics world.
    bool inWorld() const { return proxy_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    physics_detail::Proxy* proxy_ = nullptr;  // owned by the physics world
    bool wantsWorld_ = false;                 // between onEnable and onDisable
};

}  // namespace engine
