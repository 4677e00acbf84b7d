#include "engine/world/WorldPick.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Camera* viewingCamera(Runtime& runtime) {
    Camera* best = nullptr;
    for (Camera* c : runtime.visibility().cameras())
        if (c && c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

Ray rayThrough(const Camera& camera, Vec2 p) {
    const GameObject& o = camera.gameObject();
    const Quat rot = o.worldRotation();
    // The point in the view's own terms: -1..1 across and up the picture.
    const float nx = p.x / RectTransform::kReferenceWidth * 2.0f - 1.0f;
    const float ny = p.y / RectTransform::kReferenceHeight * 2.0f - 1.0f;
    const float tanV = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    const Vec3 local{nx * tanV * camera.viewAspect(), ny * tanV, 1.0f};
    return {o.worldPosition(), (rot * local).normalized()};
}

std::optional<Vec2> projectToReference(const Camera& camera, Vec3 world) {
    const GameObject& o = camera.gameObject();
    const Vec3 local = o.worldRotation().conjugate() * (world - o.worldPosition());
    if (local.z <= 1e-4f) return std::nullopt;
    const float tanV = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    const float nx = local.x / (local.z * tanV * camera.viewAspect()), ny = local.y / (local.z * tanV);
    return Vec2{(nx + 1.0f) * 0.5f * RectTransform::kReferenceWidth, (ny + 1.0f) * 0.5f * RectTransform::kReferenceHeight};
}

float rayHitsSphere(const Ray& ray, Vec3 centre, float radius) {
    const Vec3 toCentre = centre - ray.origin;
    const float along = Vec3::dot(toCentre, ray.direction);
    const float apart2 = Vec3::dot(toCentre, toCentre) - along * along;
    const float r2 = radius * radius;
    if (apart2 > r2) return -1.0f;
    const float half = std::sqrt(r2 - apart2);
    if (along + half < 0) return -1.0f;  // behind
    return std::max(0.0f, along - half);
}

GameObject* pickWorld(Runtime& runtime, Vec2 p) {
    Camera* camera = viewingCamera(runtime);
    if (!camera) return nullptr;
    const Ray ray = rayThrough(*camera, p);
    GameObject* best = nullptr;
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
