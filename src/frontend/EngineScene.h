#pragma once
// Reads the running scene out of the engine into a SceneFrame: the environment
// by scene name, render settings, the main camera and light, object shapes and
// the spawn-point markers.
#include "frontend/SceneFrame.h"
#include "frontend/SpawnMarkerHook.h"

#include "engine/core/Handle.h"

#include <string>

namespace engine {
class Runtime;
class GameObject;
class Light;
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
    // Fills `out` from the runtime's current state.
    void build(engine::Runtime& runtime, SceneFrame& out);

private:
    void addMarkers(engine::GameObject& spawnRoot, SceneFrame& out) const;
    SpawnMarkerLabeler labeler_;
    engine::ObjectHandle spawnRoot_;
    engine::Handle<engine::Light> mainLight_;
    std::string scannedScene_;
    int framesSinceScan_ = 0;
};

}  // namespace frontend
