/*
 * Works out which mesh renderers at least one registered camera sees, and tells an object's
 * components when its renderer drops out of view. Renderers and cameras register with Visibility
 * when enabled and leave when disabled. Each update() builds one frustum per camera, tests every
 * remaining renderer's bounding sphere and keeps the answer in visible_. A removed renderer leaves
 * a null slot instead of shifting the list, so indices hold during the walk until compact() closes
 * the gaps.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

RenderSettings& renderSettings() { return Runtime::current().renderSettings(); }

float Camera::viewAspect() const {
    // A positive aspect overrides the screen's; a screen without size falls back to 16:9, avoiding
    // a division by zero.
    if (aspect > 0) return aspect;
    const Platform& p = runtime().platform();
    return p.screenWidth() > 0 && p.screenHeight() > 0
               ? static_cast<float>(p.screenWidth()) / static_cast<float>(p.screenHeight())
               : 16.0f / 9.0f;
}

Camera::Frustum Camera::frustum() const {
    const GameObject& o = gameObject();
    const Quat rot = o.worldRotation();
    Frustum f;
    f.position = o.worldPosition();
    f.forward = rot * Vec3::forward();
    f.right = rot * Vec3::right();
    f.up = rot * Vec3::up();
    f.nearPlane = nearClipPlane;
    f.farPlane = farClipPlane;
    const float halfV = fieldOfView * 0.5f * kDegToRad;
    // The aspect scales the tangent, not the angle: 60 degrees at 16:9 gives half angles of 30 and
    // about 45.7 degrees.
    const float halfH = std::atan(std::tan(halfV) * viewAspect());
    f.cosH = std::cos(halfH);
    f.sinH = std::sin(halfH);
    f.cosV = std::cos(halfV);
    f.sinV = std::sin(halfV);
    return f;
}

bool Camera::Frustum::seesSphere(Vec3 centre, float radius) const {
    const Vec3 d = centre - position;
    const float z = Vec3::dot(d, forward);
    if (z < nearPlane - radius || z > farPlane + radius) return false;
    // fabs tests both mirrored side planes at once. With a 45 degree half angle, x = 10 and z = 8
    // lie 1.41 outside, so a radius of 1.5 is still seen.
    const float x = Vec3::dot(d, right);
    const float y = Vec3::dot(d, up);
    // Distance from the point to each side plane; the sphere is out when fully behind one.
    return std::fabs(x) * cosH - z * sinH <= radius && std::fabs(y) * cosV - z * sinV <= radius;
}

namespace {
// Distance from the mesh's origin to its farthest vertex.
float customBoundsRadius(const SharedMesh& mesh) {
    // Compares squares and takes one root at the end; a missing or empty mesh gives 0.
    float r2 = 0;
    if (mesh)
        for (const MeshVertex& v : mesh->vertices)
            r2 = std::max(r2, v.position.x * v.position.x + v.position.y * v.position.y + v.position.z * v.position.z);
    return std::sqrt(r2);
}
}  // namespace

float MeshRenderer::worldBoundsRadius() const {
    float r = boundsRadius;
    // A negative boundsRadius means derive it from the mesh. Custom meshes are rescanned on every
    // call, which a set radius avoids.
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
    // The largest axis keeps the sphere around a stretched mesh; fabs covers mirrored scales.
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
    // Cleared before notifying, so a nested disable does not notify twice.
    visible_ = false;
    if (!gameObject().isDestroyed()) notifyInvisible(gameObject());
}

void Camera::onEnable() { runtime().visibility().add(*this); }
void Camera::onDisable() { runtime().visibility().remove(*this); }

void Visibility::add(MeshRenderer& r) {
    r.visibilitySlot_ = renderers_.size();
    renderers_.push_back(&r);
}

void Visibility::remove(MeshRenderer& r) {
    const std::size_t slot = r.visibilitySlot_;
    // The slot may be stale, so the pointer must match too; removing twice does nothing.
    if (slot >= renderers_.size() || renderers_[slot] != &r) return;
    renderers_[slot] = nullptr;
    ++holes_;
}

void Visibility::compact() const {
    if (holes_ == 0) return;
    std::size_t out = 0;
    for (MeshRenderer* r : renderers_) {
        if (r == nullptr) continue;
        r->visibilitySlot_ = out;
        // out never passes the read position, so no unread entry is overwritten and order is kept:
        // A, null, C becomes A, C with C in slot 1.
        renderers_[out++] = r;
    }
    renderers_.resize(out);
    holes_ = 0;
}

const std::vector<MeshRenderer*>& Visibility::renderers() const {
    compact();
    return renderers_;
}

void Visibility::update() {
    // The walk skips holes, so it closes the list up only once half of it is holes: a frame that
    // removes k renderers then costs O(k) however many stay.
    if (holes_ * 2 > renderers_.size()) compact();
    std::vector<Camera::Frustum> views;
    views.reserve(cameras_.size());
    for (const Camera* c : cameras_) views.push_back(c->frustum());
    // Index loop, and emptied slots skipped: a notified component may disable renderers.
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        MeshRenderer* r = renderers_[i];
        if (r == nullptr) continue;
        Vec3 centre = r->gameObject().worldPosition();
        float radius = r->worldBoundsRadius();
        // With no cameras this is false, so every visible renderer becomes invisible.
        bool seen = std::any_of(views.begin(), views.end(), [&](const Camera::Frustum& f) { return f.seesSphere(centre, radius); });
        if (seen == r->visible_) continue;
        // Stored before the notice, so a renderer disabled by its own callback finds visible_
        // already false and sends no second one.
        r->visible_ = seen;
        if (!seen) notifyInvisible(r->gameObject());  // may disable renderers: index loop
    }
}

}  // namespace engine
