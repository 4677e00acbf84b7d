/*
 * Collects the world's static shapes into plain arrays for the navigation mesh builder. gather()
 * walks the active objects and sends each enabled component to a helper: terrain becomes a
 * shared-vertex grid, colliders become triangles, water becomes a rectangle. A collider that
 * blocks navigation puts its triangles in a separate list and, unless it is a mesh, also adds a
 * convex footprint with a height range. bounds() and digest() then read the finished arrays,
 * giving the build area and the cache key.
 */
#include "engine/navigation/NavGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/Terrain.h"
#include "engine/world/Water.h"

namespace engine {

// Each call adds three new vertices and shares none with earlier triangles. Both index lists point
// into the same vertex array.
void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c, bool blocking) {
    const int base = static_cast<int>(vertices.size() / 3);
    for (Vec3 v : {a, b, c}) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    }
    (blocking ? blockingTriangles : triangles).insert((blocking ? blockingTriangles : triangles).end(), {base, base + 1, base + 2});
}

// Without walkable triangles the box stays inverted (min 1e30, max -1e30), so check empty() before
// using the result.
void NavGeometry::bounds(Vec3& min, Vec3& max) const {
    min = {1e30f, 1e30f, 1e30f};
    max = {-1e30f, -1e30f, -1e30f};
    // Only where one can walk: obstacles reaching beyond the ground add nothing to the mesh's area.
    for (int v : triangles) {
        const std::size_t i = static_cast<std::size_t>(v) * 3;
        min = {std::min(min.x, vertices[i]), std::min(min.y, vertices[i + 1]), std::min(min.z, vertices[i + 2])};
        max = {std::max(max.x, vertices[i]), std::max(max.y, vertices[i + 1]), std::max(max.z, vertices[i + 2])};
    }
}

namespace {
// Running hash that xors in each byte and then multiplies, so the order of the bytes matters.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of v. Use it only for types without padding or pointers, otherwise
    // equal values could hash differently.
    template <class T>
    void value(const T& v) { bytes(&v, sizeof v); }
};
}  // namespace

// Each list is preceded by its length, so the same numbers split differently between neighbouring
// lists give a different byte stream. A new field that affects the mesh must be added here, or
// changed geometry would find an old cache entry.
std::uint64_t NavGeometry::digest() const {
    Fnv f;
    f.value(vertices.size());
    f.bytes(vertices.data(), vertices.size() * sizeof(float));
    f.value(triangles.size());
    f.bytes(triangles.data(), triangles.size() * sizeof(int));
    f.value(blockingTriangles.size());
    f.bytes(blockingTriangles.data(), blockingTriangles.size() * sizeof(int));
    f.value(obstacles.size());
    for (const auto& o : obstacles) {
        f.value(o.footprint.size());
        for (Vec2 p : o.footprint) f.value(p);
        f.value(o.minY);
        f.value(o.maxY);
    }
    f.value(water.size());
    for (const auto& w : water) f.value(w);
    return f.h;
}

namespace {

// Uses only the object's position, which is the centre of the terrain: x and z start at minus half
// the size. Rotation and scale are not applied.
void addTerrain(NavGeometry& g, const Terrain& t) {
    const Vec3 origin = t.gameObject().worldPosition();
    const int n = t.samplesPerSide;
    const float cell = t.cellSize();
    const int base = static_cast<int>(g.vertices.size() / 3);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            g.vertices.push_back(origin.x - t.size / 2 + cell * static_cast<float>(i));
            g.vertices.push_back(origin.y + t.heights[static_cast<std::size_t>(j) * n + i]);
            g.vertices.push_back(origin.z - t.size / 2 + cell * static_cast<float>(j));
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            // Splits each cell along the b-c diagonal. With n = 3 and base = 0, the first cell has
            // a = 0, b = 1, c = 3, d = 4 and gives triangles 0-3-1 and 1-3-4.
            const int a = base + j * n + i, b = a + 1, c = a + n, d = c + 1;
            g.triangles.insert(g.triangles.end(), {a, c, b, b, c, d});
        }
}

// The eight corners of a box collider in the world.
std::vector<Vec3> boxCorners(const Collider& c, Vec3 pos, Quat rot, Vec3 scale) {
    std::vector<Vec3> out;
    const Vec3 half = Vec3::scale(c.size, scale) * 0.5f;
    const Vec3 centre = Vec3::scale(c.center, scale);
    // The bits of k choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // is therefore +x, -y, +z. The face table in addBoxTriangles() relies on this numbering.
    for (int k = 0; k < 8; ++k) {
        Vec3 local{(k & 1) ? half.x : -half.x, (k & 2) ? half.y : -half.y, (k & 4) ? half.z : -half.z};
        out.push_back(pos + rot * (centre + local));
    }
    return out;
}

void addBoxTriangles(NavGeometry& g, const std::vector<Vec3>& v, bool blocking) {
    // Each row walks around one face, so that 0-1-2 and 0-2-3 of the row split it into two
    // triangles. The rows are -z, +z, -y, +y, -x and +x.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        g.addTriangle(v[f[0]], v[f[1]], v[f[2]], blocking);
        g.addTriangle(v[f[0]], v[f[2]], v[f[3]], blocking);
    }
}

// Convex hull (x, z) of points, by the monotone chain.
std::vector<Vec2> hull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    // Positive when o, a, b turn counter-clockwise. Popping on <= 0 also removes collinear points
    // and duplicates, such as the top and bottom corners of an upright box, which coincide in
    // plan: eight corners leave four.
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The second pass runs back over the points for the other side of the outline. The limit t
    // keeps it from popping points that the first pass settled.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is dropped.
    h.resize(k - 1);
    return h;
}

