// The character capsule's walk: out of anything it overlaps, up by the step height, along the
// ground sliding on walls, then down onto the ground again. Each leg is a swept capsule, so the
// capsule never crosses a surface.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using physics_detail::Proxy;
using physics_detail::ProxyKind;
using physics_detail::fromBt;
using physics_detail::toBt;

CharacterController::CharacterController() {
    shape = ColliderShape::Capsule;
    layer = layers::Character;
}

std::uint32_t CharacterController::move(Vec3 displacement) {
    Vec3 before = gameObject().worldPosition();
    bool grounded = grounded_;
    if (PhysicsWorld* w = runtime().system<PhysicsWorld>()) {
        flags_ = w->moveCharacter(*this, displacement, grounded);
    } else {
        gameObject().setWorldPosition(before + displacement);
        flags_ = CollidedNone;
        grounded = false;
    }
    grounded_ = grounded;
    const float dt = static_cast<float>(runtime().clock().deltaTime());
    velocity_ = dt > 0 ? (gameObject().worldPosition() - before) / dt : Vec3{};
    return flags_;
}

namespace {

// The nearest surface the capsule meets on a straight sweep, facing against the motion.
struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
    const GameObject* self;
    btVector3 motion;
    CapsuleSweep(const GameObject* s, btVector3 from, btVector3 to, std::uint32_t mask)
        : ClosestConvexResultCallback(from, to), self(s), motion(to - from) {
        m_collisionFilterGroup = static_cast<int>(layers::All);
        m_collisionFilterMask = static_cast<int>(mask);
    }
    bool needsCollision(btBroadphaseProxy* bp) const override {
        if (!ConvexResultCallback::needsCollision(bp)) return false;
        const Proxy* p = physics_detail::proxyOf(static_cast<btCollisionObject*>(bp->m_clientObject));
        return p && p->kind != ProxyKind::Trigger && !physics_detail::isSelfOrBelow(p->object, self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we are leaving or sliding along (touching, facing along or across the motion)
        // do not stop us.
        if (n.dot(motion) >= -0.02f * motion.length()) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Contacts of the capsule where it stands, for pushing it out of what it overlaps.
struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const GameObject* self;
    btVector3 push{0, 0, 0};
    float deepest = 0;
    PenetrationCollector(const btCollisionObject* p, const GameObject* s, std::uint32_t mask) : probe(p), self(s) {
        m_collisionFilterGroup = static_cast<int>(layers::All);
        m_collisionFilterMask = static_cast<int>(mask);
    }
    bool needsCollision(btBroadphaseProxy* bp) const override {
        if (!ContactResultCallback::needsCollision(bp)) return false;
        const Proxy* p = physics_detail::proxyOf(static_cast<btCollisionObject*>(bp->m_clientObject));
        return p && p->kind != ProxyKind::Trigger && !physics_detail::isSelfOrBelow(p->object, self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d >= 0) return 0;
        // The normal points from B to A; we move along it when we are A.
        const btVector3 n = a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        if (-d > deepest) {
            deepest = -d;
            push = n * -d;
        }
        return 0;
    }
};

}  // namespace

std::uint32_t PhysicsWorld::moveCharacter(CharacterController& cc, Vec3 displacement, bool& grounded) {
    takePending();
    GameObject& o = cc.gameObject();
    const Quat rot = o.worldRotation();
    const Vec3 scale = o.worldScale();
    const Vec3 offset = rot * Vec3::scale(cc.center, scale);
    const float r = std::max(cc.radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), 0.01f);
    const float cylinder = std::max(cc.height * std::fabs(scale.y) - 2 * r, 0.0f);
    btCapsuleShape capsule(r, cylinder);
    const float skin = std::max(cc.skinWidth, 0.001f);
    const float cosLimit = std::cos(std::clamp(cc.slopeLimit, 0.0f, 89.0f) * kDegToRad);
    const std::uint32_t mask = cc.collisionMask;
    std::uint32_t flags = CollidedNone;

