#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

RenderSettings& renderSettings() { return Runtime::current().renderSettings(); }

float Camera::viewAspect() const {
    if (aspect > 0) return aspect;
    const Platform& p = runtime().platform();
    return p.screenWidth() > 0 && p.screenHeight() > 0
               ? static_cast<float>(p.screenWidth()) / static_cast<float>(p.screenHeight())
               : 16.0f / 9.0f;
}

bool Camera::seesSphere(Vec3 centre, float radius) const {
    const GameObject& o = gameObject();
    Quat rot = o.worldRotation();
    Vec3 d = centre - o.worldPosition();
    float z = Vec3::dot(d, rot * Vec3::forward());
    if (z < nearClipPlane - radius || z > farClipPlane + radius) return false;
    float x = Vec3::dot(d, rot * Vec3::right());
    float y = Vec3::dot(d, rot * Vec3::up());
    float halfV = fieldOfView * 0.5f * kDegToRad;
    float halfH = std::atan(std::tan(halfV) * viewAspect());
    // Distance from the point to each side plane; the sphere is out when fully behind one.
    auto inside = [&](float lateral, float half) {
        float c = std::cos(half), s = std::sin(half);
        return std::fabs(lateral) * c - z * s <= radius;
    };
    return inside(x, halfH) && inside(y, halfV);
}

namespace {
// Distance from the mesh's origin to its farthest vertex.
float customBoundsRadius(const SharedMesh& mesh) {
    float r2 = 0;
    if (mesh)
        for (const MeshVertex& v : mesh->vertices)
            r2 = std::max(r2, v.position.x * v.position.x + v.position.y * v.position.y + v.position.z * v.position.z);
    return std::sqrt(r2);
}
}  // namespace

float MeshRenderer::worldBoundsRadius() const {
    float r = boundsRadius;
    if (r < 0) {
        switch (mesh) {
            case MeshKind::Cube: r = 0.8660254f; break;
            case MeshKind::Sphere: r = 0.5f; break;
            case MeshKind::Capsule: r = 1.0f; break;
            case MeshKind::Cylinder: r = 1.118034f; break;
            case MeshKind::Plane: r = 7.0710678f; break;
            case MeshKind::Quad: r = 0.7071068f; break;
            case MeshKind::Custom: r = customBoundsRadius(customMesh); break;
        }
    }
    Vec3 s = gameObject().worldScale();
    return r * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

namespace {
void notifyInvisible(GameObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) o.component(i).onBecameInvisible();
}
}  // namespace

void MeshRenderer::onEnable() { runtime().visibility().add(*this); }

void MeshRenderer::onDisable() {
    runtime().visibility().remove(*this);
    if (!visible_) return;
    visible_ = false;
    if (!gameObject().isDestroyed()) notifyInvisible(gameObject());
}

void Camera::onEnable() { runtime().visibility().add(*this); }
void Camera::onDisable() { runtime().visibility().remove(*this); }

void Visibility::update() {
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        MeshRenderer* r = renderers_[i];
        Vec3 centre = r->gameObject().worldPosition();
        float radius = r->worldBoundsRadius();
        bool seen = std::any_of(cameras_.begin(), cameras_.end(), [&](Camera* c) { return c->seesSphere(centre, radius); });
        if (seen == r->visible_) continue;
        r->visible_ = seen;
        if (!seen) notifyInvisible(r->gameObject());  // may disable renderers: index loop
    }
}

}  // namespace engine
