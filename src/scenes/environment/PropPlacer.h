#pragma once
// Turns authored prop meshes into scene objects: each prop is a static object that draws its own
// mesh (MeshRenderer of kind Custom) and carries the collider that physics and navigation use.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace forgeon::scenes {

class PropPlacer {
public:
    explicit PropPlacer(engine::GameObject& root) : root_(root) {}

    // A prop standing at `position`, turned by `rotation`, drawn by `mesh` (in the prop's space).
    engine::GameObject& add(std::string name, engine::Vec3 position, engine::Quat rotation, engine::Mesh mesh);

    // Colliders in the prop's space, on the obstacle layer unless changed afterwards.
    static engine::Collider& box(engine::GameObject& prop, engine::Vec3 centre, engine::Vec3 size);
    // Upright; `height` is raised to twice the radius when shorter.
    static engine::Collider& capsule(engine::GameObject& prop, engine::Vec3 centre, float radius, float height);
    // The prop's own drawn triangles, for shapes nothing simpler fits.
    static engine::Collider& drawnTriangles(engine::GameObject& prop);

private:
    engine::GameObject& root_;
};

}  // namespace forgeon::scenes
