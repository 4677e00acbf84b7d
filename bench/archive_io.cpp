// The archive forms against the tools a user would pick, on the same 200 files (8 MB) in one
// run, medians of five rounds:
//   packing (CompressZip's packer)    against `zip -q -6`, and its peak memory on a 64 MB folder
//   unpacking: `forgeon restore` of a backup of the files, a whole process, against `unzip -q -o`
//   `forgeon import` of a game of those files over the same game, a whole process, against
//                                     `unzip -o` over the same files
//   reading the directory stream      against `tar xzf` of the same files
// The commands and their peers are started alike (fork and exec, no shell). Ours leave every file
// whole after a crash (one sync at the end, then each moved into place); the peers do not sync at
// all.

#include <sys/resource.h>
#include <sys/wait.h>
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

#include "BenchRow.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "net/DataBackup.h"
#include "net/DirectoryStream.h"
#include "net/ZipArchive.h"

namespace {
namespace fs = std::filesystem;

constexpr int kFiles = 200;
constexpr std::size_t kTotalBytes = 8u * 1024 * 1024;
constexpr int kRounds = 5;

// Text-like content that deflate can shrink but not trivially: words drawn at random, and one
// file in ten of noise, like the pictures of a game.
void makeFolder(const fs::path& folder, int files, std::size_t total) {
    fs::create_directories(folder);
    std::mt19937 rng(42);
    const std::vector<std::string> words = {"ENEMY_SPAWN_DATA#", "FOREST", "LEVEL", "=", "12", "TRUE", "\n",
                                            "PLAYERS_STUFF_CODE", "0.25", "ambient", "#", "fog", "VOLCANO"};
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < files; ++i) {
        std::string content;
        const std::size_t want = total / files;
        while (content.size() < want) {
            if (i % 10 == 0) content += static_cast<char>(byte(rng));
            else content += words[pick(rng)];
        }
        content.resize(want);
        std::ofstream(folder / ("file_" + std::to_string(i) + ".dat"), std::ios::binary) << content;
    }
}

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

bool sh(const std::string& command) { return std::system(command.c_str()) == 0; }

// Runs a program as a user's shell would start it, without the shell; its output is dropped.
bool run(const std::vector<std::string>& words) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) std::_Exit(126);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Median seconds of `rounds` runs of each, interleaved so both see the same machine. The disk is
// synced before each run (untimed): otherwise our one sync would also pay for writing out the
// bytes the peer left unsynced just before.
// `clear` empties the outputs before each run, untimed.
std::pair<double, double> race(const std::function<bool()>& ours, const std::function<bool()>& theirs,
                               const std::function<void()>& clear = [] {}) {
    std::vector<double> a, b;
    for (int i = 0; i < kRounds; ++i) {
        clear();
        ::sync();
        double t0 = now();
        if (!ours()) std::exit(2);
        a.push_back(now() - t0);
        clear();
        ::sync();
        t0 = now();
        if (!theirs()) std::exit(2);
        b.push_back(now() - t0);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[kRounds / 2], b[kRounds / 2]};
}

