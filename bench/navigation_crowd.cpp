// Navigation and physics at the size of the largest environment: building its navigation mesh,
// its whole scene start, and 500 agents (with kinematic capsules in the physics world) chasing a
// moving target. Printed as fractions of a 60 Hz frame (16.7 ms); the crowd's goal is at most 10 %
// per simulated frame on one core, the scene start's under 1 s.
//
//   bench_navigation_crowd [agents=500] [frames=600]

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/SpawnPoint.h"
#include "engine/world/Terrain.h"
#include "engine/world/Water.h"
#include "scenes/SceneRegistration.h"
#include "storage/GameData.h"

using namespace engine;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A stand-in of the volcano environment's size: 480 m of rolling ground in 2 m cells, a lava lake,
// 160 rocks and 100 spawn points in the 66 m play area.
void buildGround(Scene& s) {
    GameObject& g = s.createObject("Ground");
    auto& t = g.addComponent<Terrain>();
    t.samplesPerSide = 241;
    t.size = 480;
    t.heights.resize(241 * 241);
    for (int j = 0; j < 241; ++j)
        for (int i = 0; i < 241; ++i) {
            const float x = -240.0f + 2.0f * static_cast<float>(i), z = -240.0f + 2.0f * static_cast<float>(j);
            const float r = std::sqrt(x * x + z * z);
            // Flat-ish play area, rising to a rim and the volcano's slopes beyond it.
            t.heights[static_cast<std::size_t>(j) * 241 + i] =
                1.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + (r > 90 ? (r - 90) * 0.35f : 0);
        }
    auto& c = g.addComponent<Collider>();
    c.shape = ColliderShape::HeightField;
    c.layer = layers::Ground;
    c.blocksNavigation = false;
    GameObject& lake = s.createObject("Lava");
    lake.transform.position = {40, -0.5f, -35};
    auto& w = lake.addComponent<Water>();
    w.halfSizeX = 12;
    w.halfSizeZ = 8;
    unsigned seed = 12345;
    auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 160; ++i) {
        const float a = rnd() * 2 * kPi, r = 10 + rnd() * 110;
        GameObject& rock = s.createObject("Rock" + std::to_string(i));
        rock.transform.position = {r * std::cos(a), 0.8f, r * std::sin(a)};
        rock.transform.rotation = Quat::euler(0, rnd() * 90, 0);
        auto& rc = rock.addComponent<Collider>();
        rc.size = {1 + rnd() * 3, 1.6f + rnd() * 2, 1 + rnd() * 3};
        rc.layer = layers::Obstacle;
    }
    for (int i = 0; i < 100; ++i) {
        const float a = static_cast<float>(i) * 2.4f, r = 8 + 56 * static_cast<float>(i) / 100;
        GameObject& sp = s.createObject("SpawnPoint" + std::to_string(i));
        sp.transform.position = {r * std::cos(a), 0, r * std::sin(a)};
        sp.addComponent<SpawnPoint>().number = i + 1;
    }
}

// What an enemy's AI does at its cheapest: chase the target every frame.
class Chaser : public Component {
public:
    GameObject* target = nullptr;
    void update() override { agent->setDestination(target->transform.position); }
    NavMeshAgent* agent = nullptr;
};

// Runs the player round a circle in the play area.
class Runner : public Component {
public:
    void update() override {
        const float t = static_cast<float>(runtime().clock().time()) * 0.15f;
        transform().position = {30 * std::cos(t), 0, 30 * std::sin(t)};
    }
};

// The real environment scene, as the editor opens it: cold (nothing cached), then again.
struct RealStart {
    double coldMs = 0, warmMs = 0;
    std::size_t triangles = 0;
    bool meshBuilt = false;
};

