// Packing a game folder: CompressZip's packer against the system's `zip -q -6` on the same
// 200 files (8 MB in all). Prints both times; fails when ours is more than 1.2 times slower.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "net/ZipArchive.h"

namespace {

constexpr int kFiles = 200;
constexpr std::size_t kTotalBytes = 8u * 1024 * 1024;
// An odd count gives the median a true middle sample, index 2 of 5.
constexpr int kRounds = 5;

// Text-like content that deflate can shrink but not trivially: words drawn at random.
void makeFolder(const std::filesystem::path& folder) {
    // The fixed seed repeats the same content on every run with the same standard library, so
    // results stay comparable.
    std::mt19937 rng(42);
    const std::vector<std::string> words = {"ENEMY_SPAWN_DATA#", "FOREST", "LEVEL", "=", "12", "TRUE", "\n",
                                            "PLAYERS_STUFF_CODE", "0.25", "ambient", "#", "fog", "VOLCANO"};
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < kFiles; ++i) {
        std::string content;
        // Integer division gives 41,943 bytes a file, 8,388,600 in all, 8 short of kTotalBytes.
        const std::size_t want = kTotalBytes / kFiles;
        while (content.size() < want) {
            // Files 0, 10, 20 and so on, 20 of the 200, get random bytes that deflate can hardly
            // shrink.
            if (i % 10 == 0) {
                content += static_cast<char>(byte(rng));  // a few pictures' worth of noise
            } else {
                content += words[pick(rng)];
            }
        }
        // The last word may overshoot the target, so the content is cut to the exact size.
        content.resize(want);
        std::ofstream(folder / ("file_" + std::to_string(i) + ".dat"), std::ios::binary) << content;
    }
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
    const auto root = std::filesystem::temp_directory_path() / ("forgeon-bench-zip-" + std::to_string(::getpid()));
    const auto folder = root / "data";
    std::filesystem::create_directories(folder);
    makeFolder(folder);

    std::vector<double> ours, theirs;
    for (int round = 0; round < kRounds; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string error = net::ZipArchive::pack(folder, "ours.zip");
        const auto t1 = std::chrono::steady_clock::now();
        if (!error.empty()) {
            std::fprintf(stderr, "packing failed: %s\n", error.c_str());
            return 2;
        }
        // The archive lands inside the folder being packed, so it is moved out before zip's * or
        // the next round could pick it up as input. The move comes after t1 and is not timed.
        std::filesystem::rename(folder / "ours.zip", root / "ours.zip");

        const std::string command = "cd '" + folder.string() + "' && zip -q -6 '" + (root / "zip.zip").string() + "' *";
        // zip updates an archive that already exists, so the last round's is removed to make each
        // round start afresh. In the first round there is nothing to remove, which is not an
        // error.
        std::filesystem::remove(root / "zip.zip");
        const auto t2 = std::chrono::steady_clock::now();
        // The status is non-zero when either cd or zip fails. The time includes starting the
        // shell.
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "zip failed\n");
            return 2;
        }
        const auto t3 = std::chrono::steady_clock::now();
        ours.push_back(seconds(t1 - t0));
        theirs.push_back(seconds(t3 - t2));
    }
    // Each list is sorted on its own, so the two medians may come from different rounds.
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    const double a = ours[kRounds / 2], b = theirs[kRounds / 2];
    std::printf("files: %d, bytes: %zu, rounds: %d (median)\n", kFiles, kTotalBytes, kRounds);
    // Both sizes are those of the last round's archives.
    std::printf("CompressZip: %.3f s (%ju bytes)\n", a, static_cast<std::uintmax_t>(std::filesystem::file_size(root / "ours.zip")));
    std::printf("zip -q -6:   %.3f s (%ju bytes)\n", b, static_cast<std::uintmax_t>(std::filesystem::file_size(root / "zip.zip")));
    std::printf("ratio: %.2f (limit 1.20)\n", a / b);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    // With zip at 0.50 s, ours passes up to 0.60 s.
    return a <= 1.2 * b ? 0 : 1;
}
