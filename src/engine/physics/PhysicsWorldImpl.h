#pragma once
// The Bullet side of the physics world: its objects, the proxies in creation order, and the
// bookkeeping shared by the world's source files. Internal to physics.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Pairs that can never matter are never made: two things that do not move on their own, and
// anything with a trigger (triggers test their overlaps themselves after each step).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* pa = physics_detail::proxyOf(static_cast<btCollisionObject*>(a->m_clientObject));
        auto* pb = physics_detail::proxyOf(static_cast<btCollisionObject*>(b->m_clientObject));
        if (!pa || !pb) return true;
        if (pa->kind == physics_detail::ProxyKind::Trigger || pb->kind == physics_detail::ProxyKind::Trigger) return false;
        if (pa->object == pb->object) return false;
        const bool simulatedA = pa->kind == physics_detail::ProxyKind::Body && !pa->appliedKinematic;
        const bool simulatedB = pb->kind == physics_detail::ProxyKind::Body && !pb->appliedKinematic;
        return simulatedA || simulatedB;
    }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<physics_detail::Proxy>> proxies;  // creation order
    std::unordered_map<const GameObject*, std::vector<physics_detail::Proxy*>> byObject;
    std::vector<ObjectHandle> pending;  // objects whose entries are rebuilt before the next step or query
    std::uint32_t nextId = 1;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        for (auto& p : proxies) world.removeCollisionObject(p->collisionObject.get());
    }
};

namespace physics_detail {
// The physics world's own view of the components' bookkeeping.
struct Access {
    static bool wantsWorld(const Collider& c) { return c.wantsWorld_; }
    static bool wantsWorld(const Rigidbody& b) { return b.wantsWorld_; }
    static void setProxy(Collider& c, Proxy* p) { c.proxy_ = p; }
    static void setProxy(Rigidbody& b, Proxy* p) { b.proxy_ = p; }
};
// Builds the proxies of one object from its colliders and body that are enabled (none when the
// object has none). Defined in PhysicsShapes.cpp.
std::vector<std::unique_ptr<Proxy>> buildProxies(GameObject& object, std::uint32_t& nextId);
// World transform of a proxy whose object stands at position/rotation.
inline btTransform proxyTransform(const Proxy& p, Vec3 position, Quat rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                       btVector3(position.x, position.y, position.z)) * p.offset;
}
// True when `o` is `root` or below it.
inline bool isSelfOrBelow(const GameObject* o, const GameObject* root);
}  // namespace physics_detail

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine::physics_detail {
inline bool isSelfOrBelow(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace engine::physics_detail
