/*
 * Answers ray casts, ground heights and capsule corrections from the colliders of the current
 * runtime. raycast() hands the ray to the physics world when there is one; otherwise it walks the
 * enabled colliders and rayCollider() picks the test for each shape. Those tests share one
 * convention: they return the ray parameter t, which is a world distance because the direction is
 * a unit vector, or kNoHit. groundBelow() goes through raycast(), while pushOutOfSolids() reads
 * the collider shapes itself in both cases.
 */
#include "kit/KitWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/world/Terrain.h"

namespace kit {
namespace {

using engine::Collider;
using engine::ColliderShape;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// Infinity loses a std::min against a real hit and exceeds a finite maxDistance, so a miss needs
// no separate flag.
constexpr float kNoHit = std::numeric_limits<float>::infinity();

// The object's frame: world = position + rotation * (scale * local).
struct Frame {
    Vec3 position;
    Quat rotation;
    Vec3 scale;

    explicit Frame(const GameObject& o)
        : position(o.worldPosition()), rotation(o.worldRotation()), scale(o.worldScale()) {}

    // A scale of 0 becomes 1e-6, so a flattened axis divides to a finite number instead of
    // infinity or NaN.
    static float safe(float s) { return std::fabs(s) > 1e-6f ? s : 1e-6f; }
    Vec3 pointToLocal(Vec3 p) const {
        // Undoes the frame in reverse order: position, then rotation (the conjugate inverts a unit
        // quaternion), then scale.
        Vec3 r = rotation.conjugate() * (p - position);
        return {r.x / safe(scale.x), r.y / safe(scale.y), r.z / safe(scale.z)};
    }
    // Directions keep the ray parameter: local point at t is the world point at t.
    Vec3 directionToLocal(Vec3 d) const {
        // The result must stay unnormalized. With scale 2, a box of size 1 at the origin and a ray
        // from x = -5 along +x, the local start is -2.5 and the local step 0.5, so the face at
        // -0.5 is met at t = 4, the world distance to x = -1.
        Vec3 r = rotation.conjugate() * d;
        return {r.x / safe(scale.x), r.y / safe(scale.y), r.z / safe(scale.z)};
    }
    Vec3 pointToWorld(Vec3 p) const { return position + rotation * Vec3::scale(scale, p); }
    float largestScale() const { return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}); }
};

// Entry parameter of a ray into an axis-aligned box; 0 when it starts inside.
float rayBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi) {
    // Each axis narrows [tMin, tMax], the stretch of the ray between that axis's two faces; an
    // empty stretch is a miss. Starting tMin at 0 rejects boxes behind the ray and yields 0 for a
    // start inside.
    float tMin = 0, tMax = kNoHit;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these faces would divide by about zero; it is between them for its
        // whole length or not at all.
        if (std::fabs(ds[a]) < 1e-12f) {
            if (os[a] < los[a] || os[a] > his[a]) return kNoHit;
            continue;
        }
        float t1 = (los[a] - os[a]) / ds[a], t2 = (his[a] - os[a]) / ds[a];
        // A ray going in the negative direction meets the high face first.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return kNoHit;
    }
    return tMin;
}

// First parameter >= 0 at which the ray meets the sphere; 0 when it starts inside.
float raySphere(Vec3 o, Vec3 d, Vec3 c, float r) {
    Vec3 m = o - c;
    // Solves a*t*t + 2*b*t + cc = 0, where b is half the usual factor. From (0, 0, -5) along +z at
    // a unit sphere in the origin: a = 1, b = -5, cc = 24, disc = 1, so t = 4.
    float a = Vec3::dot(d, d);
    float b = Vec3::dot(m, d);
    float cc = Vec3::dot(m, m) - r * r;
    if (cc <= 0) return 0;
    // The start is outside here, so b > 0 means the ray is moving away.
    if (b > 0 || a < 1e-12f) return kNoHit;
    float disc = b * b - a * cc;
    if (disc < 0) return kNoHit;
    return (-b - std::sqrt(disc)) / a;
}