// An upright round collider (sphere, capsule) as an octagonal prism.
std::vector<Vec3> roundCorners(Vec3 centre, float radius, float halfHeight) {
    std::vector<Vec3> out;
    // Dividing by cos(22.5°) puts the middles of the sides, not the corners, at the radius: for
    // radius 1 the corners lie at about 1.082.
    const float r = radius / std::cos(kPi / 8);  // the octagon holds the circle
    // The bottom ring comes first and the top ring second, so corner k + 8 stands right above
    // corner k. addPrismTriangles() depends on that layout.
    for (float y : {-halfHeight, halfHeight})
        for (int k = 0; k < 8; ++k) {
            const float a = kPi / 4 * static_cast<float>(k);
            out.push_back(centre + Vec3{r * std::cos(a), y, r * std::sin(a)});
        }
    return out;
}

void addPrismTriangles(NavGeometry& g, const std::vector<Vec3>& v, bool blocking) {
    const int n = static_cast<int>(v.size() / 2);
    for (int k = 0; k < n; ++k) {
        const int a = k, b = (k + 1) % n;
        g.addTriangle(v[a], v[b], v[b + n], blocking);
        g.addTriangle(v[a], v[b + n], v[a + n], blocking);
        // The caps are fans from corner 0 of each ring. With n = 8, k runs from 1 to 6, giving six
        // triangles per cap beside the sixteen of the sides.
        if (k >= 1 && k + 1 < n) {
            g.addTriangle(v[0], v[k], v[k + 1], blocking);
            g.addTriangle(v[n], v[n + k + 1], v[n + k], blocking);
        }
    }
}

// The triangles are added whether or not the collider blocks: if it does not, they are candidates
// for walkable ground, such as a floor slab. Only a blocking collider goes on to get a footprint.
void addCollider(NavGeometry& g, const Collider& c) {
    const GameObject& o = c.gameObject();
    const Vec3 pos = o.worldPosition();
    const Quat rot = o.worldRotation();
    const Vec3 scale = o.worldScale();
    const bool blocking = c.blocksNavigation;
    std::vector<Vec3> corners;
    switch (c.shape) {
        case ColliderShape::Box:
            corners = boxCorners(c, pos, rot, scale);
            addBoxTriangles(g, corners, blocking);
            break;
        case ColliderShape::Sphere: {
            // A sphere stays round under uneven scale by taking the largest axis: scale (1, 3, 2)
            // triples the radius. The capsule below uses only x and z for its radius and y for its
            // height.
            const float r = c.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            corners = roundCorners(pos + rot * Vec3::scale(c.center, scale), r, r);
            addPrismTriangles(g, corners, blocking);
            break;
        }
        case ColliderShape::Capsule: {
            const float r = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
            corners = roundCorners(pos + rot * Vec3::scale(c.center, scale), r, std::fabs(c.height * scale.y) / 2);
            addPrismTriangles(g, corners, blocking);
            break;
        }
        case ColliderShape::TriangleMesh: {
            if (!c.mesh) return;
            const Mesh& m = *c.mesh;
            // Trailing indices that do not fill a triangle are ignored, and an index past the
            // vertex array falls back to the object's position.
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                auto at = [&](std::size_t k) {
                    const std::uint32_t idx = m.indices[i + k];
                    return idx < m.vertices.size() ? pos + rot * Vec3::scale(m.vertices[idx].position, scale) : pos;
                };
                g.addTriangle(at(0), at(1), at(2), blocking);
            }
            return;  // meshes block by their surfaces alone (a hull could close an open courtyard)
        }
        case ColliderShape::HeightField: return;  // the Terrain itself is gathered
    }
    if (!c.blocksNavigation) return;
    NavObstacle ob;
    std::vector<Vec2> flat;
    ob.minY = 1e30f;
    ob.maxY = -1e30f;
    for (Vec3 v : corners) {
        flat.push_back({v.x, v.z});
        ob.minY = std::min(ob.minY, v.y);
        ob.maxY = std::max(ob.maxY, v.y);
    }
    ob.footprint = hull(std::move(flat));
    // Corners that fall on one line in plan, as those of an upright wall of no thickness do, leave
    // a hull of two points and no footprint. The blocking triangles still stand.
    if (ob.footprint.size() >= 3) g.obstacles.push_back(std::move(ob));
}

}  // namespace

NavGeometry NavGeometry::gather(Runtime& runtime) {
    NavGeometry g;
    runtime.forEachObject(
        [&](GameObject& o) {
            for (std::size_t i = 0; i < o.componentCount(); ++i) {
                Component& comp = o.component(i);
                if (!comp.enabled()) continue;
                if (auto* t = dynamic_cast<Terrain*>(&comp)) {
                    // The matching HeightField collider adds nothing in addCollider(), so the
                    // ground is not gathered twice.
                    if (t->valid()) addTerrain(g, *t);
                } else if (auto* w = dynamic_cast<Water*>(&comp)) {
                    const Vec3 p = o.worldPosition();
                    // The rectangle is aligned to the world axes around the object's position, and
                    // the object's height is the water surface.
                    g.water.push_back({p.x - w->halfSizeX, p.x + w->halfSizeX, p.z - w->halfSizeZ, p.z + w->halfSizeZ, p.y});
                } else if (auto* c = dynamic_cast<Collider*>(&comp)) {
                    // Only what stands still shapes the mesh: no triggers, bodies or characters.
                    if (c->isTrigger || dynamic_cast<CharacterController*>(c) || o.getComponent<Rigidbody>()) continue;
                    addCollider(g, *c);
                }
            }
            return true;
        },
        IncludeInactive::No);
    return g;
}

}  // namespace engine
