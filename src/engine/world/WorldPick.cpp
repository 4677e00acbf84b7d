/*
 * Turns points of the reference layout into world rays and back, and finds what a ray meets.
 * pickWorld takes the viewing camera, sends a ray through the point and tests the enabled spheres
 * of active objects, keeping the nearest. rayThrough and projectToReference are inverses, so a
 * change to the screen fit or the field-of-view terms in one must be made in the other.
 */
#include "engine/world/WorldPick.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceScreen.h"

namespace engine {

namespace {
// The screen the camera's picture fills (the reference size when none is known, as in a headless
// run without a renderer).
Vec2 screenSizeOf(const Camera& camera) {
    const Platform& p = camera.runtime().platform();
    if (p.screenWidth() > 0 && p.screenHeight() > 0)
        return {static_cast<float>(p.screenWidth()), static_cast<float>(p.screenHeight())};
    return {RectTransform::kReferenceWidth, RectTransform::kReferenceHeight};
}
}  // namespace

Camera* viewingCamera(Runtime& runtime) {
    Camera* best = nullptr;
    for (Camera* c : runtime.visibility().cameras())
        if (c && c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

Ray rayThrough(const Camera& camera, Vec2 p) {
    const GameObject& o = camera.gameObject();
    const Quat rot = o.worldRotation();
    // The point in the view's own terms: -1..1 across and up the picture, which fills the screen
    // while the reference layout sits centred in it.
    const Vec2 screen = screenSizeOf(camera);
    const Vec2 at = ReferenceScreen::fit(screen.x, screen.y).toScreen(p);
    const float nx = at.x / screen.x * 2.0f - 1.0f;
    const float ny = at.y / screen.y * 2.0f - 1.0f;
    const float tanV = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    // One unit ahead, the picture's half height is tan(fov / 2): a 90 degree field of view with nx
    // = 0, ny = 1 gives (0, 1, 1), which is 45 degrees up.
    const Vec3 local{nx * tanV * camera.viewAspect(), ny * tanV, 1.0f};
    return {o.worldPosition(), (rot * local).normalized()};
}

std::optional<Vec2> projectToReference(const Camera& camera, Vec3 world) {
    const GameObject& o = camera.gameObject();
    const Vec3 local = o.worldRotation().conjugate() * (world - o.worldPosition());
    // A point level with the camera would divide by zero below, and one behind it would show up
    // mirrored.
    if (local.z <= 1e-4f) return std::nullopt;
    const float tanV = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    const float nx = local.x / (local.z * tanV * camera.viewAspect()), ny = local.y / (local.z * tanV);
    const Vec2 screen = screenSizeOf(camera);
    return ReferenceScreen::fit(screen.x, screen.y).toReference({(nx + 1.0f) * 0.5f * screen.x, (ny + 1.0f) * 0.5f * screen.y});
}

float rayHitsSphere(const Ray& ray, Vec3 centre, float radius) {
    const Vec3 toCentre = centre - ray.origin;
    const float along = Vec3::dot(toCentre, ray.direction);
    // Squared distance from the centre to the ray's line, by Pythagoras; this holds only for a
    // direction of length 1.
    const float apart2 = Vec3::dot(toCentre, toCentre) - along * along;
    const float r2 = radius * radius;
    if (apart2 > r2) return -1.0f;
    const float half = std::sqrt(r2 - apart2);
    if (along + half < 0) return -1.0f;  // behind
    // From inside the sphere the entry lies behind the origin: along = 1 and half = 3 give -2,
    // raised to 0.
    return std::max(0.0f, along - half);
}

GameObject* pickWorld(Runtime& runtime, Vec2 p) {
    Camera* camera = viewingCamera(runtime);
    if (!camera) return nullptr;
    const Ray ray = rayThrough(*camera, p);
    GameObject* best = nullptr;
    // Starting at the far clip distance leaves out spheres first met at or beyond it, measured
    // along the ray.
    float bestDistance = camera->farClipPlane;
    runtime.forEachObject(
        [&](GameObject& o) {
            auto* pick = o.getComponent<WorldPickable>();
            if (!pick || !pick->enabled()) return true;
            const float d = rayHitsSphere(ray, o.worldPosition() + pick->centre, pick->radius);
            if (d >= 0 && d < bestDistance) {
                bestDistance = d;
                best = &o;
            }
            return true;
        },
        IncludeInactive::No);
    return best;
}

}  // namespace engine
