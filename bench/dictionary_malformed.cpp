// Refusing malformed dictionary files: each case is a few kilobytes whose count or length
// claims far more than the file holds. Prints the slowest decode per case and the growth of the
// process's peak memory; exits 1 when a refusal takes more than 5 ms or memory grows by more
// than 16 MB (an allocation sized by the claim would take gigabytes).
//
//   bench_dictionary_malformed [rounds]
#include "storage/DictionaryCodec.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string count(std::uint32_t n) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return s;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Case {
    const char* name;
    std::string bytes;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const std::string filler(4096, 'a');
    const std::vector<Case> cases = {
        {"huge count", count(0x7FFFFFFF) + filler},
        {"huge key length", count(1) + std::string("\xFF\xFF\xFF\xFF\x07", 5) + filler},
        {"huge value length", count(1) + std::string("\x01k\xFF\xFF\xFF\x7F", 6) + filler},
        {"overlong varint", count(1) + std::string(6, '\x80') + filler},
        {"truncated pairs", count(1000) + std::string(2000, '\x01')},
    };
    const long before = peakKilobytes();
    bool ok = true;
    for (const auto& c : cases) {
        double slowest = 0;
        for (int r = 0; r < rounds; ++r) {
            auto start = Clock::now();
            auto decoded = forgeon::storage::DictionaryCodec::decode(c.bytes);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            slowest = std::max(slowest, ms);
            if (decoded) {
                std::printf("%-18s ACCEPTED (a malformed file must be refused)\n", c.name);
                return 1;
            }
        }
        std::printf("%-18s %6zu bytes  slowest refusal %.3f ms\n", c.name, c.bytes.size(), slowest);
        ok = ok && slowest <= 5.0;
    }
    const long grownKb = peakKilobytes() - before;
    std::printf("peak memory growth %ld KB\n", grownKb);
    ok = ok && grownKb <= 16 * 1024;
    return ok ? 0 : 1;
}
