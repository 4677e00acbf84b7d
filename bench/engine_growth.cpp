// Engine costs that must grow with their work and no faster: destroying N objects, N repeating
// timers firing in one frame, N visibility tests and listing a data folder of N level files.
// Each is timed at 1k, 10k and 100k; the ratio is the cost per item at 100k over that at 1k
// (1 is perfectly linear; the goal allows for caches).
// And one cost that must not grow with the scene at all: a frame that destroys 100 objects and
// creates 100 (a crowd's churn) costs the same beside 1k objects as beside 100k.

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

// callgrind's requests; without its header (valgrind not installed) the churn row reports that
// it could not count.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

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

// The churn: a frame that destroys kChurn objects of a crowd of n mesh objects and creates kChurn
// new ones. Its cost beside n objects is what it adds to a quiet frame; the quiet frame's own work
// (frame steps and visibility checks of every object) is O(n) by nature and must cancel out.
// On a machine shared with others a 5 ms frame varies by more than the churn costs, so the
// churn is counted in instructions (callgrind, which counts the same every run) of the churn
// frames less those of the quiet frames between them; thread times are printed beside.
constexpr int kChurn = 100;
constexpr int kChurnFrames = 20;

struct Crowd {
    engine::Runtime rt;
    std::mt19937 rng{7};
    std::vector<engine::ObjectHandle> members;

    explicit Crowd(int n) {
        rt.makeCurrent();
        addCamera(rt);
        for (int i = 0; i < n; ++i) spawn();
        rt.step();
    }
    void spawn() {
        engine::GameObject& o = rt.createObject("Mesh");
        const auto i = members.size();
        o.transform.position = {static_cast<float>(i % 100) - 50, 0, static_cast<float>(i % 977) + 1};
        o.addComponent<engine::MeshRenderer>();
        members.push_back(o.handle());
    }
    void churnFrame() {
        for (int k = 0; k < kChurn; ++k) {
            const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, members.size() - 1)(rng);
            rt.destroy(*members[pick].get());
            members[pick] = members.back();
            members.pop_back();
        }
        for (int k = 0; k < kChurn; ++k) spawn();
        rt.step();
    }
};

double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Run under callgrind (`churn-count N churn|quiet`): counts only the churn frames, or only the
// quiet frames between them.
int countChurn(int n, bool churn) {
    Crowd crowd(n);
    CALLGRIND_START_INSTRUMENTATION;
    for (int frame = 0; frame < kChurnFrames; ++frame) {
        if (churn) CALLGRIND_TOGGLE_COLLECT;
        crowd.churnFrame();
        if (churn) CALLGRIND_TOGGLE_COLLECT;
        if (!churn) CALLGRIND_TOGGLE_COLLECT;
        crowd.rt.step();
        if (!churn) CALLGRIND_TOGGLE_COLLECT;
    }
    if (crowd.rt.objectCount() != static_cast<std::size_t>(n) + 1) return 2;
    return 0;
}

// Instructions callgrind counted in this program run as `churn-count n which`.
double countedInstructions(const char* self, int n, const char* which) {
    const std::string out = std::filesystem::temp_directory_path() / ("forgeon-bench-churn-" + std::to_string(::getpid()));
    const std::string command = "valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no --callgrind-out-file=" +
                                out + " '" + self + "' churn-count " + std::to_string(n) + " " + which + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(out);
    std::string line;
    double total = -1;
    while (std::getline(in, line))
        if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0) total = std::stod(line.substr(line.find(' ') + 1));
    std::filesystem::remove(out);
    return total;
}

// Thread seconds of the churn frames less the quiet frames (fastest of each), for the log.
double churnThreadSeconds(int n) {
    Crowd crowd(n);
    double churn = 1e9, quiet = 1e9;
    for (int frame = 0; frame < kChurnFrames; ++frame) {
        double t0 = threadSeconds();
        crowd.churnFrame();
        churn = std::min(churn, threadSeconds() - t0);
        t0 = threadSeconds();
        crowd.rt.step();
        quiet = std::min(quiet, threadSeconds() - t0);
    }
    std::printf("churn beside %d: churn frame %.1f us, quiet frame %.1f us (thread time, fastest of %d)\n", n,
                churn * 1e6, quiet * 1e6, kChurnFrames);
    return churn - quiet;
}

bool churnRow(const char* self) {
    churnThreadSeconds(1000);
    churnThreadSeconds(100000);
    double extra[2] = {0, 0};
    const int sizes[2] = {1000, 100000};
    for (int i = 0; i < 2; ++i) {
        const double churn = countedInstructions(self, sizes[i], "churn");
        const double quiet = countedInstructions(self, sizes[i], "quiet");
        if (churn < 0 || quiet < 0) {
            std::printf("churn: callgrind did not run (is valgrind installed?)\n");
            return bench::row("a frame destroying 100 and creating 100 objects (100k over 1k)", "not measured",
                              "valgrind missing", 99, 1.5);
        }
        extra[i] = (churn - quiet) / kChurnFrames;
    }
    char ours[64], peer[64];
    std::snprintf(ours, sizeof ours, "100k: %.0f instructions", extra[1]);
    std::snprintf(peer, sizeof peer, "1k: %.0f instructions", extra[0]);
    return bench::row("a frame destroying 100 and creating 100 objects (100k over 1k)", ours, peer, extra[1] / extra[0],
                      1.5);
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

// bench_engine_growth [churn | destroy]: every row, or only the churn frame's or the destruction's.
int main(int argc, char** argv) {
    bool ok = true;
    if (argc == 4 && std::string(argv[1]) == "churn-count")
        return countChurn(std::atoi(argv[2]), std::string(argv[3]) == "churn");
    if (argc > 1 && std::string(argv[1]) == "churn") return churnRow(argv[0]) ? 0 : 1;
    if (argc > 1 && std::string(argv[1]) == "destroy") return curve("destroying N mesh objects", destroyObjects) ? 0 : 1;
    ok &= curve("destroying N mesh objects", destroyObjects);
    ok &= curve("N repeating timers in one frame", fireTimers);
    ok &= curve("N visibility tests", visibilityTests);
    ok &= curve("level list of N files", levelList);
    ok &= churnRow(argv[0]);
    return ok ? 0 : 1;
}
