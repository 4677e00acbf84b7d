/*
 * Turns the running engine scene into a SceneFrame for the renderer, mirroring z on the way. Work
 * is split by how often things change: camera, settings and moving meshes are read at each build,
 * while a scan now and then collects spawn points, lights and the static sources. When that list
 * of sources changes, the static geometry is merged anew and shared with later frames. Handles
 * kept from a scan can outlive their objects, so they are checked again before use.
 */
#include "frontend/EngineScene.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/world/SpawnPoint.h"
#include "engine/world/Terrain.h"
#include "engine/world/Water.h"

namespace frontend {

V3 toRenderSpace(const engine::Vec3& v) { return {v.x, v.y, -v.z}; }

// For example, a position of (0, 0, 5) comes out at (0, 0, -5). The two flips cancel in the
// determinant, so a model mirrors after this only if it did before.
Mat4 toRenderSpace(const engine::Vec3& p, const engine::Quat& q, const engine::Vec3& s) {
    // Mirroring z on both sides of the engine's matrix turns its rotation into ours.
    Mat4 flip = Mat4::scale({1, 1, -1});
    Mat4 engineModel = Mat4::translation({p.x, p.y, p.z}) * Mat4::fromQuat(q.x, q.y, q.z, q.w) * Mat4::scale({s.x, s.y, s.z});
    return flip * engineModel * flip;
}

namespace {

// Static geometry is checked against the scene this often (frames), besides at every scene change.
constexpr int kRescanFrames = 30;

Rgb toRgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// Picks the frontend shape for an engine kind and sets `fit`, which brings that shape to the
// engine's size and must be applied before the object's own matrix. Custom has no built-in shape
// and gives nullopt.
std::optional<MeshShape> shapeFor(engine::MeshKind kind, Mat4& fit) {
    fit = Mat4::identity();
    switch (kind) {
    case engine::MeshKind::Cube: return MeshShape::Box;
    case engine::MeshKind::Sphere: return MeshShape::Sphere;
    case engine::MeshKind::Capsule: return MeshShape::Capsule;
    case engine::MeshKind::Cylinder:  // two units tall around its centre
        // Scales first, then shifts: y 0 goes to -1 and y 1 goes to 0 * 2 + 2 - 1 = 1.
        fit = Mat4::translation({0, -1, 0}) * Mat4::scale({1, 2, 1});
        return MeshShape::Cylinder;
    case engine::MeshKind::Plane:  // ten units square, flat
        fit = Mat4::scale({10, 0.02f, 10});
        return MeshShape::Box;
    case engine::MeshKind::Quad:  // one unit square facing the camera axis
        fit = Mat4::scale({1, 1, 0.02f});
        return MeshShape::Box;
    case engine::MeshKind::Custom: return std::nullopt;
    }
    return std::nullopt;
}

// Leaves the frame's camera and background as they are when no camera is active, so defaults must
// be set before the call. The strict comparison keeps the first camera when depths tie.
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

engine::MeshPlacement worldPlacement(const engine::GameObject& o) {
    return {o.worldPosition(), o.worldRotation(), o.worldScale()};
}

// A terrain without an authored look is drawn as its bare grid.
engine::Mesh gridOf(const engine::Terrain& t) {
    // Reads the heights without a check, so the terrain must be valid(). A grid of 3 samples per
    // side gives 9 vertices and 2 * 2 * 2 = 8 triangles.
    engine::Mesh m;
    const int n = t.samplesPerSide;
    const float cell = t.cellSize();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float h = t.heights[static_cast<std::size_t>(j) * n + i];
            // Centred on the object: with size 20 and 3 samples the cell is 10, and x runs -10, 0,
            // 10.
            m.vertices.push_back({{-t.size / 2 + cell * static_cast<float>(i), h, -t.size / 2 + cell * static_cast<float>(j)},
                                  {0, 1, 0}, {0.45f, 0.47f, 0.42f, 1}, 0});
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const auto a = static_cast<std::uint32_t>(j * n + i), b = a + static_cast<std::uint32_t>(n);
            // `b` is the sample one row further along z. With n = 3 the first cell has a = 0 and b
            // = 3, giving triangles 0, 3, 4 and 0, 4, 1.
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return m;
}

void addTerrain(MeshData& into, const engine::Terrain& t) {
    // A terrain stands at its object's position, neither turned nor scaled.
    const engine::MeshPlacement at{t.gameObject().worldPosition(), {}, {1, 1, 1}};
    // An authored look is drawn even when the height grid is missing; only the bare grid depends
    // on valid().
    if (t.look) appendEngineMesh(into, *t.look, at, {1, 1, 1});
    else if (t.valid()) appendEngineMesh(into, gridOf(t), at, {1, 1, 1});
}

void addWater(MeshData& into, const engine::Water& w) {
    static const engine::Mesh slab = engine::meshshapes::box();
    const engine::GameObject& o = w.gameObject();
    // A thin slab, so the surface also shows from a low angle.
    const engine::MeshPlacement at{o.worldPosition(), o.worldRotation(), {2 * w.halfSizeX, 0.02f, 2 * w.halfSizeZ}};
    appendEngineMesh(into, slab, at, toRgb(w.color), w.glow);
}

// The one test that divides custom meshes between the merged static geometry and the per-frame
// list. The scan, the rebuild and build() must agree on it, or a mesh would be drawn twice or not
// at all.
bool isStaticCustom(const engine::MeshRenderer& m) {
    return m.isStatic && m.mesh == engine::MeshKind::Custom && m.customMesh;
}

}  // namespace

bool EngineScene::needsScan(engine::Runtime& rt) {
    // The counter goes up only while the scene name is unchanged, and scan() resets it, so the
    // 30th call after a scan asks for the next one.
    if (scannedScene_ != rt.scenes().activeSceneName() || ++framesSinceScan_ >= kRescanFrames) return true;
    engine::Light* light = mainLight_.get();
    // A scene without a usable main light is scanned at each build, so a light that is switched on
    // shows at once.
    if (!light || !light->isActiveAndEnabled()) return true;
    // A scene loaded again under the same name holds new objects.
    return !staticSources_.empty() && !staticSources_.front().object.get();
}

// Collects afresh what build() reuses between scans. Inactive objects are visited only for their
// spawn points; the rest of the visitor needs an active object.
void EngineScene::scan(engine::Runtime& rt) {
    scannedScene_ = rt.scenes().activeSceneName();
    framesSinceScan_ = 0;
    spawnPoints_.clear();
    pointLights_.clear();
    mainLight_ = {};
    showsWorld_ = false;
    std::vector<StaticSource> sources;
    rt.forEachObject(
        [&](engine::GameObject& o) {
            if (auto* p = o.getComponent<engine::SpawnPoint>()) spawnPoints_.push_back(p);
            if (!o.activeInHierarchy()) return true;
            if (auto* l = o.getComponent<engine::Light>(); l && l->enabled()) {
                if (l->kind == engine::LightKind::Point) pointLights_.push_back(l);
                else if (!mainLight_ && l->kind == engine::LightKind::Directional)
                    mainLight_ = l;  // the first directional light is the scene's main light
            }
            if (auto* t = o.getComponent<engine::Terrain>(); t && t->enabled()) {
                showsWorld_ = true;
                // The source is known by its look, or by the terrain itself when it has none, so
                // swapping the look leads to a rebuild.
                sources.push_back({o.handle(), t->look ? static_cast<const void*>(t->look.get()) : t});
            }
            if (auto* w = o.getComponent<engine::Water>(); w && w->enabled()) sources.push_back({o.handle(), w});
            if (auto* m = o.getComponent<engine::MeshRenderer>(); m && m->enabled() && isStaticCustom(*m))
                sources.push_back({o.handle(), m->customMesh.get()});
            return true;
        },
        engine::IncludeInactive::Yes);
    // The sources hold an object and the address of its geometry, not its placement or colour, so
    // a change of those alone does not start a rebuild. The second test covers the first scan,
    // where both lists may be empty.
    if (sources != staticSources_ || !staticGeometry_) {
        staticSources_ = std::move(sources);
        rebuildStaticGeometry();
    }
}

void EngineScene::rebuildStaticGeometry() {
    // Filled as a new object and swapped in at the end, so a holder of the previous geometry does
    // not see it change.
    auto geometry = std::make_shared<StaticGeometry>();
    // Ground first, then props and water in scene order, so the merged mesh draws as authored.
    for (const StaticSource& s : staticSources_) {
        engine::GameObject* o = s.object.get();
        if (!o) continue;
        if (auto* t = o->getComponent<engine::Terrain>()) addTerrain(geometry->mesh, *t);
    }
    for (const StaticSource& s : staticSources_) {
        engine::GameObject* o = s.object.get();
        if (!o) continue;
        if (auto* m = o->getComponent<engine::MeshRenderer>(); m && isStaticCustom(*m))
            appendEngineMesh(geometry->mesh, *m->customMesh, worldPlacement(*o), toRgb(m->color));
        if (auto* w = o->getComponent<engine::Water>()) addWater(geometry->mesh, *w);
    }
    staticGeometry_ = std::move(geometry);
}

// Order matters here: the fallback camera comes before readCamera(), which may replace it, the
// scan before its results are used, and the point lights last, since choosing among them needs the
// final camera position.
void EngineScene::build(engine::Runtime& rt, SceneFrame& out) {
    out = SceneFrame{};
    const engine::RenderSettings& settings = rt.renderSettings();
    out.skyMaterial = settings.skyMaterial;
    out.ambient = toRgb(settings.ambientColor);
    out.fog = settings.fog;
    out.fogColour = toRgb(settings.fogColor);
    out.fogDensity = settings.fogDensity;
    out.fogStart = settings.fogStart;
    // Without a scene camera, look over the play area from behind its south edge.
    out.camera.position = {0, 6, 22};
    out.camera.forward = normalize(V3{0, -0.25f, -1});
    readCamera(rt, out);
    // The whole scene is searched only now and then: its world, spawn points and main light rarely change.
    if (needsScan(rt)) scan(rt);
    out.showsWorld = showsWorld_;
    out.staticGeometry = staticGeometry_;
    if (showsWorld_ && light_.surfacePictures) out.surfaces = surfacePictures(rt);
    out.sunShadows = light_.shadows;
    // Without a main light the frame keeps its own default light values.
    if (engine::Light* light = mainLight_.get()) {
        out.lightColour = toRgb(light->color);
        out.lightIntensity = light->intensity;
        out.lightDirection = normalize(toRenderSpace(light->gameObject().worldRotation() * engine::Vec3::forward()));
    }
    for (engine::MeshRenderer* m : rt.visibility().renderers()) {
        // Static custom meshes are already part of the merged geometry.
        if (!m || !m->isActiveAndEnabled() || isStaticCustom(*m)) continue;
        engine::GameObject& o = m->gameObject();
        Mat4 model = toRenderSpace(o.worldPosition(), o.worldRotation(), o.worldScale());
        if (m->mesh == engine::MeshKind::Custom) {
            if (m->customMesh) out.customMeshes.push_back({m->customMesh, model, toRgb(m->color)});
            continue;
        }
        Mat4 fit;
        // The fit works in the shape's own space, so it stands on the right and applies before the
        // object's placement.
        if (auto shape = shapeFor(m->mesh, fit)) out.meshes.push_back({*shape, model * fit, toRgb(m->color), 0});
    }
    if (labeler_) addMarkers(out);
    addPointLights(out);
}

// Loads the pictures at the first call and keeps the set from then on, so a picture missing at
// that time is not asked for again. Each picture sits at the index of its surface value; value 0
// is left without one.
const std::shared_ptr<const SurfacePictures>& EngineScene::surfacePictures(engine::Runtime& rt) {
    if (surfaces_) return surfaces_;
    auto set = std::make_shared<SurfacePictures>();
    for (int i = 1; i < engine::kSurfaceCount; ++i) {
        const auto name = engine::surfacePictureName(static_cast<engine::Surface>(i));
        // A build without the pictures (the browser's) draws those surfaces plain.
        if (!name.empty()) set->pictures[static_cast<std::size_t>(i)] = rt.resources().picture(name);
    }
    surfaces_ = std::move(set);
    return surfaces_;
}

void EngineScene::addPointLights(SceneFrame& out) const {
    for (const auto& handle : pointLights_) {
        const engine::Light* l = handle.get();
        if (!l || !l->isActiveAndEnabled()) continue;
        // Intensity is multiplied into the colour: red 0.5 at intensity 2 becomes 1. A negative
        // intensity counts as 0, so a light cannot darken the scene.
        const float k = std::max(l->intensity, 0.0f);
        out.pointLights.push_back({toRenderSpace(l->gameObject().worldPosition()),
                                   {l->color.r * k, l->color.g * k, l->color.b * k}, l->range});
    }
    // Up to the limit, all lights stay in scan order. Beyond it only those nearest the camera are
    // kept, and the partial sort orders just the part that survives the cut.
    if (out.pointLights.size() <= kMaxPointLights) return;
    const V3 eye = out.camera.position;
    auto nearer = [&](const PointLight& a, const PointLight& b) { return length(a.position - eye) < length(b.position - eye); };
    std::partial_sort(out.pointLights.begin(), out.pointLights.begin() + kMaxPointLights, out.pointLights.end(), nearer);
    out.pointLights.resize(kMaxPointLights);
}

// Adds a marker for each spawn point the labeler gives a label; one without a label is left out.
// The caller makes sure a labeler is set.
void EngineScene::addMarkers(SceneFrame& out) const {
    for (const auto& handle : spawnPoints_) {
        const engine::SpawnPoint* p = handle.get();
        if (!p) continue;  // hidden spawn points are edited too: their markers stay
        auto label = labeler_(p->number, p->slot);
        if (!label) continue;
        out.markers.push_back({toRenderSpace(p->gameObject().worldPosition()), p->number, p->slot, label->text, label->used});
    }
}

}  // namespace frontend
