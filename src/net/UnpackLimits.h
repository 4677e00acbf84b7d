#pragma once
// Bounds on what one archive may unpack to, so a small hostile file (a "bomb") cannot fill the
// disk or the memory. Both unpackers check what an archive declares before they write anything,
// and count the bytes that actually arrive while they stream, since declarations can lie.

#include <cstdint>
#include <string>
#include <string_view>

namespace forgeon::net {

struct UnpackLimits {
    std::uint64_t maxTotalBytes = 256ull << 20;  // all entries together
    std::uint64_t maxEntryBytes = 64ull << 20;   // one entry
    std::uint64_t maxEntries = 4096;
    // Unpacked bytes per packed byte, over the whole archive; game files (text and pictures)
    // stay far below it, while a bomb's zeros are a thousand to one.
    std::uint64_t maxRatio = 100;
    // Archives unpacking to less than this pass any ratio (a few small, very regular files).
    std::uint64_t ratioFloorBytes = 1ull << 20;
};

// Running account of one unpacking against its limits. Every check returns "" or the refusal.
class UnpackBudget {
public:
    UnpackBudget(const UnpackLimits& limits, std::uint64_t packedBytes) : limits_(limits), packed_(packedBytes) {}

    // A new entry announcing `declaredBytes`; counts it against the entry limit.
    std::string admitEntry(std::string_view name, std::uint64_t declaredBytes);
    // `bytes` more arrived for the current entry.
    std::string admitBytes(std::uint64_t bytes);

    std::uint64_t total() const { return total_; }

private:
    std::string checkTotal() const;

    UnpackLimits limits_;
    std::uint64_t packed_;
    std::uint64_t entries_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t entry_ = 0;
    std::string entryName_;
};

}  // namespace forgeon::net
