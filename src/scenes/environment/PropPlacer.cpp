/*
 * Hangs each prop under the root as a static child that draws its own mesh, and adds colliders in
 * a separate step. The caller first gets an object from add, then passes it to one of the collider
 * methods; until then the prop has no collider from here. The collider methods share one setup
 * that puts the shape on the obstacle layer and makes it block navigation.
 */
#include "scenes/environment/PropPlacer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace forgeon::scenes {

namespace {

engine::Collider& obstacle(engine::GameObject& prop, engine::ColliderShape shape) {
    auto& c = prop.addComponent<engine::Collider>();
    c.shape = shape;
    c.layer = engine::layers::Obstacle;
    c.blocksNavigation = true;
    return c;
}

// What each kind of prop is made of, where its builder did not say: the tiling picture over it.
engine::Surface surfaceOf(const std::string& prop) {
    using engine::Surface;
    static const std::pair<const char*, Surface> kSurfaces[] = {
        {"Rock", Surface::Rock},        {"CaveWall", Surface::Rock},     {"CaveRoof", Surface::Rock},
        {"Stalagmite", Surface::Rock},  {"Peak", Surface::Rock},         {"Pine", Surface::Foliage},
        {"Tree", Surface::Foliage},     {"Cactus", Surface::Foliage},    {"Reeds", Surface::Foliage},
        {"LilyPads", Surface::Foliage}, {"DeadTree", Surface::Wood},     {"FencePost", Surface::Wood},
        {"Torch", Surface::Wood},       {"House", Surface::Stone},
    };
    // The whole name must match, so "DeadTree" is wood and never taken for "Tree", and a name with
    // a number added falls through to Plain.
    for (const auto& [name, surface] : kSurfaces)
        if (prop == name) return surface;
    return Surface::Plain;  // lava, crystals: they glow in their own colour
}

// Measured from the prop's origin, not the mesh's middle: a farthest vertex at (3, 0, 4) gives 5.
// An empty mesh gives 0.
float radiusAround(const engine::Mesh& mesh) {
    float r2 = 0;
    for (const engine::MeshVertex& v : mesh.vertices) r2 = std::max(r2, v.position.lengthSquared());
    return std::sqrt(r2);
}

}  // namespace

engine::GameObject& PropPlacer::add(std::string name, engine::Vec3 position, engine::Quat rotation, engine::Mesh mesh) {
    // Must come before the name is moved into createChild, and before the mesh is moved into the
    // renderer as const.
    engine::setPlainSurface(mesh, surfaceOf(name));
    engine::GameObject& prop = root_.createChild(std::move(name));
    prop.transform.position = position;
    prop.transform.rotation = rotation;
    auto& renderer = prop.addComponent<engine::MeshRenderer>();
    renderer.mesh = engine::MeshKind::Custom;
    // Measured once here, so the per-frame view test does not walk the vertices.
    renderer.boundsRadius = radiusAround(mesh);
    renderer.customMesh = std::make_shared<const engine::Mesh>(std::move(mesh));
    renderer.isStatic = true;
    return prop;
}

engine::Collider& PropPlacer::box(engine::GameObject& prop, engine::Vec3 centre, engine::Vec3 size) {
    auto& c = obstacle(prop, engine::ColliderShape::Box);
    c.center = centre;
    c.size = size;
    return c;
}

engine::Collider& PropPlacer::capsule(engine::GameObject& prop, engine::Vec3 centre, float radius, float height) {
    auto& c = obstacle(prop, engine::ColliderShape::Capsule);
    c.center = centre;
    c.radius = radius;
    // Radius 0.5 with height 0.6 becomes height 1.0, a plain sphere, as the two round ends alone
    // need that much.
    c.height = std::max(height, 2 * radius);
    return c;
}

engine::Collider& PropPlacer::drawnTriangles(engine::GameObject& prop) {
    auto& c = obstacle(prop, engine::ColliderShape::TriangleMesh);
    // Shares the renderer's mesh instead of copying it, so the prop must already have come through
    // add.
    if (const auto* renderer = prop.getComponent<engine::MeshRenderer>()) c.mesh = renderer->customMesh;
    return c;
}

}  // namespace forgeon::scenes
