// Bullet shapes and collision objects made from an object's colliders and body.
#include <spdlog/spdlog.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/Terrain.h"

namespace engine::physics_detail {

namespace {

Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// The shape of one collider with the object's scale baked in, and where it sits in the object.
// nullptr (logged) when the collider cannot be made (a height field without a valid terrain).
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, Vec3 scale, Proxy& owner, btTransform& local) {
    // Sizes use the absolute scale, but the centre keeps the sign: with an x scale of -2, a box 1
    // wide becomes 2 wide and its centre moves to the other side.
    const Vec3 s = absScale(scale);
    local = btTransform(btQuaternion::getIdentity(), toBt(Vec3::scale(c.center, scale)));
    switch (c.shape) {
        case ColliderShape::Box: {
            Vec3 half = Vec3::scale(c.size, s) * 0.5f;
            // An axis with size or scale 0 would give a box without thickness, so each half extent
            // stays at least 0.001.
            half = {std::max(half.x, 0.001f), std::max(half.y, 0.001f), std::max(half.z, 0.001f)};
            return std::make_unique<btBoxShape>(toBt(half));
        }
        case ColliderShape::Sphere:
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 3,
            // 2) gives 1.5.
            return std::make_unique<btSphereShape>(std::max(c.radius * std::max({s.x, s.y, s.z}), 0.001f));
        case ColliderShape::Capsule: {
            const float r = std::max(c.radius * std::max(s.x, s.z), 0.001f);
            // Bullet wants the length between the two caps, not the full height: height 2 with r
            // 0.5 gives 1. A collider shorter than its caps gives 0, which is a sphere.
            const float cylinder = std::max(c.height * s.y - 2 * r, 0.0f);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::HeightField: {
            const Terrain* t = c.gameObject().getComponent<Terrain>();
            if (!t || !t->valid()) {
                spdlog::warn("physics: height-field collider on \"{}\" has no valid terrain; left out", c.gameObject().name());
                return nullptr;
            }
            // Bullet keeps a pointer to the samples instead of copying them, so they sit in the
            // proxy and must not be resized while the shape lives.
            owner.heights = t->heights;
            auto [lo, hi] = std::minmax_element(owner.heights.begin(), owner.heights.end());
            float minH = *lo, maxH = *hi;
            if (maxH - minH < 0.01f) maxH = minH + 0.01f;  // a flat field still needs a height range
            auto shape = std::make_unique<btHeightfieldTerrainShape>(t->samplesPerSide, t->samplesPerSide,
                                                                     owner.heights.data(), minH, maxH, 1, false);
            // Bullet spaces the samples one unit apart, so x and z are stretched to the cell size
            // while y stays 1. The object's scale is not used for terrain.
            shape->setLocalScaling(btVector3(t->cellSize(), 1, t->cellSize()));
            // Bullet centres the field's height range on the object; the terrain's heights are absolute.
            local = btTransform(btQuaternion::getIdentity(), btVector3(0, (minH + maxH) / 2, 0));
            // With heights from 2 to 10 the local offset is y = 6, which puts a sample of 2 back
            // at 2.
            return shape;
        }
        case ColliderShape::TriangleMesh: {
            if (!c.mesh || c.mesh->triangleCount() == 0) {
                spdlog::warn("physics: mesh collider on \"{}\" has no triangles; left out", c.gameObject().name());
                return nullptr;
            }
            // The mesh shape only refers to this triangle list, so the proxy owns it and must keep
            // it as long as the shape.
            owner.triangles = std::make_unique<btTriangleMesh>();
            const Mesh& m = *c.mesh;
            // Indices left over after the last full triple are ignored: 7 indices make 2
            // triangles. Adding to i, not subtracting from the unsigned size, keeps lists shorter
            // than 2 from wrapping around.
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                // Scales the vertex with its sign, so mirrored meshes stay mirrored. An index past
                // the vertex list yields the origin instead of an out-of-range read.
                auto v = [&](std::size_t k) {
                    const std::uint32_t idx = m.indices[i + k];
                    return idx < m.vertices.size() ? toBt(Vec3::scale(m.vertices[idx].position, scale)) : btVector3(0, 0, 0);
                };
                owner.triangles->addTriangle(v(0), v(1), v(2), false);
            }
            return std::make_unique<btBvhTriangleMeshShape>(owner.triangles.get(), true);
        }
    }
    return nullptr;
}

// Ids rise in building order, and trigger delivery treats the lower id as the older proxy. The
// recorded pose is what syncFromObjects compares against, so a new proxy is not moved until its
// object moves.
std::unique_ptr<Proxy> newProxy(ProxyKind kind, GameObject& o, std::uint32_t& nextId) {
    auto p = std::make_unique<Proxy>();
    p->kind = kind;
    p->id = nextId++;
    p->object = &o;
    p->syncedPosition = o.worldPosition();
    p->syncedRotation = o.worldRotation();
    return p;
}

// A static, trigger or character proxy of one collider.
std::unique_ptr<Proxy> singleProxy(Collider& c, ProxyKind kind, bool moves, std::uint32_t& nextId) {
    GameObject& o = c.gameObject();
    auto p = newProxy(kind, o, nextId);
    btTransform local;
    // The proxy has to exist before its shape, because makeShape may store height samples or
    // triangles in it.
    p->shape = makeShape(c, o.worldScale(), *p, local);
    if (!p->shape) return nullptr;
    p->offset = local;
    p->parts.push_back(&c);
    p->moves = moves;
    p->group = c.layer;
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(p->shape.get());
    int flags = 0;
    if (kind == ProxyKind::Character) {
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet skips pairs in which both objects are inactive, so a character is kept active to
        // go on meeting sleeping bodies.
        co->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags = btCollisionObject::CF_STATIC_OBJECT;
        // Static things are woken by nothing; their bounds are updated only when code moves them.
        co->setActivationState(ISLAND_SLEEPING);
    }
    // Contacts with a trigger are still found, but the solver does not push anything apart because
    // of them.
    if (kind == ProxyKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co->setCollisionFlags(flags);
    co->setFriction(0.5f);
    co->setWorldTransform(proxyTransform(*p, p->syncedPosition, p->syncedRotation));
    // A raw pointer back to the proxy. It stays good when the unique_ptr is moved, since the proxy
    // itself keeps its address.
    co->setUserPointer(p.get());
    p->collisionObject = std::move(co);
    return p;
}

// Joins all solid colliders of an object into one rigid body. Colliders that cannot be used are
// left out, and with none left the body still exists and moves, just without touching anything.
std::unique_ptr<Proxy> bodyProxy(Rigidbody& rb, const std::vector<Collider*>& solids, std::uint32_t& nextId) {
    GameObject& o = rb.gameObject();
    auto p = newProxy(ProxyKind::Body, o, nextId);
    p->body = &rb;
    p->moves = true;
    std::vector<std::pair<btTransform, btCollisionShape*>> made;
    for (Collider* c : solids) {
        if (c->shape == ColliderShape::TriangleMesh || c->shape == ColliderShape::HeightField) {
            spdlog::warn("physics: a {} collider on \"{}\" cannot move with a body; left out",
                         c->shape == ColliderShape::TriangleMesh ? "mesh" : "height-field", o.name());
            continue;
        }
        btTransform local;
        auto shape = makeShape(*c, o.worldScale(), *p, local);
        if (!shape) continue;
        made.emplace_back(local, shape.get());
        // childShapes, parts and made grow together, so a child index of the compound is also the
        // index of its collider in parts. A skipped collider must be left out of all three.
        p->childShapes.push_back(std::move(shape));
        p->parts.push_back(c);
        p->group |= c->layer;
    }
    if (p->parts.empty()) p->group = layers::Default;
    // A lone shape at the object's origin serves directly. One with an offset still needs a
    // compound, because a Bullet body turns about the origin of its shape.
    if (made.size() == 1 && made[0].first.getOrigin().isZero()) {
        p->shape = std::move(p->childShapes[0]);
        p->childShapes.clear();
    } else if (made.empty()) {
        p->shape = std::make_unique<btEmptyShape>();
    } else {
        // The compound does not own its children; childShapes keeps them alive.
        auto compound = std::make_unique<btCompoundShape>(false);
        for (auto& [local, shape] : made) compound->addChildShape(local, shape);
        p->shape = std::move(compound);
    }
    const bool kinematic = rb.isKinematic;
    // Bullet reads mass 0 as immovable. That suits a kinematic body, while a dynamic one with mass
    // 0 is raised to 0.0001 so that it still moves.
    const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // An empty shape has no extent to work out inertia from, so a tenth of the mass stands in:
        // mass 10 gives 1 on each axis.
        if (made.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            p->shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p->shape.get(), inertia);
    info.m_friction = rb.friction;
    info.m_restitution = rb.bounciness;
    info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    info.m_startWorldTransform = proxyTransform(*p, p->syncedPosition, p->syncedRotation);
    auto body = std::make_unique<btRigidBody>(info);
    // Without this flag Bullet would give the body the world's gravity on adding it;
    // applyQueuedForces sets gravity for each body instead.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // A rebuild, say after a collider was added, makes a new Bullet body, so the component's
        // velocities are handed on to keep it moving.
        body->setLinearVelocity(toBt(rb.velocity()));
        body->setAngularVelocity(toBt(rb.angularVelocity()));
        if (rb.freezeRotation) body->setAngularFactor(0);
        // Small fast things (bullets, grenades) are swept so they do not tunnel through walls.
        btVector3 lo, hi;
        p->shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        // Half the smallest side, at least 0.005. A 0.2 x 0.4 x 1 box gives 0.1: moving further
        // than that in one step triggers a sweep with a sphere of radius 0.09, which fits inside
        // the box.
        const float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}) * 0.5f, 0.005f);
        body->setCcdMotionThreshold(smallest);
        body->setCcdSweptSphereRadius(smallest * 0.9f);
    }
    body->setUserPointer(p.get());
    // What the body was built with. stepOnce rebuilds when the kinematic flag differs, and
    // applyQueuedForces updates the mass when that differs.
    p->appliedKinematic = kinematic;
    p->appliedMass = mass;
    p->collisionObject = std::move(body);
    return p;
}

}  // namespace

