// A fight that goes on: VolcanoScene played headless for 60 s of game time with 50, 200 and 500
// enemies hunting and shooting a player who keeps walking in a circle (invulnerable, so every
// frame is a fight), and the same scene with no enemy. The frames of the last 5 s are timed in
// this thread's processor time (a shared machine takes the processor away between frames); the
// first 5 s are printed beside, to show how much a frame grew.
// Goals: at 500 enemies a sustained frame within 2 ms, and the cost per enemy (frame less the
// empty level's, over the enemies) at 200 and 500 within 1.3 times that at 50.
//
//   bench_sustained_fight [seconds=60] [enemies]   (one fight alone, with no rows: for a profiler)

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Under callgrind (`valgrind --tool=callgrind --instr-atstart=no ... bench_sustained_fight 60 500`)
// only the timed last 5 s are counted: instructions do not swing with the machine's load.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "BenchRow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "kit/EnemyAI.h"
#include "kit/FpsPlayer.h"
#include "play/GameControllerOnPlayGame.h"
#include "scenes/SceneRegistration.h"
#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/GamePackage.h"

namespace {

constexpr const char* kIdentifier = "abcdefghijk1";
constexpr const char* kGame = "Bench";
constexpr int kPerPosition = 5;
constexpr int kFramesPerSecond = 60;

double threadMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void writePackage(int positions) {
    forgeon::storage::PackageEntries entries;
    entries.put("VOLCANO_LEVEL_DATA_0_0", "SCENE_NAME_TYPE=VOLCANO");
    for (int p = 0; p < positions; ++p) {
        forgeon::storage::EnemySpawnValues v;
        v.position = p;
        v.spawnNumber = kPerPosition;
        // Friendly fire and the level's barrels kill enemies as the fight goes on; each comes back
        // at its position, so the crowd stays the size the row names.
        v.resurrectTimes = 100;
        v.huntAtMeter = 0;
        v.startShootAtMeter = 10;
        v.enemyCode = p % 6;  // every catalogue enemy, zombies and soldiers
        v.enemyType = v.enemyCode >= 3 ? 1 : 0;
        entries.put("VOLCANO_LEVEL_DATA_0_" + std::to_string(p + 1), forgeon::storage::buildEnemyRecord(v));
    }
    entries.put("EXT_DATA_INFO_TOTAL_LEVELS_NUMBER", "1");
    if (auto written = forgeon::storage::GamePackage(entries).write(std::string(kIdentifier) + "_GAME_COMPLETE_" + kGame); !written) {
        std::fprintf(stderr, "cannot write the bench game: %s\n", written.error().c_str());
        std::exit(2);
    }
}

struct Fight {
    int enemies = 0;
    int aliveAtEnd = 0;  // enemies still fighting in the last frame
    double earlyMs = 0, lateMs = 0, lateP99Ms = 0;  // medians of the first and last 5 s, p99 of the last
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

Fight fight(engine::Runtime& rt, int positions, int seconds) {
    writePackage(positions);
    forgeon::storage::GameData::isGameInPlayMode = true;
    forgeon::storage::GameData::workingOnLevelNumber = 0;
    forgeon::storage::GameData::workingOnLevelSceneType = "VOLCANO";
    forgeon::storage::PlayContext::GameUniqueIdentifier = kIdentifier;
    forgeon::storage::PlayContext::GameName = kGame;
    forgeon::storage::PlayContext::CurrentGameLevelCode = 0;
    forgeon::storage::PlayContext::CurrentGameTypeCode = "VOLCANO";
    rt.loadSceneNow("VolcanoScene");
    rt.step();
    engine::GameObject* controller = engine::findWithTag("GameController");
    auto* play = controller ? controller->getComponent<forgeon::play::GameControllerOnPlayGame>() : nullptr;
    if (!play) return {};
    play->ButtonsClickOnPlayGameManagement(engine::find("ButtonStartGame"));
    for (int i = 0; i < 30; ++i) rt.step();
    if (kit::FpsPlayer* player = kit::FpsPlayer::find()) player->invulnerable = true;
    Fight out;
    out.enemies = static_cast<int>(engine::findObjectsOfType<kit::EnemyAI>().size());
    // Walking forward while turning: a circle through the crowd.
    rt.input().queueKey(engine::Key::W, true);
    const int frames = seconds * kFramesPerSecond, window = 5 * kFramesPerSecond;
    std::vector<double> early, late;
    for (int i = 0; i < frames; ++i) {
        rt.input().queuePointerDelta({4, 0});
        if (i == frames - window) CALLGRIND_START_INSTRUMENTATION;
        const double t0 = threadMs();
        rt.step();
        const double ms = threadMs() - t0;
        if (i < window) early.push_back(ms);
        if (i >= frames - window) late.push_back(ms);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    for (kit::EnemyAI* ai : engine::findObjectsOfType<kit::EnemyAI>())
        if (ai->state() != kit::EnemyAI::State::Dead) ++out.aliveAtEnd;
    rt.input().queueKey(engine::Key::W, false);
    rt.step();
    out.earlyMs = percentile(early, 0.5);
    out.lateMs = percentile(late, 0.5);
    out.lateP99Ms = percentile(late, 0.99);
    return out;
}

// The rows: the empty level and the three crowds, one after the other in this runtime.
bool rows(engine::Runtime& rt, int seconds) {
    bool ok = true;
    const Fight empty = fight(rt, 0, seconds);
    std::vector<Fight> fights;
    for (int positions : {10, 40, 100}) fights.push_back(fight(rt, positions, seconds));
    std::printf("%-10s %8s %14s %14s %12s\n", "enemies", "at end", "first 5 s ms", "last 5 s ms", "last p99 ms");
    std::printf("%-10d %8d %14.3f %14.3f %12.3f\n", 0, empty.aliveAtEnd, empty.earlyMs, empty.lateMs, empty.lateP99Ms);
    for (const Fight& f : fights)
        std::printf("%-10d %8d %14.3f %14.3f %12.3f\n", f.enemies, f.aliveAtEnd, f.earlyMs, f.lateMs, f.lateP99Ms);
    const auto perEnemy = [&](const Fight& f) { return std::max(0.0, f.lateMs - empty.lateMs) / std::max(1, f.enemies); };
    const double base = perEnemy(fights[0]);
    for (const Fight& f : fights) {
        char ours[96];
        std::snprintf(ours, sizeof ours, "%.2f ms (p99 %.2f; first 5 s %.2f)", f.lateMs, f.lateP99Ms, f.earlyMs);
        ok &= bench::row("sustained headless fight at 55-60 s, " + std::to_string(f.enemies) + " enemies", ours,
                         "budget 2 ms", f.lateMs / 2.0, 1.0);
    }
    for (std::size_t i = 1; i < fights.size(); ++i) {
        char ours[64], peer[64];
        std::snprintf(ours, sizeof ours, "%.4f ms per enemy", perEnemy(fights[i]));
        std::snprintf(peer, sizeof peer, "50 enemies: %.4f ms per enemy", base);
        ok &= bench::row("sustained fight, cost per enemy at " + std::to_string(fights[i].enemies) + " over 50", ours,
                         peer, base > 0 ? perEnemy(fights[i]) / base : 99, 1.3);
    }
    for (const Fight& f : fights)
        if (f.enemies != kPerPosition * (f.enemies / kPerPosition) || f.enemies == 0) ok = false;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 60;
    const auto folder = std::filesystem::temp_directory_path() / ("forgeon-bench-fight-" + std::to_string(::getpid()));
    engine::RuntimeOptions options;
    options.dataFolder = folder / "data";
    options.configFolder = folder / "config";
    bool ok = true;
    {
        engine::Runtime rt(options);
        engine::Preferences::shared().setString("UNIQUE_IDENTIFIER", kIdentifier);
        engine::Preferences::shared().setString("GAME_NAME", kGame);
        forgeon::storage::GameData::gameName = kGame;
        forgeon::scenes::registerAll(rt);

        if (argc > 2) {
            const Fight f = fight(rt, std::atoi(argv[2]) / kPerPosition, seconds);
            std::printf("%d enemies, %d at end: last 5 s %.3f ms (p99 %.3f), first 5 s %.3f ms\n", f.enemies,
                        f.aliveAtEnd, f.lateMs, f.lateP99Ms, f.earlyMs);
        } else {
            ok = rows(rt, seconds);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return ok ? 0 : 1;
}