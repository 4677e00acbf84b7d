#pragma once
// Reads the running scene out of the engine into a SceneFrame: the environment
// by scene name, render settings, the main camera and light, object shapes and
// the spawn-point markers.
#include "frontend/SceneFrame.h"
#include "frontend/SpawnMarkerHook.h"

namespace engine {
class Runtime;
class GameObject;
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
    void build(engine::Runtime& runtime, SceneFrame& out) const;

private:
    void addMarkers(engine::GameObject& spawnRoot, SceneFrame& out) const;
    SpawnMarkerLabeler labeler_;
};

}  // namespace frontend