std::vector<std::unique_ptr<Proxy>> buildProxies(GameObject& o, std::uint32_t& nextId) {
    std::vector<std::unique_ptr<Proxy>> out;
    if (o.isDestroyed() || !o.activeInHierarchy()) return out;
    Rigidbody* rb = nullptr;
    // Only the first body that wants to be in the world counts; further ones on the same object
    // get no proxy.
    for (Rigidbody* b : o.getComponents<Rigidbody>())
        if (Access::wantsWorld(*b)) {
            rb = b;
            break;
        }
    std::vector<Collider*> solids;
    std::vector<std::pair<Collider*, ProxyKind>> singles;
    for (Collider* c : o.getComponents<Collider>()) {
        if (!Access::wantsWorld(*c)) continue;
        // Tested first, so a character controller stays a character even when it is marked as a
        // trigger or shares its object with a body.
        if (dynamic_cast<CharacterController*>(c))
            singles.emplace_back(c, ProxyKind::Character);
        else if (c->isTrigger)
            singles.emplace_back(c, ProxyKind::Trigger);
        else if (rb)
            solids.push_back(c);
        else
            singles.emplace_back(c, ProxyKind::Static);
    }
    // The body is built even without solid colliders, and before the singles, so it has the lowest
    // id of the object's proxies.
    if (rb) out.push_back(bodyProxy(*rb, solids, nextId));
    for (auto& [c, kind] : singles) {
        // Static singles exist only when there is no body, so among them only characters, and
        // triggers riding on a body, count as moving.
        const bool moves = kind == ProxyKind::Character || rb != nullptr;
        if (auto p = singleProxy(*c, kind, moves, nextId)) out.push_back(std::move(p));
    }
    return out;
}

}  // namespace engine::physics_detail
