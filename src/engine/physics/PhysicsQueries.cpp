// Ray casts, sphere casts and overlaps on the physics world, and the Physics facade over them.
#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using physics_detail::Proxy;
using physics_detail::ProxyKind;
using physics_detail::fromBt;
using physics_detail::toBt;

namespace {

// Rays and sweeps need an end; "infinitely far" means far beyond any world we build.
constexpr float kFarthest = 1.0e4f;

// Runs in the broadphase filter of the three collectors, so a rejected object never reaches the
// exact shape test. Objects without a proxy are skipped. Layers are not tested here: Bullet's own
// mask test comes first, and each collector checks the single part afterwards.
bool seenBy(const Proxy* p, const QueryFilter& f) {
    if (!p) return false;
    if (p->kind == ProxyKind::Trigger && f.triggers == TriggerHits::Ignore) return false;
    if (f.ignore && physics_detail::isSelfOrBelow(p->object, f.ignore)) return false;
    return true;
}

// Passing -1 as child, or an index out of range, picks the proxy's first part. A proxy without
// parts still names its object, but leaves the collider null. The rigidbody stays null for
// anything that is not tied to a body.
RaycastHit makeHit(const Proxy& p, int child, Vec3 point, Vec3 normal, float distance) {
    RaycastHit h;
    h.collider = p.part(child);
    h.gameObject = h.collider ? &h.collider->gameObject() : p.object;
    h.rigidbody = p.body;
    h.point = point;
    h.normal = normal.normalized();
    h.distance = distance;
    return h;
}

// Gathers ray hits as Bullet reports them, in no order of distance. The ray's ends and length are
// kept because Bullet reports only a fraction of the way, from which point and distance are worked
// out.
struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool nearestOnly;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit> hits;

