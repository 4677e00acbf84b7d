#include "engine/platform/TemporarySweep.h"

#include "engine/core/ClassWideState.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// The folders this process holds, by path, each an open descriptor carrying the shared lock.
struct Holds {
    std::mutex mutex;
    std::map<std::filesystem::path, int> fds;
};

Holds& holds() {
    static Holds h;
    return h;
}

// A game folder is shallow; the bound only keeps a strange tree from making start-up slow.
constexpr int kMaxDepth = 4;

std::size_t removeTemporaries(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(folder, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        if (!AtomicFile::isTemporaryName(it->path().filename().string())) continue;
        std::error_code rmEc;
        if (std::filesystem::remove(it->path(), rmEc)) ++removed;
        else spdlog::warn("cannot remove the stale temporary {}: {}", it->path().string(), rmEc.message());
    }
    return removed;
}

}  // namespace

TemporarySweep::Outcome TemporarySweep::claimAndSweep(const std::filesystem::path& folder) {
    Outcome outcome;
    std::error_code ec;
    const std::filesystem::path key = std::filesystem::weakly_canonical(folder, ec);
    std::lock_guard lock(holds().mutex);
    if (holds().fds.count(key) != 0) return outcome;  // already held: this process may be writing there
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return outcome;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        outcome.swept = true;
        outcome.removed = removeTemporaries(folder);
        if (outcome.removed > 0) spdlog::info("removed {} stale temporary files in {}", outcome.removed, folder.string());
    }
    // Shared from now on, so that a second process beside this one never sweeps under it.
    ::flock(fd, LOCK_SH);
    holds().fds[key] = fd;
    return outcome;
}

void TemporarySweep::releaseForTests() {
    std::lock_guard lock(holds().mutex);
    for (const auto& [path, fd] : holds().fds) ::close(fd);
    holds().fds.clear();
}

namespace {
// Back to the start after every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = ClassWideState::addService(&TemporarySweep::releaseForTests);
}  // namespace

}  // namespace engine
