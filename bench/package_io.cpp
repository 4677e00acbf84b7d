// Writing and reading the game package of a 100-level game (100 entries per level) against a plain
// write and read of the same bytes, both timed in this one run. Prints both and the ratio; exits 1
// when the package takes more than 5 times as long.
//
//   bench_package_io [folder] [rounds]   (folder: where the data folder is made; default /dev/shm or /tmp)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/EditorFiles.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "storage/GameFileNames.h"
#include "storage/StorageCommon.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using forgeon::storage::GameFileNames;
using forgeon::storage::StorageCommon;

// Passed to collectGamePackage as well as driving the loop that writes the level files, so the
// package covers exactly the levels written here.
constexpr int kLevels = 100;
// Counts the five fixed settings of a level too, which leaves 95 generated entries.
constexpr int kEntries = 100;
constexpr double kLimit = 5.0;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sorts its own copy, so the caller's samples keep their order. With an even count it takes the
// upper middle value: four samples give index 2, the third smallest. The vector must not be empty,
// which main ensures by running at least one round.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A level's entries in the shapes the editor writes.
std::vector<std::string> levelEntries(int level) {
    std::vector<std::string> out = {"LEVEL_LIGHT_COLOR=FFE8B0FF", "LEVEL_ENVIRONMENT_COLOR=D9B27CFF",
                                    "USE_SKY_FOR_LEVEL=3", "SCENE_NAME_TYPE=FOREST", "USE_FOG_ON_SCENE=TRUE"};
    // The size of the list ends the loop, not i: after the five settings, i runs from 0 to 94,
    // giving 32 player entries (multiples of 3) and 63 enemy entries.
    for (int i = 0; static_cast<int>(out.size()) < kEntries; ++i) {
        if (i % 3 == 0)
            out.push_back("PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=" + std::to_string(i % 14));
        else
            out.push_back("ENEMY_SPAWN_DATA#POS_ON_SCENE=" + std::to_string(i) +
                          "@RESURRECT_TIMES=2@SPAWN_NUMBER=5@HUNT_AT_METER=30@START_SHOOT_AT_METER=10@ENEMY_CODE=4"
                          "@ENEMY_TYPE=1@LEVEL=" +
                          std::to_string(level));
    }
    return out;
}

// One sized read of the whole file, the quickest plain way.
std::string readAll(const fs::path& file) {
    // Opening at the end lets tellg report the size. If the file can't be opened tellg gives -1,
    // which the clamp turns into an empty string instead of a huge allocation.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::string out(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    return out;
}

}  // namespace

// Level files are written first, then gathered once into a package, and each round times package,
// plain file and whole save in turn. Returns 0 within the limit, 1 above it and 2 when a level
// file or a checked package write fails.
int main(int argc, char** argv) {
    fs::path base = argc > 1 ? fs::path(argv[1]) : (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
    // Text that isn't a number becomes 0 and is raised to 1, so the medians have a sample.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    // The process id keeps simultaneous runs out of each other's folders.
    const fs::path root = base / ("forgeon-bench-package-" + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    fs::create_directories(root / "config");

    // The block ends the runtime's life before the shared preferences are reset and its folders
    // deleted.
    int status = 0;
    {
        engine::RuntimeOptions options;
        options.dataFolder = root / "data";
        options.configFolder = root / "config";
        options.deviceId = "benchdevice1";
        engine::Runtime runtime(options);
        runtime.makeCurrent();
        engine::Preferences::shared().setString("UNIQUE_IDENTIFIER", "abcdefghijk1");
        engine::Preferences::shared().setString("GAME_NAME", "Bench");

        for (int level = 0; level < kLevels; ++level)
            if (!StorageCommon::saveStringList(levelEntries(level), GameFileNames::levelFile(level))) {
                std::fprintf(stderr, "cannot write the level files in %s\n", root.c_str());
                return 2;
            }

        const std::string packageName = GameFileNames::gamePackageFile();
        // Collected outside the timed part, so the compared figure covers only writing and reading
        // the package.
        const auto package = forgeon::editor::files::collectGamePackage(kLevels);
        if (!forgeon::editor::files::writePackage(packageName, package)) {
            std::fprintf(stderr, "cannot write the game package in %s\n", root.c_str());
            return 2;
        }
        const fs::path packagePath = root / "data" / packageName;
        // The plain file gets the package's exact bytes, so both sides move the same amount of
        // data.
        const std::string bytes = readAll(packagePath);
        const fs::path plainPath = root / "plain.bin";

        std::vector<double> packageTimes, plainTimes, saveTimes;
        // Printed at the end, so the results of the timed reads are used.
        std::size_t checksum = 0;
        for (int r = 0; r < rounds; ++r) {
            auto t0 = Clock::now();
            const bool written = static_cast<bool>(forgeon::editor::files::writePackage(packageName, package));
            auto back = forgeon::editor::files::readPackage(packageName);
            packageTimes.push_back(millisSince(t0));
            // The sum parses as (written && back) ? size : 0, so back is only dereferenced when it
            // holds a result.
            checksum += written && back ? back->size() : 0;

            t0 = Clock::now();
            {
                // The inner block closes the stream, flushing its buffer before the file is read
                // back.
                std::ofstream out(plainPath, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
            const std::string again = readAll(plainPath);
            plainTimes.push_back(millisSince(t0));
            checksum += again.size();

            // Collecting is timed here too; this figure is only printed and doesn't enter the
            // ratio.
            t0 = Clock::now();
            if (!forgeon::editor::files::writePackage(packageName, forgeon::editor::files::collectGamePackage(kLevels)))
                return 2;
            saveTimes.push_back(millisSince(t0));
        }

        const double pkg = median(packageTimes);
        const double plain = median(plainTimes);
        // For example, 6 ms against 2 ms gives 3.0 and passes, while 12 ms against 2 ms gives 6.0
        // and exits with 1. A plain time of zero yields 0 instead of a division by zero.
        const double ratio = plain > 0 ? pkg / plain : 0.0;
        std::printf("package: %d levels x %d entries, %zu entries, %zu bytes, folder %s\n", kLevels, kEntries,
                    package.size(), bytes.size(), base.c_str());
        std::printf("package write + read (median of %d): %.3f ms\n", rounds, pkg);
        std::printf("plain write + read of the same bytes:  %.3f ms\n", plain);
        std::printf("ratio: %.2f (limit %.1f)\n", ratio, kLimit);
        std::printf("for information, a whole save (100 level files read, package written): %.3f ms\n",
                    median(saveTimes));
        std::printf("(checksum %zu)\n", checksum);
        status = ratio <= kLimit ? 0 : 1;
    }
    engine::Preferences::resetShared();
    // With an error code remove_all reports failure without throwing, so leftover files don't
    // change the exit status.
    std::error_code ec;
    fs::remove_all(root, ec);
    return status;
}
