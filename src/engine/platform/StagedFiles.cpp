/*
 * Moves a batch of files through three states: one open entry held in `fd_` and `open_`, a queue
 * in `entries_`, and finally the renamed targets. An entry passes from the first to the second
 * when it is finished, and an open one is discarded as soon as another begins or the batch
 * commits. Commit syncs the whole queue before the first rename, so a sync failure leaves the
 * targets untouched.
 */
#include "engine/platform/StagedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileWrite.h"
#include "engine/platform/Writeback.h"

namespace engine {
namespace {

std::string describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

// Syncs in flight at once during a commit.
constexpr std::size_t kSyncThreads = 16;

// Reopens by path because the writing descriptor is already closed; fdatasync works on the file
// itself, so a read-only descriptor flushes data written through another one.
bool syncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

StagedFiles::~StagedFiles() { abandon(); }

Status StagedFiles::begin(const std::filesystem::path& target) {
    dropEntry();
    std::filesystem::path folder = target.parent_path();
    // A bare name such as "a.bin" has an empty parent. The temporary must share the target's
    // folder, since rename cannot cross file systems.
    if (folder.empty()) folder = ".";
    std::string pattern =
        (folder / (std::string(AtomicFile::kTemporaryPrefix) + target.filename().string() + ".XXXXXX")).string();
    // mkostemp overwrites the X's in place, so `pattern` holds the real name afterwards.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return Status::failure(describe("cannot create a temporary file for", target, errno));
    // New files get the usual bits (mkstemp makes them 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    fd_ = fd;
    open_ = Entry{pattern, target};
    return Status::success();
}

Status StagedFiles::append(std::string_view bytes) {
    if (fd_ < 0) return Status::failure("no entry is open");
    if (!writeAll(fd_, bytes)) {
        const int err = errno;
        dropEntry();
        return Status::failure(describe("cannot write", open_.target, err));
    }
    bytes_ += bytes.size();
    return Status::success();
}

Status StagedFiles::finishEntry() {
    if (fd_ < 0) return Status::failure("no entry is open");
    // Starts writeback now without waiting, so the commit's sync finds little left to do.
    startWriteback(fd_, 0);
    const int fd = fd_;
    // Cleared before the close, so a failed close is never repeated on a number the system may
    // have reused.
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(open_.temp.c_str());
        return Status::failure(describe("cannot close", open_.target, err));
    }
    entries_.push_back(std::move(open_));
    open_ = {};
    return Status::success();
}

void StagedFiles::dropEntry() {
    // `fd_` alone tells whether an entry is open, which makes this harmless to call at any time.
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(open_.temp.c_str());
    open_ = {};
}

Status StagedFiles::commit() {
    dropEntry();
    // One pass that makes every new file durable before any of them replaces its target. The
    // syncs run side by side, so the file system commits them together in a few journal
    // transactions instead of one each.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::size_t failedIndex = 0;
    int failedErrno = 0;
    std::mutex failure;
    auto work = [&] {
        // Each worker claims a distinct index; after a failure no new sync starts, but those
        // running finish.
        for (std::size_t i = next++; i < entries_.size() && !failed; i = next++) {
            if (syncPath(entries_[i].temp, O_RDONLY)) continue;
            std::lock_guard lock(failure);
            if (!failed.exchange(true)) {
                failedErrno = errno;
                failedIndex = i;
            }
        }
    };
    // 3 entries give no helper, 40 give 10, and 64 or more give 16; the calling thread works
    // through the queue too.
    const std::size_t helpers = std::min<std::size_t>(kSyncThreads, entries_.size() / 4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    if (failed) {
        // Copied because `abandon` clears the queue it lives in.
        const auto target = entries_[failedIndex].target;
        abandon();
        return Status::failure(describe("cannot flush", target, failedErrno));
    }
    // A set, so a folder shared by many targets is synced once.
    std::set<std::filesystem::path> folders;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (::rename(e.temp.c_str(), e.target.c_str()) != 0) {
            const int err = errno;
            const auto target = e.target;
            // Entries before `i` are already in place and have no temporary left. If the third of
            // five fails, `abandon` unlinks the temporaries of the third to fifth.
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i));
            abandon();
            return Status::failure(describe("cannot replace", target, err));
        }
        std::filesystem::path folder = e.target.parent_path();
        folders.insert(folder.empty() ? std::filesystem::path(".") : folder);
    }
    entries_.clear();
    // The renames themselves become durable with their folders; a failure cannot undo them.
    for (const auto& folder : folders) syncPath(folder, O_RDONLY | O_DIRECTORY);
    return Status::success();
}

void StagedFiles::abandon() {
    dropEntry();
    for (const auto& e : entries_) ::unlink(e.temp.c_str());
    entries_.clear();
}

}  // namespace engine
