// Start-up in a window at 1280x720 under llvmpipe: the editor (the forest scene in edit mode, the
// first scene a person builds in) from launch to its first frame shown, against an empty SDL
// window with an OpenGL 3.3 core context showing one cleared frame (bench/peers/empty_window.cpp).
// Both are whole processes that show one frame and end (`forgeon --frames 1`), started alike,
// interleaved, medians of seven rounds; with the navigation-mesh cache warm (filled by an untimed
// run) and cold (an empty cache folder every run). Peak memory is printed beside.
//   (starts its own Xvfb when DISPLAY is unset)

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRow.h"
#include "Xvfb.h"

namespace {
namespace fs = std::filesystem;

constexpr int kRounds = 7;

struct Run {
    double seconds = -1;
    long peakKiB = 0;
};

// Runs the program with FORGEON_CACHE_DIR set to `cache` (when not empty); its output is dropped.
Run run(const std::vector<std::string>& words, const fs::path& cache) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!cache.empty()) ::setenv("FORGEON_CACHE_DIR", cache.c_str(), 1);
        if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
            std::_Exit(126);
        std::vector<char*> argv;
        for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), usage.ru_maxrss};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string described(double seconds, long peakKiB) {
    char text[64];
    std::snprintf(text, sizeof text, "%s, %ld MB peak", bench::seconds(seconds).c_str(), peakKiB / 1024);
    return text;
}

}  // namespace

int main() {
    const pid_t xvfb = std::getenv("DISPLAY") ? -1 : bench::startXvfb();
    const fs::path root = fs::temp_directory_path() / ("forgeon-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    const std::vector<std::string> editor = {FORGEON_EXE,   "--scene",    "ForestScene",
                                             "--frames",    "1",          "--data-dir",
                                             (root / "data").string(), "--config-dir", (root / "config").string()};
    const std::vector<std::string> empty = {FORGEON_PEER_EMPTY_WINDOW};
    const fs::path warm = root / "warm-cache";
    bool ok = run(editor, warm).seconds > 0 && run(empty, {}).seconds > 0;  // fills the warm cache
    std::vector<double> ours, oursCold, peer;
    long peakWarm = 0, peakCold = 0, peakPeer = 0;
    for (int round = 0; ok && round < kRounds; ++round) {
        const Run p = run(empty, {});
        const Run w = run(editor, warm);
        fs::remove_all(root / "cold-cache");
        const Run c = run(editor, root / "cold-cache");
        ok = p.seconds > 0 && w.seconds > 0 && c.seconds > 0;
        peer.push_back(p.seconds);
        ours.push_back(w.seconds);
        oursCold.push_back(c.seconds);
        peakPeer = std::max(peakPeer, p.peakKiB);
        peakWarm = std::max(peakWarm, w.peakKiB);
        peakCold = std::max(peakCold, c.peakKiB);
    }
    if (ok) {
        const std::string peerText = "empty SDL + GL 3.3 window " + described(median(peer), peakPeer);
        ok &= bench::row("editor's first window frame, navigation-mesh cache warm", described(median(ours), peakWarm),
                         peerText, median(ours) / median(peer), 2.0);
        ok &= bench::row("editor's first window frame, navigation-mesh cache cold",
                         described(median(oursCold), peakCold), peerText, median(oursCold) / median(peer), 2.0);
    } else {
        bench::row("editor's first window frame", "no window", "empty SDL + GL 3.3 window", 99, 2.0);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    if (xvfb > 0) {
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
    }
    return ok ? 0 : 1;
}
