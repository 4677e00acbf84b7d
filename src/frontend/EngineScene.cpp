#include "frontend/EngineScene.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <charconv>
#include <string_view>

namespace frontend {

namespace {

// "enemyGroup_12" with prefix "enemyGroup_" -> 12.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    int v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || v < 0) return std::nullopt;
    return v;
}

}  // namespace

V3 toRenderSpace(const engine::Vec3& v) { return {v.x, v.y, -v.z}; }

Mat4 toRenderSpace(const engine::Vec3& p, const engine::Quat& q, const engine::Vec3& s) {
    // Mirroring z on both sides of the engine's matrix turns its rotation into ours.
    Mat4 flip = Mat4::scale({1, 1, -1});
    Mat4 engineModel = Mat4::translation({p.x, p.y, p.z}) * Mat4::fromQuat(q.x, q.y, q.z, q.w) * Mat4::scale({s.x, s.y, s.z});
    return flip * engineModel * flip;
}

namespace {

Rgb toRgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

std::optional<MeshShape> shapeFor(engine::MeshKind kind, Mat4& fit) {
    fit = Mat4::identity();
    switch (kind) {
    case engine::MeshKind::Cube: return MeshShape::Box;
    case engine::MeshKind::Sphere: return MeshShape::Sphere;
    case engine::MeshKind::Capsule: return MeshShape::Capsule;
    case engine::MeshKind::Cylinder:  // two units tall around its centre
        fit = Mat4::translation({0, -1, 0}) * Mat4::scale({1, 2, 1});
        return MeshShape::Cylinder;
    case engine::MeshKind::Plane:  // ten units square, flat
        fit = Mat4::scale({10, 0.02f, 10});
        return MeshShape::Box;
    case engine::MeshKind::Quad:  // one unit square facing the camera axis
        fit = Mat4::scale({1, 1, 0.02f});
        return MeshShape::Box;
    case engine::MeshKind::Custom:  // not drawn yet: authored meshes reach the renderer with the world move
        return std::nullopt;
    }
    return std::nullopt;
}

void readCamera(engine::Runtime& rt, SceneFrame& out) {
    engine::Camera* best = nullptr;
    for (engine::Camera* c : rt.visibility().cameras())
        if (c && c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    if (!best) return;
    engine::GameObject& o = best->gameObject();
    engine::Quat q = o.worldRotation();
    out.camera.position = toRenderSpace(o.worldPosition());
    out.camera.forward = normalize(toRenderSpace(q * engine::Vec3::forward()));
    out.camera.up = normalize(toRenderSpace(q * engine::Vec3::up()));
    out.camera.fovYDegrees = best->fieldOfView;
    out.camera.nearClip = best->nearClipPlane;
    out.camera.farClip = best->farClipPlane;
    out.background = toRgb(best->backgroundColor);
}

}  // namespace

void EngineScene::build(engine::Runtime& rt, SceneFrame& out) {
    out = SceneFrame{};
    out.environment = rt.scenes().activeSceneName();
    const engine::RenderSettings& settings = rt.renderSettings();
    out.skyMaterial = settings.skyMaterial;
    out.ambient = toRgb(settings.ambientColor);
    out.fog = settings.fog;
    out.fogColour = toRgb(settings.fogColor);
    out.fogDensity = settings.fogDensity;
    // Without a scene camera, look over the play area from behind its south edge.
    out.camera.position = {0, 6, 22};
    out.camera.forward = normalize(V3{0, -0.25f, -1});
    readCamera(rt, out);
    // The whole scene is searched only now and then: the spawn points and main light rarely change.
    engine::Light* light = mainLight_.get();
    if (scannedScene_ != out.environment || ++framesSinceScan_ >= 30 || !light || !light->isActiveAndEnabled()) {
        scannedScene_ = out.environment;
        framesSinceScan_ = 0;
        spawnRoot_ = {};
        mainLight_ = {};
        rt.forEachObject(
            [&](engine::GameObject& o) {
                if (!spawnRoot_ && o.name() == "_EnemiesSpawnPositions") spawnRoot_ = o.handle();
                if (!mainLight_ && o.activeInHierarchy())
                    if (auto* l = o.getComponent<engine::Light>(); l && l->enabled() && l->kind == engine::LightKind::Directional)
                        mainLight_ = l;  // the first directional light is the scene's main light
                return true;
            },
            engine::IncludeInactive::Yes);
        light = mainLight_.get();
    }
    if (light) {
        out.lightColour = toRgb(light->color);
        out.lightIntensity = light->intensity;
        out.lightDirection = normalize(toRenderSpace(light->gameObject().worldRotation() * engine::Vec3::forward()));
    }
    engine::GameObject* spawnRoot = spawnRoot_.get();
    for (engine::MeshRenderer* m : rt.visibility().renderers()) {
        if (!m || !m->isActiveAndEnabled()) continue;
        Mat4 fit;
        auto shape = shapeFor(m->mesh, fit);
        if (!shape) continue;
        engine::GameObject& o = m->gameObject();
        out.meshes.push_back(
            {*shape, toRenderSpace(o.worldPosition(), o.worldRotation(), o.worldScale()) * fit, toRgb(m->color), 0});
    }
    if (spawnRoot && labeler_) addMarkers(*spawnRoot, out);
}

void EngineScene::addMarkers(engine::GameObject& root, SceneFrame& out) const {
    for (std::size_t g = 0; g < root.childCount(); ++g) {
        engine::GameObject& group = root.child(g);
        auto k = numberAfter(group.name(), "enemyGroup_");
        if (!k) continue;
        for (std::size_t s = 0; s < group.childCount(); ++s) {
            engine::GameObject& slot = group.child(s);
            auto i = numberAfter(slot.name(), "instatiatePos_");
            if (!i) continue;
            auto label = labeler_(*k, *i);
            if (!label) continue;
            out.markers.push_back({toRenderSpace(slot.worldPosition()), *k, *i, label->text, label->used});
        }
    }
}

}  // namespace frontend
