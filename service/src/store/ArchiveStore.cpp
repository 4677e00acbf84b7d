/*
 * Keeps uploads as files that become visible only when complete. Bytes go into a temporary file in
 * incomingDir_, keep syncs it and renames it into versionDir_ under a random token, and publish
 * hard-links that version and renames the link over the public name in archiveDir_. store runs
 * this whole path for bytes in memory, while a caller that receives an upload in pieces uses
 * createIncoming and then keep. prepare must run first, since the other steps expect the three
 * folders to exist. State lives in the file system alone; the object holds just the paths.
 */
#include "store/ArchiveStore.h"
#include "base/RandomToken.h"


#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forgeon::service {

namespace {

// Counted in bytes, not characters, like the usual Linux limit for one path component.
constexpr std::size_t maxNameBytes = 255;

// Reads errno, so it must be called before another system call can overwrite the failed one's
// value.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes every byte, riding over short writes and interrupted calls.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write leaves the rest for the next round: 4 of 10 bytes written leaves 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A rename is only durable once its folder is synced.
bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}


// Type and size are taken from the opened descriptor, not from the path, so they describe the very
// file that will be read even if the name is moved to a newer archive meanwhile. On success the
// descriptor stays open for the caller to close.
std::optional<OpenArchive> openRegular(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return OpenArchive{fd, static_cast<std::uint64_t>(info.st_size)};
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

ArchiveStore::ArchiveStore(std::filesystem::path filesDir)
    : archiveDir_(filesDir / "gamesDataFiles"), versionDir_(filesDir / "archiveVersions"),
      incomingDir_(filesDir / ".incoming") {}

Status ArchiveStore::prepare() {
    std::error_code ec;
    for (const auto* folder : {&archiveDir_, &versionDir_, &incomingDir_}) {
        std::filesystem::create_directories(*folder, ec);
        if (ec) return failed("cannot create " + folder->string() + ": " + ec.message());
    }
    // Whatever is in .incoming belonged to uploads that never finished: nobody was told it was stored.
    for (const auto& entry : std::filesystem::directory_iterator(incomingDir_, ec)) {
        // A leftover that cannot be removed does not stop the service from starting, so its error
        // is kept apart from ec.
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
    if (ec) return failed("cannot read " + incomingDir_.string() + ": " + ec.message());
    return succeeded();
}

bool ArchiveStore::isAcceptableName(std::string_view name) {
    if (name.empty() || name.size() > maxNameBytes || name == "." || name == "..") return false;
    for (char c : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be -61 and fail the control
        // character test; as unsigned it is 195 and passes.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

Result<std::pair<int, std::filesystem::path>> ArchiveStore::createIncoming() const {
    using R = Result<std::pair<int, std::filesystem::path>>;
    std::string pattern = (incomingDir_ / "upload-XXXXXX").string();
    // mkostemp creates the file and writes its unique name over the X's in pattern, so pattern
    // holds the real path afterwards. The caller must close the descriptor and dispose of the
    // file.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return R::failure(systemError("cannot create a temporary file"));
    return R::success({fd, std::filesystem::path(pattern)});
}

Status ArchiveStore::publish(const std::string& name, const std::filesystem::path& version) {
    // A second link to the version, renamed over the published name: readers see the old or the new
    // archive, and the old one lives on as its own version.
    std::string pattern = (incomingDir_ / "link-XXXXXX").string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return failed(systemError("cannot reserve a link name"));
    ::close(fd);
    // The file only served to find an unused name; link refuses an existing target, so it has to
    // go first.
    removeQuietly(pattern);
    if (::link(version.c_str(), pattern.c_str()) != 0) return failed(systemError("cannot link the archive"));
    std::error_code ec;
    // link cannot replace an existing name but rename can, in one step, so the public name never
    // goes missing between two archives.
    std::filesystem::rename(pattern, archiveDir_ / name, ec);
    if (ec) {
        removeQuietly(pattern);
        return failed("cannot move the archive into place: " + ec.message());
    }
    if (!syncFolder(archiveDir_)) return failed(systemError("cannot sync the archive folder"));
    return succeeded();
}

// The order carries the durability: file contents are synced before the rename, the version folder
// after it, and only then is the name published. A crash in between can leave an unpublished
// version, but not a published name with unsynced contents.
Result<ArchiveVersion> ArchiveStore::keep(const std::string& name, const std::filesystem::path& incoming) {
    using R = Result<ArchiveVersion>;
    if (!isAcceptableName(name)) {
        removeQuietly(incoming);
        return R::failure("not a bare file name");
    }
    const int fd = ::open(incoming.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return R::failure(systemError("cannot open the upload"));
    struct stat info {};
    // Archives are meant for the build machines too; a kept version is never written again.
    bool good = ::fchmod(fd, 0444) == 0 && ::fstat(fd, &info) == 0 && ::fsync(fd) == 0;
    // The message is built before close, which may change errno.
    std::string problem = good ? std::string() : systemError("cannot write the archive");
    if (::close(fd) != 0 && good) {
        good = false;
        problem = systemError("cannot close the archive");
    }
    const std::string token = randomToken();
    if (good && token.empty()) {
        good = false;
        problem = "no randomness for a version name";
    }
    if (!good) {
        removeQuietly(incoming);
        return R::failure(problem);
    }
    // The random token is the file name, so two uploads of the same name do not collide here.
    const auto version = versionDir_ / token;
    std::error_code ec;
    std::filesystem::rename(incoming, version, ec);
    if (ec) {
        removeQuietly(incoming);
        return R::failure("cannot keep the archive: " + ec.message());
    }
    if (!syncFolder(versionDir_)) return R::failure(systemError("cannot sync the version folder"));
    if (auto published = publish(name, version); !published) return R::failure(published.error());
    return R::success({token, static_cast<std::uint64_t>(info.st_size)});
}

Result<ArchiveVersion> ArchiveStore::store(const std::string& name, std::string_view bytes) {
    using R = Result<ArchiveVersion>;
    // Checked before a temporary file is created, although keep checks again for callers that come
    // to it directly.
    if (!isAcceptableName(name)) return R::failure("not a bare file name");
    auto incoming = createIncoming();
    if (!incoming) return R::failure(incoming.error());
    const auto [fd, path] = incoming.value();
    const bool written = writeAll(fd, bytes);
    const std::string problem = written ? std::string() : systemError("cannot write the archive");
    ::close(fd);
    if (!written) {
        removeQuietly(path);
        return R::failure(problem);
    }
    return keep(name, path);
}

std::optional<OpenArchive> ArchiveStore::open(const std::string& name) const {
    if (!isAcceptableName(name)) return std::nullopt;
    return openRegular(archiveDir_ / name);
}

std::optional<OpenArchive> ArchiveStore::openVersion(const std::string& token) const {
    // The token becomes part of a path, so it must pass the same test as a name; a separator in it
    // could lead out of versionDir_.
    if (!isAcceptableName(token)) return std::nullopt;
    return openRegular(versionDir_ / token);
}

std::optional<std::string> ArchiveStore::load(const std::string& name) const {
    auto archive = open(name);
    if (!archive) return std::nullopt;
    std::string bytes(archive->bytes, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Reads at an explicit offset until the size seen at opening is reached: 10 bytes may
        // arrive as 6 at offset 0 and 4 at offset 6.
        const ssize_t got = ::pread(archive->fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(archive->fd);
    // An error or an early end of file leaves done short, and a partial archive is not returned.
    if (done != bytes.size()) return std::nullopt;
    return bytes;
}

// Removes just this link. If the public name still links to the same file, its contents remain
// readable there. A version already gone is no error.
void ArchiveStore::removeVersion(const std::string& token) const {
    if (!isAcceptableName(token)) return;
    std::error_code ignored;
    std::filesystem::remove(versionDir_ / token, ignored);
}

}  // namespace forgeon::service
