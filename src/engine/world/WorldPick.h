#pragma once
// Presses in the 3D world. An object with a WorldPickable is a target a person can click in the
// view: a press that meets no interface control goes along the ray from the viewing camera through
// the pressed point to the nearest pickable sphere it passes through, and reaches that object's
// components as a press on a control does (down, up, click).
//
//   auto& pick = marker.addComponent<engine::WorldPickable>();
//   pick.centre = {0, 1, 0};   // in the object's space
//   pick.radius = 2.0f;        // metres
//   engine::GameObject* hit = engine::pickWorld(runtime, {640, 360});  // what lies under the centre

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine {

class Camera;
class Runtime;

class WorldPickable : public Component {
public:
    Vec3 centre{0, 0, 0};  // the sphere's centre, offset from the object's position (world axes)
    float radius = 1.0f;   // metres
};

// A ray in world space; `direction` has length 1.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
};

// The camera a person looks through: the active, enabled camera of the highest depth (the first
// such one on a tie); nullptr when the scene has none.
Camera* viewingCamera(Runtime& runtime);

// The ray from `camera` through a point of the 1280x720 reference space (lower-left origin).
Ray rayThrough(const Camera& camera, Vec2 referencePoint);

// Where a world point shows in the 1280x720 reference space (lower-left origin) as `camera` sees
// it; nullopt for a point on or behind the camera's plane.
std::optional<Vec2> projectToReference(const Camera& camera, Vec3 world);

// Distance along `ray` to where it first meets the sphere; negative when it misses (or the sphere
// lies wholly behind the origin). An origin inside the sphere gives 0.
float rayHitsSphere(const Ray& ray, Vec3 centre, float radius);

// The active pickable nearest along the viewing camera's ray through the point; nullptr if none.
GameObject* pickWorld(Runtime& runtime, Vec2 referencePoint);

}  // namespace engine
