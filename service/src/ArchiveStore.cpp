/*
 * Keeps archives as plain files, each written aside and moved to its final name only when
 * complete. Storing checks the name, fills and syncs a temporary file in the incoming folder and
 * renames it; a failure on the way removes the temporary and returns the reason. Loading applies
 * the same name check before it touches the disk. Both need the two folders that prepare()
 * creates.
 */
#include "ArchiveStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace forgeon::service {

namespace {

constexpr std::size_t maxNameBytes = 255;

// Reads errno, so it has to run before any other call that may change it.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes every byte, riding over short writes and interrupted calls.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

ArchiveStore::ArchiveStore(std::filesystem::path filesDir)
    : archiveDir_(filesDir / "gamesDataFiles"), incomingDir_(filesDir / ".incoming") {}

Status ArchiveStore::prepare() {
    std::error_code ec;
    std::filesystem::create_directories(archiveDir_, ec);
    if (ec) return failed("cannot create " + archiveDir_.string() + ": " + ec.message());
    std::filesystem::create_directories(incomingDir_, ec);
    if (ec) return failed("cannot create " + incomingDir_.string() + ": " + ec.message());
    return succeeded();
}

bool ArchiveStore::isAcceptableName(std::string_view name) {
    if (name.empty() || name.size() > maxNameBytes || name == "." || name == "..") return false;
    for (char c : name) {
        // char may be signed: without the cast, the bytes of a UTF-8 name would be negative and
        // count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

Status ArchiveStore::store(const std::string& name, std::string_view bytes) {
    if (!isAcceptableName(name)) return failed("not a bare file name");
    std::string pattern = (incomingDir_ / "upload-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return failed(systemError("cannot create a temporary file"));
    const std::filesystem::path temporary = pattern;
    // mkstemp makes the file private; archives are meant for the build machines too.
    bool good = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The text is built before close(), which may overwrite errno.
    std::string problem = good ? std::string() : systemError("cannot write the archive");
    // A delayed write error can surface at close, so it counts as a failed store; an earlier
    // problem keeps its own message.
    if (::close(fd) != 0 && good) {
        good = false;
        problem = systemError("cannot close the archive");
    }
    if (good) {
        std::error_code ec;
        std::filesystem::rename(temporary, archiveDir_ / name, ec);
        if (!ec) return succeeded();
        problem = "cannot move the archive into place: " + ec.message();
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return failed(problem);
}

std::optional<std::string> ArchiveStore::load(const std::string& name) const {
    if (!isAcceptableName(name)) return std::nullopt;
    const auto path = archiveDir_ / name;
    std::error_code ec;
    // The error_code form turns a missing file into an empty result instead of an exception, and a
    // folder of that name is refused too.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace forgeon::service