// An upright capsule: the segment c +- axis * half, swept by r.
float rayCapsule(Vec3 o, Vec3 d, Vec3 c, Vec3 axis, float half, float r) {
    float best = std::min(raySphere(o, d, c + axis * half, r), raySphere(o, d, c - axis * half, r));
    // The cylinder between the caps: work in the plane across the axis.
    Vec3 m = o - c;
    // Taking out the part along the axis turns the endless cylinder into a circle, leaving the
    // same quadratic as in raySphere(). For a ray along the axis, a is about 0 and the cap spheres
    // alone decide.
    Vec3 dPerp = d - axis * Vec3::dot(d, axis);
    Vec3 mPerp = m - axis * Vec3::dot(m, axis);
    float a = Vec3::dot(dPerp, dPerp);
    float b = Vec3::dot(mPerp, dPerp);
    float cc = Vec3::dot(mPerp, mPerp) - r * r;
    if (a > 1e-12f) {
        float disc = b * b - a * cc;
        if (disc >= 0) {
            // cc <= 0 puts the start inside the endless cylinder; the check along the axis then
            // tells whether it is also between the cap centres.
            float t = cc <= 0 ? 0.0f : (-b - std::sqrt(disc)) / a;
            if (t >= 0) {
                float along = Vec3::dot(m + d * t, axis);
                if (std::fabs(along) <= half) best = std::min(best, t);
            }
        }
    }
    return best;
}

float rayTriangles(const engine::Mesh& mesh, Vec3 o, Vec3 d) {
    float best = kNoHit;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 v0 = mesh.vertices.at(mesh.indices[i]).position;
        const Vec3 e1 = mesh.vertices.at(mesh.indices[i + 1]).position - v0;
        const Vec3 e2 = mesh.vertices.at(mesh.indices[i + 2]).position - v0;
        Vec3 p = Vec3::cross(d, e2);
        float det = Vec3::dot(e1, p);
        // The determinant is near 0 when the ray runs parallel to the triangle's plane or the
        // triangle has no area. Only its size is tested, so triangles are hit from both sides.
        if (std::fabs(det) < 1e-12f) continue;
        float inv = 1.0f / det;
        Vec3 s = o - v0;
        float u = Vec3::dot(s, p) * inv;
        // u and v are the hit's weights along e1 and e2; it lies in the triangle when both are at
        // least 0 and their sum at most 1.
        if (u < 0 || u > 1) continue;
        Vec3 q = Vec3::cross(s, e1);
        float v = Vec3::dot(d, q) * inv;
        if (v < 0 || u + v > 1) continue;
        float t = Vec3::dot(e2, q) * inv;
        if (t >= 0) best = std::min(best, t);
    }
    return best;
}

float rayTerrain(const engine::Terrain& terrain, Vec3 o, Vec3 d, float maxDistance) {
    if (!terrain.valid()) return kNoHit;
    auto below = [&](float t) {
        Vec3 p = o + d * t;
        return p.y <= terrain.heightAt(p.x, p.z);
    };
    if (below(0)) return 0;
    // Walks the ray in steps of half a terrain cell, at least 0.25, until a sample is at or below
    // the ground. Reaching maxDistance is the only exit for a ray that stays above it.
    const float stepLength = std::max(terrain.cellSize() * 0.5f, 0.25f);
    for (float t = stepLength;; t += stepLength) {
        // The last sample falls exactly on maxDistance: with steps of 0.5 and a limit of 1.2 the
        // samples are 0.5, 1.0 and 1.2.
        float tt = std::min(t, maxDistance);
        if (below(tt)) {
            float lo = tt - stepLength, hi = tt;
            // Twelve halvings narrow a step of 0.5 to about 0.0001; hi stays on the side at or
            // below the ground.
            for (int i = 0; i < 12; ++i) {
                float mid = (lo + hi) * 0.5f;
                (below(mid) ? hi : lo) = mid;
            }
            return hi;
        }
        if (tt >= maxDistance) return kNoHit;
    }
}

