/*
 * Counts entries and bytes during one unpacking and words a refusal when a limit is passed.
 * admitEntry must precede the admitBytes calls of its entry, since it resets the entry's count and
 * sets the name they report.
 */
#include "net/UnpackLimits.h"

namespace forgeon::net {
namespace {

std::string mebibytes(std::uint64_t bytes) {
    if (bytes % (1ull << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string UnpackBudget::admitEntry(std::string_view name, std::uint64_t declaredBytes) {
    if (++entries_ > limits_.maxEntries) {
        return "refused: the archive holds more than " + std::to_string(limits_.maxEntries) + " entries";
    }
    entry_ = 0;
    entryName_ = std::string(name);
    // The declared size is only compared, never added to the counts.
    if (declaredBytes > limits_.maxEntryBytes) {
        return "refused: entry '" + entryName_ + "' unpacks to more than " + mebibytes(limits_.maxEntryBytes);
    }
    return {};
}

std::string UnpackBudget::admitBytes(std::uint64_t bytes) {
    entry_ += bytes;
    total_ += bytes;
    if (entry_ > limits_.maxEntryBytes) {
        return "refused: entry '" + entryName_ + "' unpacks to more than " + mebibytes(limits_.maxEntryBytes);
    }
    return checkTotal();
}

std::string UnpackBudget::checkTotal() const {
    if (total_ > limits_.maxTotalBytes) {
        return "refused: the archive unpacks to more than " + mebibytes(limits_.maxTotalBytes);
    }
    // The division drops fractions: with 20000 packed bytes and a ratio of 100, 1999999 passes and
    // 2000000 is refused. An empty archive counts as one byte to avoid dividing by zero.
    if (total_ > limits_.ratioFloorBytes && total_ / (packed_ == 0 ? 1 : packed_) >= limits_.maxRatio) {
        return "refused: the archive unpacks to more than " + std::to_string(limits_.maxRatio) + " times its size";
    }
    return {};
}

}  // namespace forgeon::net
