#pragma once
// Reads the running scene out of the engine into a SceneFrame: render settings, the main camera
// and light, the static world (ground, static props, water) merged once, the other meshes, and
// the spawn-point markers.
#include "frontend/SceneFrame.h"
#include "frontend/SpawnMarkerHook.h"

#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Runtime;
class GameObject;
class Light;
class SpawnPoint;
struct Vec3;
struct Quat;
}  // namespace engine

namespace frontend {

// Engine space is left-handed (z forward); the renderer's is right-handed (z toward the viewer).
V3 toRenderSpace(const engine::Vec3& v);
Mat4 toRenderSpace(const engine::Vec3& position, const engine::Quat& rotation, const engine::Vec3& scale);

class EngineScene {
public:
    void setMarkerLabeler(SpawnMarkerLabeler labeler) { labeler_ = std::move(labeler); }
    void setLightPath(LightPath light) { light_ = light; }
    // Fills `out` from the runtime's current state.
    void build(engine::Runtime& runtime, SceneFrame& out);

private:
    // One object whose drawing goes into the static geometry, and what it draws.
    struct StaticSource {
        engine::ObjectHandle object;
        const void* what = nullptr;
        bool operator==(const StaticSource&) const = default;
    };
    bool needsScan(engine::Runtime& runtime);
    void scan(engine::Runtime& runtime);
    void rebuildStaticGeometry();
    void addMarkers(SceneFrame& out) const;

    SpawnMarkerLabeler labeler_;
    void addPointLights(SceneFrame& out) const;
    // The surface pictures from the runtime's resources, gathered on first use.
    const std::shared_ptr<const SurfacePictures>& surfacePictures(engine::Runtime& runtime);

    std::vector<engine::Handle<engine::SpawnPoint>> spawnPoints_;
    std::vector<engine::Handle<engine::Light>> pointLights_;
    engine::Handle<engine::Light> mainLight_;
    std::vector<StaticSource> staticSources_;
    std::shared_ptr<const StaticGeometry> staticGeometry_;
    std::shared_ptr<const SurfacePictures> surfaces_;
    LightPath light_;
    bool showsWorld_ = false;
    std::string scannedScene_;
    int framesSinceScan_ = 0;
};

}  // namespace frontend