    RayCollector(const QueryFilter& f, bool nearest, btVector3 a, btVector3 b, float len)
        : filter(f), nearestOnly(nearest), from(a), to(b), length(len) {
        // Bullet's filter works both ways: the object's group must be in our mask, and our group
        // in the object's mask. Belonging to all layers leaves the choice to the query's mask.
        m_collisionFilterGroup = static_cast<int>(layers::All);
        m_collisionFilterMask = static_cast<int>(f.layerMask);
    }
    bool needsCollision(btBroadphaseProxy* bp) const override {
        return RayResultCallback::needsCollision(bp) &&
               seenBy(physics_detail::proxyOf(static_cast<btCollisionObject*>(bp->m_clientObject)), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A ray that starts inside a collider does not hit it.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        const Proxy* p = physics_detail::proxyOf(r.m_collisionObject);
        // Bullet puts the child index of a compound into m_triangleIndex, but for meshes and
        // height fields the same field holds a triangle number. It is therefore read as a part
        // index for bodies only.
        const int child = (p && p->kind == ProxyKind::Body && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* part = p ? p->part(child) : nullptr;
        // A proxy's group is the union of its parts' layers, so a body can pass the broadphase on
        // another part's account. With parts on Default (1) and Pickup (16) the group is 17; a
        // query with mask 16 lets the body in, but a hit on the Default part gives 1 & 16 = 0 and
        // is dropped. Returning the fraction unchanged lets the ray go on to what lies behind.
        if (!p || !part || !(part->layer & filter.layerMask)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 point = from.lerp(to, r.m_hitFraction);
        RaycastHit h = makeHit(*p, child, fromBt(point), fromBt(n), r.m_hitFraction * length);
        if (nearestOnly) {
            hits.assign(1, h);
            // Shortening the ray makes Bullet report only nearer hits from now on, which is why
            // the single entry can simply be replaced. When collecting everything the fraction
            // stays at 1, so farther hits still arrive.
            m_closestHitFraction = r.m_hitFraction;
        } else {
            hits.push_back(h);
        }
        // The base class's hasHit() looks at this pointer.
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// The swept counterpart of RayCollector, with the same filtering in two stages and the same use of
// the closest fraction.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    bool nearestOnly;
    float length;
    std::vector<RaycastHit> hits;

    SweepCollector(const QueryFilter& f, bool nearest, float len) : filter(f), nearestOnly(nearest), length(len) {
        m_collisionFilterGroup = static_cast<int>(layers::All);
        m_collisionFilterMask = static_cast<int>(f.layerMask);
    }
    bool needsCollision(btBroadphaseProxy* bp) const override {
        return ConvexResultCallback::needsCollision(bp) &&
               seenBy(physics_detail::proxyOf(static_cast<btCollisionObject*>(bp->m_clientObject)), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start: not a hit
        const Proxy* p = physics_detail::proxyOf(r.m_hitCollisionObject);
        const int child = (p && p->kind == ProxyKind::Body && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* part = p ? p->part(child) : nullptr;
        if (!p || !part || !(part->layer & filter.layerMask)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal is in world space for a convex sweep, so it needs no
        // transform. The distance is the centre's travel, not the way to the point: a sphere of
        // radius 0.5 sent straight at a wall 10 m away reports about 9.5.
        RaycastHit h = makeHit(*p, child, fromBt(r.m_hitPointLocal), fromBt(n), r.m_hitFraction * length);
        if (nearestOnly) {
            hits.assign(1, h);
            m_closestHitFraction = r.m_hitFraction;
        } else {
            hits.push_back(h);
        }
        return m_closestHitFraction;
    }
};

// Gathers the colliders that touch a probe shape, each once, in the order Bullet first reports
// them.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*> found;

    OverlapCollector(const QueryFilter& f, const btCollisionObject* self) : filter(f), probe(self) {
        m_collisionFilterGroup = static_cast<int>(layers::All);
        m_collisionFilterMask = static_cast<int>(f.layerMask);
    }
    bool needsCollision(btBroadphaseProxy* bp) const override {
        return ContactResultCallback::needsCollision(bp) &&
               seenBy(physics_detail::proxyOf(static_cast<btCollisionObject*>(bp->m_clientObject)), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports pairs that are close but still apart, with a positive distance.
        // Exactly touching counts as overlapping.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either side of the pair, so the other object and its child index
        // must be taken from the same side.
        const bool probeIsA = a->getCollisionObject() == probe;
        const Proxy* p = physics_detail::proxyOf(probeIsA ? b->getCollisionObject() : a->getCollisionObject());
        if (!p) return 0;
        const int child = p->kind == ProxyKind::Body ? (probeIsA ? indexB : indexA) : -1;
        Collider* c = p->part(child);
        // One collider can yield several contact points, hence the search before adding.
        if (c && (c->layer & filter.layerMask) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

// Hits at equal distance keep the order in which Bullet reported them.
void sortByDistance(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

}  // namespace

// Hits are cleared first, so refused input also leaves an empty list. The negated comparison turns
// away NaN along with zero and negative distances. The direction is normalized, so its length does
// not stretch the ray.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter,
                           std::vector<RaycastHit>& hits, bool nearestOnly) {
    hits.clear();
    const Vec3 dir = direction.normalized();
    if (dir == Vec3{} || !(maxDistance > 0)) return false;
    prepareQuery();
    // The default distance is infinity, and multiplying a zero component of the direction by it
    // would give NaN. The collector gets the same capped length, so a fraction of 0.001 on an
    // uncapped query comes out as 10 m.
    const float length = std::min(maxDistance, kFarthest);
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    RayCollector cb(filter, nearestOnly, from, to, length);
    impl_->world.rayTest(from, to, cb);
    hits = std::move(cb.hits);
    sortByDistance(hits);
    return !hits.empty();
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, const QueryFilter& filter,
                              std::vector<RaycastHit>& hits, bool nearestOnly) {
    hits.clear();
    const Vec3 dir = direction.normalized();
    if (dir == Vec3{} || !(maxDistance > 0) || !(radius > 0)) return false;
    prepareQuery();
    const float length = std::min(maxDistance, kFarthest);
    btSphereShape sphere(radius);
    // Only the position changes along the sweep; a sphere needs no rotation.
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * length));
    SweepCollector cb(filter, nearestOnly, length);
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    hits = std::move(cb.hits);
    sortByDistance(hits);
    return !hits.empty();
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, const QueryFilter& filter) {
    if (!(radius > 0)) return {};
    prepareQuery();
    btSphereShape sphere(radius);
    // The probe is a temporary that is never added to the world; contactTest only compares it with
    // what is there. The shape is declared before it because the probe keeps a bare pointer to it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector cb(filter, &probe);
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

// ---- the facade on the current runtime -------------------------------------------------------------

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, const QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    // On a miss the caller's hit is left as it was, so it must not be read unless the result is
    // true.
    if (!PhysicsWorld::current().raycast(origin, direction, maxDistance, filter, hits, true)) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    // The returned bool is dropped because an empty list says the same.
    PhysicsWorld::current().raycast(origin, direction, maxDistance, filter, hits, false);
    return hits;
}

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         const QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    if (!PhysicsWorld::current().sphereCast(origin, radius, direction, maxDistance, filter, hits, true)) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               const QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::current().sphereCast(origin, radius, direction, maxDistance, filter, hits, false);
    return hits;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, const QueryFilter& filter) {
    return PhysicsWorld::current().overlapSphere(center, radius, filter);
}

// Physics holds no state of its own: gravity is read from and written to whichever world is
// current at the call.
Vec3 Physics::gravity() { return PhysicsWorld::current().gravity(); }

void Physics::setGravity(Vec3 g) { PhysicsWorld::current().setGravity(g); }

}  // namespace engine