// Boxes and meshes are tested in local space, which takes in rotation and uneven scale. Spheres
// and capsules are tested in world space with a scaled radius, so they stay round under uneven
// scale.
float rayCollider(const Collider& c, Vec3 o, Vec3 d, float maxDistance) {
    const Frame f(c.gameObject());
    switch (c.shape) {
        case ColliderShape::Box: {
            Vec3 half = c.size * 0.5f;
            return rayBox(f.pointToLocal(o), f.directionToLocal(d), c.center - half, c.center + half);
        }
        case ColliderShape::Sphere:
            return raySphere(o, d, f.pointToWorld(c.center), c.radius * f.largestScale());
        case ColliderShape::Capsule: {
            float r = c.radius * std::max(std::fabs(f.scale.x), std::fabs(f.scale.z));
            // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a half
            // segment of 0.5. A capsule shorter than its caps gets 0 and acts as a sphere.
            float half = std::max(0.0f, c.height * std::fabs(f.scale.y) * 0.5f - r);
            return rayCapsule(o, d, f.pointToWorld(c.center), (f.rotation * Vec3::up()).normalized(), half, r);
        }
        case ColliderShape::HeightField:
            if (auto* t = c.getComponent<engine::Terrain>()) return rayTerrain(*t, o, d, maxDistance);
            return kNoHit;
        case ColliderShape::TriangleMesh:
            if (c.mesh) return rayTriangles(*c.mesh, f.pointToLocal(o), f.directionToLocal(d));
            return kNoHit;
    }
    return kNoHit;
}

template <class F>
void forEachCollider(F&& fn) {
    engine::Runtime& rt = engine::Runtime::current();
    rt.forEachObject(
        [&](GameObject& o) {
            for (Collider* c : o.getComponents<Collider>())
                if (c->enabled()) fn(*c);
            return true;
        },
        engine::IncludeInactive::No);
}

}  // namespace

// Climbs from `a` through its parents. A null `b` gives false, so a query without an object to
// ignore skips nothing.
bool KitWorld::isWithin(const GameObject* a, const GameObject* b) {
    if (!b) return false;
    for (const GameObject* p = a; p; p = p->parent())
        if (p == b) return true;
    return false;
}

std::optional<RayHit> KitWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                        const GameObject* ignore, QueryTriggers triggers) {
    const Vec3 d = direction.normalized();
    // A unit vector has squared length 1, so a direction that normalizing leaves at zero fails
    // here. The negated comparison also turns away a NaN maxDistance.
    if (d.lengthSquared() < 0.5f || !(maxDistance > 0)) return std::nullopt;
    if (engine::Runtime::current().system<engine::PhysicsWorld>()) {
        engine::RaycastHit hit;
        engine::QueryFilter filter(mask,
                                   triggers == QueryTriggers::Collide ? engine::TriggerHits::Collide
                                                                      : engine::TriggerHits::Ignore,
                                   ignore);
        // A miss in the physics world is final; the analytic shapes are not tried after it.
        if (!engine::Physics::raycast(origin, d, hit, maxDistance, filter)) return std::nullopt;
        return RayHit{hit.gameObject, hit.collider, hit.point, hit.distance};
    }
    // A runtime without a physics world: the analytic shapes below.
    std::optional<RayHit> best;
    forEachCollider([&](Collider& c) {
        if ((c.layer & mask) == 0) return;
        if (c.isTrigger && triggers == QueryTriggers::Ignore) return;
        if (isWithin(&c.gameObject(), ignore)) return;
        float t = rayCollider(c, origin, d, maxDistance);
        // Also drops kNoHit. With a limit of 10 and hits at 7, 4 and 9, the one at 4 remains; at
        // equal distances the first visited stays.
        if (t > maxDistance || (best && t >= best->distance)) return;
        best = RayHit{&c.gameObject(), &c, origin + d * t, t};
    });
    return best;
}

