// `forgeon dict write` and `forgeon dict dump` on the package of a 10,000-level game (15 MB), run as a
// user runs them (the real program in its own process), against `cp` and `cat` of the same
// bytes, medians of five interleaved rounds in this one run, processor time beside. The write
// still replaces its file atomically and durably; `cp` does neither, so the write is also raced
// against a durable `dd`.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchRow.h"

namespace {
namespace fs = std::filesystem;

constexpr int kLevels = 10000;
constexpr int kEntriesPerLevel = 20;
constexpr int kRounds = 5;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

bool sh(const std::string& command) { return std::system(command.c_str()) == 0; }

// Processor time (user and system) of the children that ended so far.
double childrenCpu() {
    rusage r{};
    ::getrusage(RUSAGE_CHILDREN, &r);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(r.ru_utime) + seconds(r.ru_stime);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Medians of the wall time and, beside it, of the processor time each command took (the machine's
// load swings the first; the second says how much work the command itself did).
struct Timed {
    double wall = 0, cpu = 0;
    std::string text() const { return bench::seconds(wall) + " (CPU " + bench::seconds(cpu) + ")"; }
};

std::pair<Timed, Timed> race(const std::string& ours, const std::string& theirs) {
    std::vector<double> a, b, aCpu, bCpu;
    const auto run = [](const std::string& command, std::vector<double>& wall, std::vector<double>& cpu) {
        const double c0 = childrenCpu(), t0 = now();
        if (!sh(command)) std::exit(2);
        wall.push_back(now() - t0);
        cpu.push_back(childrenCpu() - c0);
    };
    for (int i = 0; i < kRounds; ++i) {
        run(ours, a, aCpu);
        run(theirs, b, bCpu);
    }
    return {{median(a), median(aCpu)}, {median(b), median(bCpu)}};
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("forgeon-bench-dict-" + std::to_string(::getpid()));
    fs::create_directories(root);
    {
        std::ofstream entries(root / "entries.txt", std::ios::binary);
        for (int level = 0; level < kLevels; ++level)
            for (int e = 0; e < kEntriesPerLevel; ++e)
                entries << "FOREST_LEVEL_DATA_" << level << "_ENEMY_SPAWN_DATA#" << e << "\tENEMY_SPAWN_DATA#" << e
                        << "#3#1#15#30#2#TRUE\n";
    }
    const std::string exe = FORGEON_EXE;
    const std::string dir = "'" + root.string() + "'";
    if (!sh("'" + exe + "' dict write " + dir + "/package < " + dir + "/entries.txt")) return 2;
    const auto bytes = fs::file_size(root / "package");

    bool ok = true;
    const auto [writeOurs, cp] = race("'" + exe + "' dict write " + dir + "/package < " + dir + "/entries.txt",
                                      "cp " + dir + "/entries.txt " + dir + "/copy");
    ok &= bench::row("forgeon dict write, 10,000 levels (" + std::to_string(bytes >> 20) + " MiB)", writeOurs.text(),
                     "cp " + cp.text(), writeOurs.wall / cp.wall, 2.0);
    // The write is durable (synced before it replaces the file); a durable copy shows how much of
    // its time is the disk's.
    const auto [writeAgain, dd] = race("'" + exe + "' dict write " + dir + "/package < " + dir + "/entries.txt",
                                       "dd if=" + dir + "/entries.txt of=" + dir + "/copy bs=1M conv=fsync status=none");
    ok &= bench::row("forgeon dict write, 10,000 levels, against a durable copy", writeAgain.text(),
                     "dd conv=fsync " + dd.text(), writeAgain.wall / dd.wall, 2.0);
    const auto [dumpOurs, cat] = race("'" + exe + "' dict dump " + dir + "/package > " + dir + "/dump.txt",
                                      "cat " + dir + "/entries.txt > " + dir + "/cat.txt");
    ok &= bench::row("forgeon dict dump, 10,000 levels", dumpOurs.text(), "cat " + cat.text(), dumpOurs.wall / cat.wall,
                     2.0);
    std::error_code ec;
    fs::remove_all(root, ec);
    return ok ? 0 : 1;
}