RealStart startRealScene(const char* sceneName, const char* sceneType) {
    const auto folder = std::filesystem::temp_directory_path() / ("forgeon-bench-" + std::to_string(::getpid()));
    RuntimeOptions options;
    options.dataFolder = folder / "data";
    options.configFolder = folder / "config";
    RealStart r;
    {
        Runtime rt(options);
        Preferences::shared().setString("UNIQUE_IDENTIFIER", "abcdefghijk1");
        Preferences::shared().setString("GAME_NAME", "Bench");
        forgeon::storage::GameData::gameName = "Bench";
        forgeon::storage::GameData::workingOnLevelNumber = 1;
        forgeon::storage::GameData::workingOnLevelSceneType = sceneType;
        forgeon::scenes::registerAll(rt);
        NavMeshBuilder::clearCache();
        auto t0 = std::chrono::steady_clock::now();
        rt.loadSceneNow(sceneName);
        r.coldMs = msSince(t0);
        t0 = std::chrono::steady_clock::now();
        rt.loadSceneNow(sceneName);
        r.warmMs = msSince(t0);
        r.triangles = NavGeometry::gather(rt).triangles.size() / 3;
        r.meshBuilt = NavMesh::isBuilt();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const int agents = argc > 1 ? std::atoi(argv[1]) : 500;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;

    Runtime rt;
    rt.scenes().registerScene("Ground", 0, buildGround);

    // 1. The mesh alone, from the gathered geometry.
    rt.loadSceneNow("Ground");
    const NavGeometry geometry = NavGeometry::gather(rt);
    auto t0 = std::chrono::steady_clock::now();
    NavMeshData data = NavMeshBuilder::buildUncached(geometry);
    const double buildMs = msSince(t0);

    // 2. The whole scene start: objects, physics world and mesh; cold (nothing cached), then again.
    NavMeshBuilder::clearCache();
    t0 = std::chrono::steady_clock::now();
    rt.loadSceneNow("Ground");
    const double coldStartMs = msSince(t0);
    t0 = std::chrono::steady_clock::now();
    rt.loadSceneNow("Ground");
    const double warmStartMs = msSince(t0);
    if (!NavMesh::isBuilt() || !data) {
        std::fprintf(stderr, "no navigation mesh was built\n");
        return 1;
    }

    // 3. The crowd: agents at the spawn points, each a kinematic capsule in the physics world.
    GameObject& player = rt.createObject("Player");
    player.addComponent<Runner>();
    for (int i = 0; i < agents; ++i) {
        const float a = static_cast<float>(i) * 0.37f, r = 20 + 40 * static_cast<float>(i % 50) / 50;
        GameObject& e = rt.createObject("Enemy" + std::to_string(i));
        e.transform.position = {r * std::cos(a), 0, r * std::sin(a)};
        auto& col = e.addComponent<Collider>();
        col.shape = ColliderShape::Capsule;
        col.radius = 0.4f;
        col.height = 1.8f;
        col.center = {0, 0.9f, 0};
        col.layer = layers::Character;
        e.addComponent<Rigidbody>().isKinematic = true;
        auto& agent = e.addComponent<NavMeshAgent>();
        agent.radius = 0.4f;
        agent.speed = 3.0f + 0.5f * static_cast<float>(i % 4);
        agent.stoppingDistance = 1.2f;
        auto& chase = e.addComponent<Chaser>();
        chase.agent = &agent;
        chase.target = &player;
        // Animation seam: an animator per enemy goes here once the animation system exists.
    }
    for (int i = 0; i < 120; ++i) rt.step();  // the first paths are planned; the crowd gets going
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) rt.step();
    const double perFrameMs = msSince(t0) / frames;
    int onMesh = 0;
    for (auto* a : findObjectsOfType<NavMeshAgent>()) onMesh += a->isOnNavMesh() ? 1 : 0;

    std::printf("navigation and physics, largest environment stand-in (480 m ground, %zu triangles, 160 rocks)\n",
                geometry.triangles.size() / 3);
    std::printf("%-44s %10s %14s\n", "measure", "ms", "frames (16.7ms)");
    std::printf("%-44s %10.1f %14.2f\n", "navigation mesh build", buildMs, buildMs / kFrameMs);
    std::printf("%-44s %10.1f %14.2f\n", "scene start, mesh built (cold)", coldStartMs, coldStartMs / kFrameMs);
    std::printf("%-44s %10.1f %14.2f\n", "scene start, mesh from the cache", warmStartMs, warmStartMs / kFrameMs);
    std::printf("%-44s %10.3f %14.3f\n", ("frame with " + std::to_string(agents) + " chasing agents + physics").c_str(),
                perFrameMs, perFrameMs / kFrameMs);
    std::printf("agents on the mesh: %d of %d; goal: frame <= 0.100, scene start < 1000 ms\n", onMesh, agents);

    const RealStart real = startRealScene("VolcanoScene", "VOLCANO");
    std::printf("\nVolcanoScene as authored (%zu ground and obstacle triangles, mesh %s)\n", real.triangles,
                real.meshBuilt ? "built" : "not built: no walkable ground authored yet");
    std::printf("%-44s %10.1f %14.2f\n", "scene start (cold)", real.coldMs, real.coldMs / kFrameMs);
    std::printf("%-44s %10.1f %14.2f\n", "scene start (mesh from the cache)", real.warmMs, real.warmMs / kFrameMs);
    return perFrameMs / kFrameMs <= 0.10 && coldStartMs < 1000 ? 0 : 2;
}
