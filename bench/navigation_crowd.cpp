// Navigation and physics on the largest environment, VolcanoScene as the editor opens it (and on a
// denser stand-in ground of the same size): building the navigation mesh, the whole scene start
// (with nothing cached, with the mesh from the disk cache, from memory), and 500 agents with
// kinematic capsules in the physics world chasing a moving target. Printed in milliseconds and as
// fractions of a 60 Hz frame (16.7 ms); goals: at most 10 % of a frame for the crowd and physics
// per simulated frame on one core, a scene start under 1 s.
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
#include "engine/navigation/NavMeshDiskCache.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/SpawnPoint.h"
#include "engine/world/Terrain.h"
#include "engine/world/Water.h"
#include "scenes/SceneRegistration.h"
#include "scenes/figures/CatalogueLooks.h"
#include "scenes/figures/FigureBuilder.h"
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

// Places `agents` chasers round the scene's spawn points and a runner for them to chase; returns
// the mean frame time over `frames` frames after the crowd got going.
double chaseFrameMs(Runtime& rt, int agents, int frames, bool figures, int* onMesh) {
    std::vector<Vec3> spawns;
    for (SpawnPoint* sp : findObjectsOfType<SpawnPoint>()) spawns.push_back(sp->gameObject().worldPosition());
    if (spawns.empty()) spawns.push_back({});
    GameObject& player = rt.createObject("Player");
    player.addComponent<Runner>();
    for (int i = 0; i < agents; ++i) {
        const Vec3 at = spawns[static_cast<std::size_t>(i) % spawns.size()] +
                        Vec3{static_cast<float>(i / spawns.size() % 3) * 1.5f, 0, static_cast<float>(i / spawns.size() / 3) * 1.5f};
        GameObject& e = rt.createObject("Enemy" + std::to_string(i));
        e.transform.position = at;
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
        // The catalogue's six enemy figures, running (their animator evaluates every frame).
        if (figures) forgeon::scenes::buildFigure(e, forgeon::scenes::enemyLook(std::to_string(i % 6))).setTrigger("run");
    }
    for (int i = 0; i < 120; ++i) rt.step();  // the first paths are planned; the crowd gets going
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) rt.step();
    const double ms = msSince(t0) / frames;
    *onMesh = 0;
    for (auto* a : findObjectsOfType<NavMeshAgent>()) *onMesh += a->isOnNavMesh() ? 1 : 0;
    return ms;
}

double idleFrameMs(Runtime& rt, int frames) {
    for (int i = 0; i < 30; ++i) rt.step();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) rt.step();
    return msSince(t0) / frames;
}

struct Starts {
    double coldMs = 0, diskMs = 0, memoryMs = 0;
};

// The scene started three times: nothing cached, the mesh from disk, the mesh from memory.
Starts timeStarts(Runtime& rt, const char* sceneName, const std::filesystem::path& diskFolder) {
    Starts st;
    NavMeshBuilder::clearCache();
    NavMeshDiskCache::setFolder({});
    auto t0 = std::chrono::steady_clock::now();
    rt.loadSceneNow(sceneName);
    st.coldMs = msSince(t0);
    NavMeshDiskCache::setFolder(diskFolder);
    NavMeshBuilder::clearCache();
    rt.loadSceneNow(sceneName);  // writes the disk cache
    NavMeshBuilder::clearCache();
    t0 = std::chrono::steady_clock::now();
    rt.loadSceneNow(sceneName);
    st.diskMs = msSince(t0);
    t0 = std::chrono::steady_clock::now();
    rt.loadSceneNow(sceneName);
    st.memoryMs = msSince(t0);
    return st;
}

void row(const char* what, double ms) { std::printf("%-52s %9.3f %12.3f\n", what, ms, ms / kFrameMs); }

}  // namespace