    // Sweeps from `from` by `delta`; returns the fraction travelled (1 = free), the surface normal
    // and the point touched.
    Vec3 lastPoint;
    auto sweep = [&](Vec3 from, Vec3 delta, Vec3& normal) -> float {
        if (delta.lengthSquared() < 1e-12f) return 1.0f;
        const btVector3 a = toBt(from), b = toBt(from + delta);
        CapsuleSweep cb(&o, a, b, mask);
        impl_->world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), a),
                                     btTransform(btQuaternion::getIdentity(), b), cb);
        if (!cb.hasHit()) return 1.0f;
        normal = fromBt(cb.m_hitNormalWorld).normalized();
        lastPoint = fromBt(cb.m_hitPointWorld);
        return cb.m_closestHitFraction;
    };
    // Moves by delta up to the first surface, keeping the skin gap; returns the normal hit, if any.
    auto advance = [&](Vec3& pos, Vec3 delta, Vec3* hitNormal) -> bool {
        Vec3 n;
        const float f = sweep(pos, delta, n);
        if (f >= 1.0f) {
            pos += delta;
            return false;
        }
        const float len = delta.length();
        const float travel = std::max(0.0f, f * len - skin);
        pos += delta * (travel / len);
        if (hitNormal) *hitNormal = n;
        return true;
    };
    // A steep contact under the capsule may be the edge of walkable ground (a step's nosing): the
    // surface just past the edge, seen by a short ray down, decides.
    const float startFeet = o.worldPosition().y + offset.y - (cylinder / 2 + r);
    auto walkableEdge = [&](Vec3 point, Vec3 normal) -> bool {
        // Only an edge it could have stepped onto: not higher than a step above where it stood.
        if (point.y > startFeet + cc.stepOffset + 0.01f) return false;
        Vec3 away{normal.x, 0, normal.z};
        away = away.normalized();
        if (away == Vec3{}) return false;
        const Vec3 probe = point - away * 0.03f;
        btVector3 from = toBt(probe + Vec3{0, 0.05f, 0}), to = toBt(probe - Vec3{0, 0.1f, 0});
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_collisionFilterGroup = static_cast<int>(layers::All);
        ray.m_collisionFilterMask = static_cast<int>(mask);
        impl_->world.rayTest(from, to, ray);
        if (!ray.hasHit()) return false;
        const Proxy* p = physics_detail::proxyOf(ray.m_collisionObject);
        if (!p || p->kind == ProxyKind::Trigger || physics_detail::isSelfOrBelow(p->object, &o)) return false;
        return ray.m_hitNormalWorld.normalized().y() >= cosLimit;
    };

    const Vec3 start = o.worldPosition() + offset;
    Vec3 pos = start;

    // Out of whatever the capsule overlaps (spawned in a wall, a door closed on it).
    {
        btCollisionObject probe;
        probe.setCollisionShape(&capsule);
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
            PenetrationCollector cb(&probe, &o, mask);
            impl_->world.contactTest(&probe, cb);
            if (cb.deepest <= 1e-4f) break;
            pos += fromBt(cb.push) + fromBt(cb.push).normalized() * skin;
        }
    }

    const Vec3 horizontal{displacement.x, 0, displacement.z};
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    const bool walking = horizontal.lengthSquared() > 1e-12f;

    auto walk = [&](bool stepUp, Vec3& p, Vec3& groundNormal, bool& onGround) -> std::uint32_t {
        std::uint32_t f = CollidedNone;
        const float lift = (stepUp ? cc.stepOffset : 0.0f) + rise;
        // 1. up
        const Vec3 beforeUp = p;
        Vec3 n;
        if (advance(p, Vec3{0, lift, 0}, &n) && rise > 0) f |= CollidedAbove;
        const float raised = p.y - beforeUp.y;
        // 2. along, sliding on what it meets
        Vec3 remaining = horizontal;
        for (int i = 0; i < 4 && remaining.lengthSquared() > 1e-10f; ++i) {
            const Vec3 from = p;
            if (!advance(p, remaining, &n)) break;
            f |= CollidedSides;
            Vec3 wall = n;
            if (wall.y < cosLimit) {  // too steep to walk up: a wall, whatever its lean
                wall.y = 0;
                wall = wall.normalized();
                if (wall == Vec3{}) break;
            }
            const Vec3 done = p - from;
            Vec3 rest = remaining - done;
            rest = rest - wall * Vec3::dot(rest, wall);
            if (wall.y < cosLimit) rest.y = 0;
            if (Vec3::dot(rest, horizontal) <= 0) break;  // pushed back: stop rather than jitter
            remaining = rest;
        }
        // 3. down again, by what the step lift raised it plus the fall (an upward move keeps the
        //    height it asked for: a jump rises); a grounded walker also follows the ground down by
        //    the step height (down stairs and slopes without leaving the ground).
        const float stepRaised = raised - std::min(rise, raised);
        const float snap = (grounded && displacement.y <= 0) ? cc.stepOffset : 0.0f;
        const float down = stepRaised + fall + snap;
        onGround = false;
        Vec3 probe = p;
        Vec3 gn;
        if (down > 0 && advance(probe, Vec3{0, -down, 0}, &gn)) {
            if (gn.y >= cosLimit || walkableEdge(lastPoint, gn)) {
                if (gn.y < cosLimit) gn = Vec3::up();
                onGround = true;
                groundNormal = gn;
                f |= CollidedBelow;
                p = probe;
            } else {
                // Steep ground: it stands where it touched and slides along the slope next.
                p = probe;
                groundNormal = gn;
                f |= CollidedSides;
            }
        } else {
            // Nothing within reach: it falls freely by the fall (without the snap).
            p.y -= stepRaised + fall;
        }
        return f;
    };

    Vec3 groundNormal{0, 1, 0};
    bool onGround = false;
    Vec3 stepped = pos;
    flags = walk(walking, stepped, groundNormal, onGround);
    // A step up that ends on steep ground (climbing a steep slope in step-sized bites) is undone:
    // walk again without lifting.
    if (walking && !onGround && (flags & CollidedSides) && stepped.y > pos.y + 1e-3f && groundNormal.y < cosLimit) {
        stepped = pos;
        flags = walk(false, stepped, groundNormal, onGround);
    }
    if (!onGround && (flags & CollidedSides) && groundNormal.y > 0 && groundNormal.y < cosLimit && fall > 0) {
        // On steep ground, the fall slides down the slope.
        Vec3 slide = Vec3{0, -fall, 0};
        slide = slide - groundNormal * Vec3::dot(slide, groundNormal);
        advance(stepped, slide, nullptr);
    }
    grounded = onGround;

    o.setWorldPosition(stepped - offset);
    // The world sees the capsule where it now stands at once (for the next move and for rays).
    if (cc.proxy_) {
        Proxy& p = *cc.proxy_;
        p.syncedPosition = o.worldPosition();
        p.syncedRotation = o.worldRotation();
        p.collisionObject->setWorldTransform(physics_detail::proxyTransform(p, p.syncedPosition, p.syncedRotation));
        impl_->world.updateSingleAabb(p.collisionObject.get());
    }
    return flags;
}

}  // namespace engine
