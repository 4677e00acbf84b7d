// Frame times of the window at 1280x720: an environment scene in the editor,
// with the editor's own interface and spawn markers, or a level in play with its fight. Prints
// p50/p90/p99.
//
//   bench_frontend_frames [frames] [scene] [control to press first | - | play] [still | turning]
//   (starts its own Xvfb when DISPLAY is unset)
// With no arguments (as scripts/bench.sh runs it) it measures a table of screens, each in a run of
// its own, and reports each one's p99 against the 16.7 ms of a 60 Hz frame.
// "play" plays a level of that scene with 50 living enemies coming at the player, in view;
// "play200" and "play500" with 200 and 500 (the crowds the window must draw).
// "turning" turns the editor's camera a little every frame, so no two frames are alike and none
// can be copied from the one before (the default, "still", is a person reading the screen).
// Exit status 2 when the median frame misses 60 fps. FORGEON_BENCH_CAPTURE=file.png keeps the last frame.
#include "frontend/FrameRenderer.h"
#include "frontend/Frontend.h"

#include "BenchRow.h"
#include "Xvfb.h"

#include "engine/core/Runtime.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/OrbitCamera.h"
#include "kit/EnemyAI.h"
#include "kit/FpsPlayer.h"
#include "scenes/SceneRegistration.h"
#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/GamePackage.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace frontend;

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// A level of `sceneName` with `groups` groups of five enemies hunting the player, saved as the
// package play reads, and the play context that opens it.
void preparePlay(const std::string& sceneName, int groups = 10) {
    const std::string type = sceneName.substr(0, sceneName.size() - 5);  // "ForestScene" -> "Forest"
    std::string code;
    for (char c : type) code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    forgeon::storage::PackageEntries entries;
    entries.put(code + "_LEVEL_DATA_0_0", "SCENE_NAME_TYPE=" + code);
    for (int p = 0; p < groups; ++p) {
        forgeon::storage::EnemySpawnValues v;
        v.position = p;
        v.spawnNumber = 5;
        v.startShootAtMeter = 10;
        v.enemyCode = p % 6;
        v.enemyType = v.enemyCode >= 3 ? 1 : 0;
        entries.put(code + "_LEVEL_DATA_0_" + std::to_string(p + 1), forgeon::storage::buildEnemyRecord(v));
    }
    entries.put("EXT_DATA_INFO_TOTAL_LEVELS_NUMBER", "1");
    engine::Preferences::shared().setString("UNIQUE_IDENTIFIER", "benchbench01");
    engine::Preferences::shared().setString("GAME_NAME", "Bench");
    if (auto written = forgeon::storage::GamePackage(entries).write("benchbench01_GAME_COMPLETE_Bench"); !written) {
        std::fprintf(stderr, "the bench game cannot be written: %s\n", written.error().c_str());
        std::exit(1);
    }
    forgeon::storage::GameData::isGameInPlayMode = true;
    forgeon::storage::GameData::gameName = "Bench";
    forgeon::storage::GameData::workingOnLevelNumber = 0;
    forgeon::storage::GameData::workingOnLevelSceneType = code;
    forgeon::storage::PlayContext::GameUniqueIdentifier = "benchbench01";
    forgeon::storage::PlayContext::GameName = "Bench";
    forgeon::storage::PlayContext::CurrentGameLevelCode = 0;
    forgeon::storage::PlayContext::CurrentGameTypeCode = code;
}

// Starts the play and lets the enemies come until every one is alive and well inside the view.
void startFight(engine::Runtime& rt) {
    if (engine::GameObject* b = engine::find("ButtonStartGame")) engine::click(*b);
    for (int i = 0; i < 240; ++i) rt.step();
    if (kit::FpsPlayer* player = kit::FpsPlayer::find()) {
        player->invulnerable = true;
        player->lookAt({0, 1, -10});
    }
}

struct Screen {
    const char* what;
    const char* arguments;
    double p99BudgetMs = 16.7;  // a 60 Hz frame unless said otherwise
};

