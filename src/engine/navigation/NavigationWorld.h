#pragma once
// The runtime's navigation: a mesh built from the world geometry when a scene starts (Recast,
// cached by the geometry's digest), path queries on it (Detour), and the agents walking on it
// (DetourCrowd, with avoidance between agents). In its frame slot, after physics and before
// update(), it takes in new agents, passes on destinations and stops, steps the crowd by the
// frame's game time and moves the agents' objects.

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

class NavMeshAgent;

class NavigationWorld : public EngineSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;

    // The current runtime's navigation; throws std::logic_error when it has none.
    static NavigationWorld& current();

    FrameSlot slot() const override { return FrameSlot::Navigation; }
    void frame(Runtime& runtime) override;
    void sceneCleared(Runtime& runtime) override;
    // Gathers the scene's walkable geometry and starts building its mesh on another thread; the
    // first query, agent or frame that needs the mesh waits for it, so nothing sees a difference
    // but a scene that needs none (the editor's first frame) does not wait.
    void sceneBuilt(Runtime& runtime) override;

    // How meshes are built (agent size, climb, slope, cell size); read at the next build.
    NavBuildSettings settings;
    // Most agents walking at once; more wait off the mesh until one leaves.
    int maxAgents = 1024;

    // Builds the mesh from the runtime's world now. False when nothing walkable came out.
    bool rebuild(Runtime& runtime);
    // Builds once per scene when nobody did yet (queries and agents before the first frame).
    void ensureBuilt(Runtime& runtime);
    bool built() const;

    bool calculatePath(Vec3 from, Vec3 to, NavMeshPath& path);
    bool samplePosition(Vec3 point, float maxDistance, NavMeshHit& hit);

    // ---- used by NavMeshAgent ----
    void enter(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    bool agentOnMesh(const NavMeshAgent& agent) const;
    bool agentPathPending(const NavMeshAgent& agent) const;
    float agentRemainingDistance(const NavMeshAgent& agent) const;

    struct Impl;  // Detour side (internal)

private:
    // Takes in the mesh being built by sceneBuilt (waiting for it); nothing when none is.
    void finishBuild();
    // Hands `data` to Detour and places the agents on it; false when it holds no mesh.
    bool install(NavMeshData data);
    void takeInAgents();
    void passOnRequests();
    void writeBack(float dt);

    std::unique_ptr<Impl> impl_;
    bool needsBuild_ = true;
};

}  // namespace engine