// Peak resident memory (KiB) of a child process that runs `work` and exits.
long childPeakKiB(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        std::_Exit(0);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

// Memory packing `folder` adds to a process (a child that packs against one that does not).
double packPeakMiB(const fs::path& folder) {
    const long idle = childPeakKiB([] {});
    const long packing = childPeakKiB([&] {
        if (!forgeon::net::ZipArchive::pack(folder, "peak.zip").empty()) std::_Exit(2);
    });
    fs::remove(folder / "peak.zip");
    return static_cast<double>(std::max(0L, packing - idle)) / 1024.0;
}

// The files of `folder` as the levels of a game named "Game" of the profile "UID1", copied into
// the folder `into`.
std::vector<fs::path> gameFiles(const fs::path& folder, const fs::path& into) {
    fs::create_directories(into);
    std::vector<fs::path> files;
    for (int i = 0; i < kFiles; ++i) {
        const fs::path named = into / ("UID1_GAME_LEVELS_" + std::to_string(i) + "_Game");
        if (!fs::exists(named)) fs::copy_file(folder / ("file_" + std::to_string(i) + ".dat"), named);
        files.push_back(named);
    }
    return files;
}

// A data and configuration folder below `home` whose profile owns that game, holding its files.
bool profileWithGame(const fs::path& home, const fs::path& source) {
    fs::remove_all(home);
    fs::create_directories(home / "data");
    engine::Folders::configure({home / "data", home / "config"});
    engine::Preferences::resetShared();
    engine::Preferences::shared().setString("UNIQUE_IDENTIFIER", "UID1");
    engine::Preferences::shared().setString("GAME_NAME", "Game");
    engine::Preferences::resetShared();
    for (const auto& file : gameFiles(source, source.parent_path() / "game-files")) fs::copy_file(file, home / "data" / file.filename());
    return fs::exists(home / "config");
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("forgeon-bench-archive-" + std::to_string(::getpid()));
    const fs::path data = root / "data";
    makeFolder(data, kFiles, kTotalBytes);
    engine::Folders::configure({root, root / "config"});
    bool ok = true;

    // Packing.
    const auto [packOurs, packZip] = race(
        [&] {
            if (!forgeon::net::ZipArchive::pack(data, "ours.zip").empty()) return false;
            fs::rename(data / "ours.zip", root / "ours.zip");
            return true;
        },
        [&] {
            fs::remove(root / "zip.zip");
            return sh("cd '" + data.string() + "' && zip -q -6 '" + (root / "zip.zip").string() + "' *");
        });
    ok &= bench::row("packing 200 files, 8 MB", bench::seconds(packOurs), "zip -q -6 " + bench::seconds(packZip),
                     packOurs / packZip, 1.1);

    const fs::path big = root / "big";
    makeFolder(big, 64, 64u << 20);
    const double small = packPeakMiB(data);
    const double large = packPeakMiB(big);
    char mem[96];
    std::snprintf(mem, sizeof mem, "8 MB folder: %.1f MiB, 64 MB folder: %.1f MiB", small, large);
    ok &= bench::row("packing memory (peak added, MiB)", mem, "bounded: 16 MiB", large / 16.0, 1.0);
    fs::remove_all(big);

    // Unpacking as whole processes: restoring a backup of the 200 files into an empty data folder.
    const std::string exe = FORGEON_EXE;
    const fs::path home = root / "home";
    const fs::path restoreData = home / "data", restoreConfig = home / "config";
    const fs::path backup = root / "backup.zip";
    if (!forgeon::net::ZipArchive::packFiles(gameFiles(data, root / "game-files"), backup).empty()) return 2;
    const auto [unpackOurs, unpackZip] = race(
        [&] {
            return run({exe, "restore", backup.string(), "--data-dir", restoreData.string(), "--config-dir",
                        restoreConfig.string()});
        },
        [&] { return run({"unzip", "-q", "-o", backup.string(), "-d", (root / "unzip-out").string()}); },
        [&] {
            fs::remove_all(home);
            fs::create_directories(restoreData);
            fs::remove_all(root / "unzip-out");
        });
    ok &= bench::row("unpacking 200 files, 8 MB (forgeon restore)", bench::seconds(unpackOurs),
                     "unzip " + bench::seconds(unpackZip), unpackOurs / unpackZip, 1.5);

    // Importing a game of the 200 files over the same game: the files it replaces are backed up.
    const fs::path game = root / "game.zip";
    if (!profileWithGame(home, data) ||
        !run({exe, "export", game.string(), "--data-dir", restoreData.string(), "--config-dir", restoreConfig.string()}) ||
        !run({"unzip", "-q", "-o", game.string(), "-d", (root / "unzip-over").string()}))
        return 2;
    const auto [importOurs, importZip] = race(
        [&] {
            return run({exe, "import", game.string(), "--data-dir", restoreData.string(), "--config-dir",
                        restoreConfig.string()});
        },
        // The peer replaces the same files too: unzip -o over a folder that holds them already.
        [&] { return run({"unzip", "-q", "-o", game.string(), "-d", (root / "unzip-over").string()}); });
    ok &= bench::row("forgeon import of a 200-file game over itself, 8 MB", bench::seconds(importOurs),
                     "unzip -o over the same files " + bench::seconds(importZip), importOurs / importZip, 1.5);

    // The directory stream of the same files against a tar.gz of them.
    if (!forgeon::net::DirectoryStream::write(data, root / "stream.gz") ||
        !sh("cd '" + data.string() + "' && tar czf '" + (root / "files.tar.gz").string() + "' *"))
        return 2;
    const auto [streamOurs, tarTime] = race(
        [&] { return forgeon::net::DirectoryStream::read(root / "stream.gz", root / "stream-out", {}).ok(); },
        [&] { return sh("tar xzf '" + (root / "files.tar.gz").string() + "' -C '" + (root / "tar-out").string() + "'"); },
        [&] {
            fs::remove_all(root / "stream-out");
            fs::remove_all(root / "tar-out");
            fs::create_directories(root / "tar-out");
        });
    ok &= bench::row("reading the directory stream, 200 files", bench::seconds(streamOurs),
                     "tar xzf " + bench::seconds(tarTime), streamOurs / tarTime, 1.5);

    std::error_code ec;
    fs::remove_all(root, ec);
    return ok ? 0 : 1;
}