int main(int argc, char** argv) {
    const int agents = argc > 1 ? std::atoi(argv[1]) : 500;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    const auto folder = std::filesystem::temp_directory_path() / ("forgeon-bench-" + std::to_string(::getpid()));
    RuntimeOptions options;
    options.dataFolder = folder / "data";
    options.configFolder = folder / "config";
    int result = 0;
    {
        Runtime rt(options);
        Preferences::shared().setString("UNIQUE_IDENTIFIER", "abcdefghijk1");
        Preferences::shared().setString("GAME_NAME", "Bench");
        forgeon::storage::GameData::gameName = "Bench";
        forgeon::storage::GameData::workingOnLevelNumber = 1;
        forgeon::storage::GameData::workingOnLevelSceneType = "VOLCANO";
        forgeon::scenes::registerAll(rt);
        rt.scenes().registerScene("StandIn", 1000, buildGround);

        // The stand-in: denser ground (2 m cells) and more rocks than the authored scene.
        rt.loadSceneNow("StandIn");
        const NavGeometry standIn = NavGeometry::gather(rt);
        auto t0 = std::chrono::steady_clock::now();
        const bool standInBuilt = NavMeshBuilder::buildUncached(standIn) != nullptr;
        const double standInBuildMs = msSince(t0);
        const Starts standInStarts = timeStarts(rt, "StandIn", folder / "cache");

        // VolcanoScene as authored.
        rt.loadSceneNow("VolcanoScene");
        const NavGeometry volcano = NavGeometry::gather(rt);
        t0 = std::chrono::steady_clock::now();
        const bool volcanoBuilt = NavMeshBuilder::buildUncached(volcano) != nullptr;
        const double volcanoBuildMs = msSince(t0);
        const Starts volcanoStarts = timeStarts(rt, "VolcanoScene", folder / "cache");
        const std::size_t spawnPoints = findObjectsOfType<SpawnPoint>().size();
        const double sceneFrameMs = idleFrameMs(rt, frames);
        int onMesh = 0;
        const double crowdFrameMs = chaseFrameMs(rt, agents, frames, false, &onMesh);
        rt.loadSceneNow("VolcanoScene");
        int onMeshFigures = 0;
        const double figuresFrameMs = chaseFrameMs(rt, agents, frames, true, &onMeshFigures);

        std::printf("%-52s %9s %12s\n", "VolcanoScene (as the editor opens it)", "ms", "of a frame");
        std::printf("  ground and obstacles: %zu walkable and %zu obstacle triangles, %zu spawn points; mesh %s\n",
                    volcano.triangles.size() / 3, volcano.blockingTriangles.size() / 3, spawnPoints,
                    volcanoBuilt ? "built" : "NOT built");
        row("navigation mesh build", volcanoBuildMs);
        row("scene start, nothing cached", volcanoStarts.coldMs);
        row("scene start, mesh from the disk cache", volcanoStarts.diskMs);
        row("scene start, mesh from memory", volcanoStarts.memoryMs);
        row("frame of the scene alone", sceneFrameMs);
        row(("frame with " + std::to_string(agents) + " chasing agents + physics").c_str(), crowdFrameMs);
        row("  of which agents + physics", crowdFrameMs - sceneFrameMs);
        row("frame with the same agents as animated figures", figuresFrameMs);
        row("  of which agents + physics + animation", figuresFrameMs - sceneFrameMs);
        std::printf("  agents on the mesh: %d of %d (with figures: %d)\n\n", onMesh, agents, onMeshFigures);
        std::printf("%-52s %9s %12s\n", "stand-in ground (480 m in 2 m cells, 160 rocks)", "ms", "of a frame");
        std::printf("  %zu walkable and %zu obstacle triangles; mesh %s\n", standIn.triangles.size() / 3,
                    standIn.blockingTriangles.size() / 3, standInBuilt ? "built" : "NOT built");
        row("navigation mesh build", standInBuildMs);
        row("scene start, nothing cached", standInStarts.coldMs);
        row("scene start, mesh from the disk cache", standInStarts.diskMs);
        row("scene start, mesh from memory", standInStarts.memoryMs);
        std::printf("\ngoals: agents + physics (+ animation) <= 0.100 of a frame, scene start < 1000 ms\n");
        if (crowdFrameMs - sceneFrameMs > 0.1 * kFrameMs || volcanoStarts.coldMs >= 1000 || !volcanoBuilt) result = 2;
    }
    NavMeshDiskCache::resetFolder();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return result;
}