// The screens a person spends time on: the first-run form, the main menu, the released game's
// front page, each environment's editor with its camera turning (no two frames alike), the busiest
// panel (the volcano's hundred positions) still and turning, and a fight.
constexpr Screen kScreens[] = {
    {"first-run form", "StartScene -"},
    {"main menu", "MainMenuAnimated -"},
    {"released game's front page", "RealGameMainmenu -"},
    {"desert editor, camera turning", "DesertScene - turning"},
    {"forest editor, camera turning", "ForestScene - turning"},
    {"cave editor, camera turning", "CaveScene - turning"},
    {"village editor, camera turning", "VillageScene - turning"},
    {"mountain editor, camera turning", "MountainScene - turning"},
    {"swamp editor, camera turning", "SwampScene - turning"},
    {"volcano editor, camera turning", "VolcanoScene - turning"},
    {"volcano positions panel", "VolcanoScene ButtonSetEnemiesPositions still"},
    {"volcano positions panel, camera turning", "VolcanoScene ButtonSetEnemiesPositions turning"},
    {"volcano in play, 50 enemies", "VolcanoScene play"},
    {"volcano in play, 200 enemies", "VolcanoScene play200"},
    {"volcano in play, 500 enemies", "VolcanoScene play500", 33.0},
};

// Runs this program once per screen and reports each one's frame times as a row of the table.
int measureEveryScreen(const char* self) {
    bool allMet = true;
    for (const Screen& screen : kScreens) {
        const std::string command = std::string(self) + " 300 " + screen.arguments + " 2>/dev/null";
        FILE* run = popen(command.c_str(), "r");
        if (!run) return 1;
        double p50 = -1, p90 = -1, p99 = -1;
        char line[512];
        while (std::fgets(line, sizeof line, run))
            std::sscanf(line, "frame ms: p50 %lf p90 %lf p99 %lf", &p50, &p90, &p99);
        pclose(run);
        char ours[96];
        std::snprintf(ours, sizeof ours, "p50 %.2f ms, p99 %.2f ms", p50, p99);
        const bool measured = p99 > 0;
        char budget[48];
        std::snprintf(budget, sizeof budget, "p99 budget %.1f ms", screen.p99BudgetMs);
        allMet &= bench::row(std::string("frames at 1280x720, llvmpipe: ") + screen.what, measured ? ours : "no window",
                             budget, measured ? p99 / screen.p99BudgetMs : 99.0, 1.0);
    }
    return allMet ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        pid_t xvfb = getenv("DISPLAY") ? -1 : bench::startXvfb();
        const int rc = measureEveryScreen(argv[0]);
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
        return rc;
    }
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    std::string sceneName = argc > 2 ? argv[2] : "ForestScene";
    std::string pressFirst = argc > 3 ? argv[3] : "ButtonSetEnemiesPositions";
    const bool turning = argc > 4 && std::string(argv[4]) == "turning";
    pid_t xvfb = getenv("DISPLAY") ? -1 : bench::startXvfb();
    int rc = 0;
    {
        // The application's own scene in edit mode: its editor interface, spawn groups, light and camera.
        char folder[] = "/tmp/forgeon-bench-XXXXXX";
        if (!mkdtemp(folder)) return 1;
        engine::RuntimeOptions ro;
        ro.headless = false;
        ro.dataFolder = std::filesystem::path(folder) / "data";
        ro.configFolder = std::filesystem::path(folder) / "config";
        ro.assetFolder = FORGEON_DEFAULT_ASSET_DIR;
        ro.deviceId = "bench";
        std::filesystem::create_directories(ro.dataFolder);
        std::filesystem::create_directories(ro.configFolder);
        engine::Runtime rt(ro);
        forgeon::scenes::registerAll(rt);
        const bool play = pressFirst.rfind("play", 0) == 0;
        const int groups = pressFirst == "play500" ? 100 : pressFirst == "play200" ? 40 : 10;
        // The menus need a player's profile (without one they go back to the first-run form), and
        // the released game's page a saved game to show.
        if (sceneName == "MainMenuAnimated" || sceneName == "RealGameMainmenu") {
            engine::Preferences::shared().setString("PLAYER_NICK", "Bencher");
            preparePlay("ForestScene");
        }
        if (play) preparePlay(sceneName, groups);
        rt.loadSceneNow(sceneName);
        rt.step();
        if (play) startFight(rt);
        // By default the enemy positions panel, the editor's busiest screen (a switch, label and
        // buttons per position); "-" keeps the editor's opening screen.
        if (engine::GameObject* b = pressFirst == "-" || play ? nullptr : engine::find(pressFirst)) engine::click(*b);
        WindowOptions options;
        options.vsync = false;
        options.clock = FrameClock::FixedStep;
        FrontendHooks hooks;
        // As the editor labels them: stored positions "Pos n" with their group's size, free ones their number.
        hooks.markerLabels = [](int g, int slot) {
            const bool used = g % 2 == 0;
            std::string text = slot != 0 ? "" : used ? "Pos " + std::to_string(g) + "  \u00d73" : std::to_string(g);
            return std::optional<SpawnMarkerLabel>({text, used});
        };
        // What the renderer was handed per frame: the cause behind a software renderer's frame time.
        double drawCalls = 0, vertices = 0, skipped = 0, drawnFrames = 0;
        hooks.drawn = [&](const frontend::FrameRenderer& r) {
            drawCalls += r.lastDrawCalls();
            vertices += static_cast<double>(r.sceneRenderer().lastVerticesDrawn());
            skipped += static_cast<double>(r.sceneRenderer().lastSkippedInstances());
            ++drawnFrames;
        };
        std::size_t controls = 0;
        rt.forEachObject(
            [&](engine::GameObject& o) {
                controls += o.getComponent<engine::RectTransform>() != nullptr;
                return true;
            },
            engine::IncludeInactive::No);
        const char* capture = std::getenv("FORGEON_BENCH_CAPTURE");  // a PNG file for the last frame
        std::vector<double> times, mainThreadTimes;
        auto last = std::chrono::steady_clock::now();
        // The main thread's own CPU time per frame as well: it feeds the software renderer every
        // vertex, and unlike the wall clock it barely moves with the machine's other load.
        double lastCpu = threadCpuMs();
        int frame = 0;
        // Time between two calls is one whole frame: events, engine step, drawing and the swap.
        const auto orbits = engine::findObjectsOfType<engine::OrbitCamera>();
        int result = runWindowed(rt, options, [&] {
            if (turning)
                for (engine::OrbitCamera* orbit : orbits) orbit->yawDegrees += 0.02f;
            auto now = std::chrono::steady_clock::now();
            const double cpu = threadCpuMs();
            if (frame > 10) {
                times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                mainThreadTimes.push_back(cpu - lastCpu);
            }
            lastCpu = cpu;
            last = now;
            if (frame == frames + 10 && capture)  // the last frame, to look at
                if (auto saved = rt.platform().captureScreenToFile(capture); !saved)
                    std::fprintf(stderr, "no capture: %s\n", saved.error().c_str());
            return ++frame <= frames + 10;
        }, hooks);
        if (result != 0 || times.empty()) {
            std::fprintf(stderr, "no window\n");
            rc = 1;
        } else {
            std::printf("%s %s%s: %zu objects, %zu active interface elements, %zu frames at 1280x720 under Xvfb\n",
                        sceneName.c_str(), play ? "in play" : "as opened", turning ? " (turning)" : "", rt.objectCount(), controls, times.size());
            if (play) std::printf("living enemies: %zu\n", engine::findObjectsOfType<kit::EnemyAI>().size());
            if (drawnFrames > 0)
                std::printf("per drawn frame: %.0f draw calls, %.0f vertices, %.0f object instances left out\n",
                            drawCalls / drawnFrames, vertices / drawnFrames, skipped / drawnFrames);
            std::printf("main thread CPU ms per frame: p50 %.2f  p99 %.2f\n", percentile(mainThreadTimes, 50),
                        percentile(mainThreadTimes, 99));
            std::printf("frame ms: p50 %.2f  p90 %.2f  p99 %.2f  (%.0f fps at p50)\n", percentile(times, 50),
                        percentile(times, 90), percentile(times, 99), 1000.0 / percentile(times, 50));
            rc = percentile(times, 50) <= 16.7 ? 0 : 2;
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return rc;
}
