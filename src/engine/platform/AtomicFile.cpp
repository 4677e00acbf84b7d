/*
 * Replaces a file by building a complete copy beside it and renaming that over the target. The
 * one-piece call goes through the piecewise one, which works in a fixed order: create, set the
 * mode, write, fsync, close, rename, sync the folder. When one of these steps fails before the
 * rename is done, the temporary is unlinked and the status carries the system's error text, with
 * the target untouched. The test hook is a single process-wide atomic that stays set until it is
 * changed.
 */
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileWrite.h"
#include "engine/platform/FolderSync.h"
#include "engine/platform/Writeback.h"

#include "engine/core/ClassWideState.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

std::atomic<AtomicFile::FailStep> gFailStep{AtomicFile::FailStep::None};

bool shouldFail(AtomicFile::FailStep step) { return gFailStep.load() == step; }

std::string describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

mode_t currentUmask() {
    // umask can only be read by setting it; restore it at once.
    mode_t old = ::umask(0);
    ::umask(old);
    return old;
}

// An explicit mode wins, then the bits of an existing regular file, then the default: with a umask
// of 022, 0666 becomes 0644. The umask is taken off by hand because fchmod does not apply it.
mode_t modeFor(const std::filesystem::path& target, const AtomicWriteOptions& options) {
    if (options.mode) return *options.mode;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0666 & ~currentUmask();
}

}  // namespace

void AtomicFile::failAtForTests(FailStep step) { gFailStep.store(step); }

bool AtomicFile::isTemporaryName(std::string_view fileName) {
    return fileName.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix;
}

WriteStatus AtomicFile::write(const std::filesystem::path& target, std::string_view bytes,
                              const AtomicWriteOptions& options) {
    return writePieces(target, [&](const Put& put) { return put(bytes); }, options);
}

WriteStatus AtomicFile::writePieces(const std::filesystem::path& target, const std::function<bool(const Put&)>& produce,
                                    const AtomicWriteOptions& options) {
    if (target.filename().empty())
        return WriteStatus::failure("cannot write " + target.string() + ": not a file path");
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    // The temporary sits in the target's own folder because rename cannot cross file systems.
    // mkstemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // copy.
    std::string pattern = (folder / (std::string(kTemporaryPrefix) + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> tmpName(pattern.begin(), pattern.end());
    tmpName.push_back('\0');

    int fd = shouldFail(FailStep::Create) ? (errno = EIO, -1) : ::mkstemp(tmpName.data());
    if (fd < 0) return WriteStatus::failure(describe("cannot create a temporary file for", target, errno));
    const std::filesystem::path tmpPath(tmpName.data());

    auto abandon = [&](const std::string& what) {
        // Saved first, since close and unlink may overwrite errno before the message is built.
        int err = errno;
        ::close(fd);
        ::unlink(tmpPath.c_str());
        return WriteStatus::failure(describe(what, target, err));
    };

    if (::fchmod(fd, modeFor(target, options)) != 0) return abandon("cannot set the mode of");
    off_t written = 0;
    const Put put = [&](std::string_view bytes) {
        // The pieces before this one start for the disk now, without waiting, so the sync at the
        // end finds little left to do (a file written in one piece just gets the sync).
        if (written > 0) startWriteback(fd, written);
        if (!writeAll(fd, bytes)) return false;
        // Counts whole pieces only: after puts of 100 and 50 bytes, a third put starts writeback
        // with 150.
        written += static_cast<off_t>(bytes.size());
        return true;
    };
    if (shouldFail(FailStep::Write) || !produce(put)) {
        if (shouldFail(FailStep::Write)) errno = ENOSPC;
        return abandon("cannot write");
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (shouldFail(FailStep::Sync) || ::fsync(fd) != 0) {
        if (shouldFail(FailStep::Sync)) errno = EIO;
        return abandon("cannot flush");
    }
    // The descriptor must not be closed a second time, so this failure unlinks by itself instead
    // of going through abandon.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpPath.c_str());
        return WriteStatus::failure(describe("cannot close", target, err));
    }
    if (shouldFail(FailStep::Rename) || ::rename(tmpPath.c_str(), target.c_str()) != 0) {
        int err = shouldFail(FailStep::Rename) ? EXDEV : errno;
        ::unlink(tmpPath.c_str());
        return WriteStatus::failure(describe("cannot replace", target, err));
    }
    syncFolder(folder);
    return {};
}

namespace {
// Back to the start after every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = ClassWideState::addService([] { AtomicFile::failAtForTests(AtomicFile::FailStep::None); });
}  // namespace

}  // namespace engine
