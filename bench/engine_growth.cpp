// Engine costs that must grow with their work and no faster: destroying N objects, N repeating
// timers firing in one frame, N visibility tests and listing a data folder of N level files.
// Each is timed at 1k, 10k and 100k; the ratio is the cost per item at 100k over that at 1k
// (1 is perfectly linear; the goal allows for caches).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchRow.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "storage/StorageCommon.h"

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};
constexpr double kLinearLimit = 2.0;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A component with one operation a timer can call by name.
class Ticker : public engine::Component {
public:
    static const engine::OperationTable& operationTable() {
        static const auto table = engine::OperationTable::of<Ticker>({{"tick", &Ticker::tick}});
        return table;
    }
    const engine::OperationTable* operations() const override { return &operationTable(); }
    void tick() { ++ticks; }
    int ticks = 0;
};

void addCamera(engine::Runtime& rt) {
    engine::GameObject& cam = rt.createObject("Camera");
    cam.addComponent<engine::Camera>();
}

// Seconds to destroy n mesh objects (the frame that removes them).
double destroyObjects(int n) {
    engine::Runtime rt;
    rt.makeCurrent();
    addCamera(rt);
    std::vector<engine::GameObject*> objects;
    {
        engine::Runtime::BuildScope scope(rt);
        for (int i = 0; i < n; ++i) {
            engine::GameObject& o = rt.createObject("Mesh");
            o.addComponent<engine::MeshRenderer>();
            objects.push_back(&o);
        }
    }
    rt.step();
    const double t0 = now();
    for (auto* o : objects) rt.destroy(*o);
    rt.step();
    return now() - t0;
}

// Seconds of one frame in which n repeating timers fire.
double fireTimers(int n) {
    engine::Runtime rt;
    rt.makeCurrent();
    {
        engine::Runtime::BuildScope scope(rt);
        for (int i = 0; i < n; ++i) rt.createObject("T").addComponent<Ticker>().invokeRepeating("tick", 0.0f, 1.0f / 60);
    }
    rt.step();
    double best = 1e9;
    for (int frame = 0; frame < 5; ++frame) {
        const double t0 = now();
        rt.step();
        best = std::min(best, now() - t0);
    }
    return best;
}

// Seconds of one visibility pass over n renderers seen by two cameras.
double visibilityTests(int n) {
    engine::Runtime rt;
    rt.makeCurrent();
    addCamera(rt);
    addCamera(rt);
    {
        engine::Runtime::BuildScope scope(rt);
        for (int i = 0; i < n; ++i) {
            engine::GameObject& o = rt.createObject("Mesh");
            o.transform.position = {static_cast<float>(i % 100) - 50, 0, static_cast<float>(i / 100) + 1};
            o.addComponent<engine::MeshRenderer>();
        }
    }
    rt.step();
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const double t0 = now();
        rt.visibility().update();
        best = std::min(best, now() - t0);
    }
    return best;
}

// Seconds to list a data folder of n level files and choose the next free level number.
double levelList(int n) {
    const auto folder = std::filesystem::temp_directory_path() / ("forgeon-bench-levels-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Folders::resetForTests();
    if (!engine::Folders::configure({folder, folder / "config"})) std::fprintf(stderr, "level list: no data folder\n");
    for (int i = 0; i < n; ++i) std::ofstream(folder / ("uid_GAME_LEVELS_" + std::to_string(i) + "_Game"));
    const double t0 = now();
    const auto files = forgeon::storage::StorageCommon::getAllSavedGameLevelFiles();
    const int next = forgeon::storage::StorageCommon::getFirtsFreeLevelToCreate();
    const double took = now() - t0;
    if (static_cast<int>(files.size()) != n || next != n) std::fprintf(stderr, "level list: wrong answer\n");
    engine::Folders::resetForTests();
    std::filesystem::remove_all(folder);
    return took;
}

bool curve(const char* what, const std::function<double(int)>& measure) {
    std::vector<double> perItem;
    std::string times;
    for (int n : kSizes) {
        const double t = measure(n);
        perItem.push_back(t / n);
        times += (times.empty() ? "" : ", ") + std::to_string(n / 1000) + "k: " + bench::seconds(t);
    }
    return bench::row(std::string(what) + " (per item, 100k over 1k)", times, "linear", perItem.back() / perItem.front(),
                      kLinearLimit);
}

}  // namespace

int main() {
    bool ok = true;
    ok &= curve("destroying N mesh objects", destroyObjects);
    ok &= curve("N repeating timers in one frame", fireTimers);
    ok &= curve("N visibility tests", visibilityTests);
    ok &= curve("level list of N files", levelList);
    return ok ? 0 : 1;
}