std::optional<float> KitWorld::groundBelow(Vec3 point, float fromY, const GameObject* ignore) {
    // Only x and z of the point count; the ray starts at fromY and reaches 2000 units down.
    const Vec3 start{point.x, fromY, point.z};
    auto hit = raycast(start, Vec3{0, -1, 0}, 2000.0f, kSolidLayers, ignore);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

Vec3 KitWorld::pushOutOfSolids(Vec3 feet, float radius, float height, const GameObject* ignore) {
    constexpr float kStep = 0.35f;  // what a walker steps over instead of being stopped by
    forEachCollider([&](Collider& c) {
        if (c.isTrigger || (c.layer & (engine::layers::Default | engine::layers::Obstacle)) == 0) return;
        // Terrain and meshes give no sideways push here.
        if (c.shape == ColliderShape::HeightField || c.shape == ColliderShape::TriangleMesh) return;
        if (isWithin(&c.gameObject(), ignore)) return;
        const Frame f(c.gameObject());
        if (c.shape == ColliderShape::Box) {
            const Vec3 half = c.size * 0.5f;
            Vec3 local = f.pointToLocal(feet + Vec3{0, height * 0.5f, 0});
            Vec3 lo = c.center - half, hi = c.center + half;
            // Vertical overlap with the part of the capsule above its step height.
            float top = f.pointToWorld({local.x, hi.y, local.z}).y;
            float bottom = f.pointToWorld({local.x, lo.y, local.z}).y;
            // With feet at 0 and height 1.8, a crate whose top is at 0.3 is stepped over and a
            // beam whose underside is at 2.0 is walked under.
            if (top < feet.y + kStep || bottom > feet.y + height) return;
            Vec3 closest{std::clamp(local.x, lo.x, hi.x), local.y, std::clamp(local.z, lo.z, hi.z)};
            Vec3 worldClosest = f.pointToWorld(closest);
            // Measured in world space and without height, so the radius needs no scaling and the
            // push stays horizontal.
            Vec3 delta{feet.x - worldClosest.x, 0, feet.z - worldClosest.z};
            float dist = delta.length();
            if (dist >= radius) return;
            if (dist > 1e-5f) {
                // With radius 0.4 and distance 0.1, delta is multiplied by 3, which moves the feet
                // 0.3 and leaves them 0.4 from the box.
                feet += delta * ((radius - dist) / dist);
                return;
            }
            // Inside the box: leave by the nearest side.
            float pen[4] = {local.x - lo.x, hi.x - local.x, local.z - lo.z, hi.z - local.z};
            // The index follows the order of pen: low x, high x, low z, high z.
            int side = static_cast<int>(std::min_element(pen, pen + 4) - pen);
            Vec3 out = closest;
            if (side == 0) out.x = lo.x;
            if (side == 1) out.x = hi.x;
            if (side == 2) out.z = lo.z;
            if (side == 3) out.z = hi.z;
            Vec3 edge = f.pointToWorld(out);
            Vec3 dir = Vec3{edge.x - worldClosest.x, 0, edge.z - worldClosest.z}.normalized();
            // Sets the feet on the chosen face and then a full radius beyond it, keeping their
            // height.
            feet = Vec3{edge.x, feet.y, edge.z} + dir * radius;
            return;
        }
        // Spheres and capsules: a vertical circle around their centre.
        Vec3 centre = f.pointToWorld(c.center);
        float r = c.radius * f.largestScale();
        // A capsule's height already includes its caps, so r is not added.
        float halfHeight = c.shape == ColliderShape::Capsule ? c.height * std::fabs(f.scale.y) * 0.5f : r;
        if (centre.y + halfHeight < feet.y + kStep || centre.y - halfHeight > feet.y + height) return;
        Vec3 delta{feet.x - centre.x, 0, feet.z - centre.z};
        float dist = delta.length();
        float need = r + radius;
        if (dist >= need) return;
        // At the very centre there is no direction to leave by, so +x is taken instead of dividing
        // by zero.
        Vec3 dir = dist > 1e-5f ? delta / dist : Vec3{1, 0, 0};
        feet = Vec3{centre.x, feet.y, centre.z} + dir * need;
    });
    return feet;
}

}  // namespace kit
