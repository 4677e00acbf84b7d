// The largest level the editor can make, played headless: VolcanoScene with a record on every one
// of its 100 positions, 5 enemies each coming back 5 times, against the same scene played with no
// enemy at all. After the start sequence has spawned every enemy, the simulated frames (kit AI,
// navigation crowd, physics, animation, audio, play components) are timed on one core; the goal is
// at most 10 % of a 60 Hz frame per simulated frame, printed beside the empty level's frame.
//
//   bench_play_level [frames=300]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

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

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr const char* kIdentifier = "abcdefghijk1";
constexpr const char* kGame = "Bench";

struct Played {
    int enemies = 0;
    double medianMs = 0;
    double p90Ms = 0;
};

void writePackage(int positions) {
    forgeon::storage::PackageEntries entries;
    entries.put("VOLCANO_LEVEL_DATA_0_0", "SCENE_NAME_TYPE=VOLCANO");
    for (int p = 0; p < positions; ++p) {
        forgeon::storage::EnemySpawnValues v;
        v.position = p;
        v.resurrectTimes = 5;
        v.spawnNumber = 5;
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

Played play(engine::Runtime& rt, int positions, int frames) {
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
    auto* playController = controller ? controller->getComponent<forgeon::play::GameControllerOnPlayGame>() : nullptr;
    if (!playController) return {};
    playController->ButtonsClickOnPlayGameManagement(engine::find("ButtonStartGame"));
    for (int i = 0; i < 30; ++i) rt.step();
    // The player stays alive however many enemies reach it, so every frame is a fight.
    if (kit::FpsPlayer* player = kit::FpsPlayer::find()) player->invulnerable = true;
    Played out;
    out.enemies = static_cast<int>(engine::findObjectsOfType<kit::EnemyAI>().size());
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    out.medianMs = ms[ms.size() / 2];
    out.p90Ms = ms[ms.size() * 9 / 10];
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const auto folder = std::filesystem::temp_directory_path() / ("forgeon-bench-play-" + std::to_string(::getpid()));
    engine::RuntimeOptions options;
    options.dataFolder = folder / "data";
    options.configFolder = folder / "config";
    int result = 0;
    {
        engine::Runtime rt(options);
        engine::Preferences::shared().setString("UNIQUE_IDENTIFIER", kIdentifier);
        engine::Preferences::shared().setString("GAME_NAME", kGame);
        forgeon::storage::GameData::gameName = kGame;
        forgeon::scenes::registerAll(rt);

        const Played empty = play(rt, 0, frames);
        const Played full = play(rt, 100, frames);
        std::printf("%-44s %8s %10s %8s %10s\n", "VolcanoScene in play", "enemies", "median ms", "p90 ms", "of a frame");
        std::printf("%-44s %8d %10.3f %8.3f %10.3f\n", "empty level", empty.enemies, empty.medianMs, empty.p90Ms,
                    empty.medianMs / kFrameMs);
        std::printf("%-44s %8d %10.3f %8.3f %10.3f\n", "largest level (100 positions x 5, 5 respawns)", full.enemies,
                    full.medianMs, full.p90Ms, full.medianMs / kFrameMs);
        if (full.enemies < 500) {
            std::printf("only %d enemies were spawned, 500 expected\n", full.enemies);
            result = 1;
        }
        if (!bench::row("play: simulated frame of the largest level", bench::seconds(full.medianMs / 1000),
                        "empty level " + bench::seconds(empty.medianMs / 1000), full.medianMs / kFrameMs, 0.10))
            result = 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return result;
}
