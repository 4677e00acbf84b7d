#include "net/TarGzArchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/platform/AtomicFile.h"

namespace forgeon::net {
namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;  // inside the archive
    fs::path source;
    bool folder = false;
};

long long modifiedSeconds(const fs::path& p) {
    struct stat info {};
    if (::stat(p.c_str(), &info) != 0) return 0;
    return static_cast<long long>(info.st_mtime);
}

// The folder and everything below it, folders before their contents, names in byte order.
std::string gather(const fs::path& folder, std::vector<Entry>& entries) {
    std::error_code ec;
    const std::string root = folder.filename().string();
    entries.push_back({root, folder, true});
    std::vector<Entry> below;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // symlink_status does not follow links, so a link is recognised and refused below, not
        // packed as its target.
        const fs::file_status st = it->symlink_status(ec);
        if (ec) break;
        const std::string name = root + "/" + fs::relative(it->path(), folder, ec).generic_string();
        if (fs::is_symlink(st)) return it->path().string() + " is a symbolic link";
        if (fs::is_directory(st)) below.push_back({name, it->path(), true});
        else if (fs::is_regular_file(st)) below.push_back({name, it->path(), false});
        else return it->path().string() + " is neither a file nor a folder";
    }
    if (ec) return "cannot list " + folder.string() + ": " + ec.message();
    // A folder's name is a prefix of the names below it, so plain string order puts it first.
    // Sorting also makes the result independent of the order in which the file system lists
    // entries.
    std::sort(below.begin(), below.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    entries.insert(entries.end(), below.begin(), below.end());
    return {};
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};
using Writer = std::unique_ptr<archive, ArchiveFree>;

std::string failure(archive* a, const std::string& what) {
    const char* why = archive_error_string(a);
    return what + (why ? std::string(": ") + why : std::string());
}

// One entry: its header (owner root, mode 0755 for folders and programs, else 0644), then its bytes.
std::string writeEntry(archive* a, const Entry& e, std::vector<char>& buffer) {
    std::error_code ec;
    std::int64_t size = 0;
    unsigned mode = 0755;
    if (!e.folder) {
        size = static_cast<std::int64_t>(fs::file_size(e.source, ec));
        if (ec) return "cannot read " + e.source.string() + ": " + ec.message();
        const fs::perms p = fs::status(e.source, ec).permissions();
        mode = (p & fs::perms::owner_exec) != fs::perms::none ? 0755 : 0644;
    }
    std::unique_ptr<archive_entry, EntryFree> header(archive_entry_new());
    archive_entry_set_pathname(header.get(), e.name.c_str());
    archive_entry_set_filetype(header.get(), e.folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(header.get(), mode);
    archive_entry_set_size(header.get(), size);
    archive_entry_set_mtime(header.get(), std::max<long long>(0, modifiedSeconds(e.source)), 0);
    archive_entry_set_uid(header.get(), 0);
    archive_entry_set_gid(header.get(), 0);
    if (archive_write_header(a, header.get()) != ARCHIVE_OK) return failure(a, "cannot add " + e.name);
    if (e.folder) return {};
    std::ifstream in(e.source, std::ios::binary);
    if (!in) return "cannot open " + e.source.string();
    // A file that grew while it was read would not match its header; the header wins.
    for (std::int64_t left = size; left > 0;) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size())));
        if (!in.read(buffer.data(), static_cast<std::streamsize>(want))) return "cannot read " + e.source.string();
        if (archive_write_data(a, buffer.data(), want) != static_cast<la_ssize_t>(want))
            return failure(a, "cannot write the archive");
        left -= static_cast<std::int64_t>(want);
    }
    return {};
}

// The entries as a gzip-compressed ustar stream on `fd`.
std::string writeArchive(int fd, const std::vector<Entry>& entries, int level) {
    Writer a(archive_write_new());
    if (!a) return "cannot start the archive";
    const std::string levelText = std::to_string(std::clamp(level, 1, 9));
    if (archive_write_set_format_ustar(a.get()) != ARCHIVE_OK || archive_write_add_filter_gzip(a.get()) != ARCHIVE_OK ||
        archive_write_set_filter_option(a.get(), "gzip", "compression-level", levelText.c_str()) != ARCHIVE_OK ||
        archive_write_open_fd(a.get(), fd) != ARCHIVE_OK)
        return failure(a.get(), "cannot start the archive");
    std::vector<char> buffer(1u << 20);
    for (const Entry& e : entries)
        if (std::string err = writeEntry(a.get(), e, buffer); !err.empty()) return err;
    if (archive_write_close(a.get()) != ARCHIVE_OK) return failure(a.get(), "cannot finish the archive");
    return {};
}

}  // namespace

std::string TarGzArchive::packFolder(const fs::path& folder, const fs::path& archive, int level) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    std::vector<Entry> entries;
    if (std::string err = gather(folder, entries); !err.empty()) return err;

    const fs::path temporary = archive.parent_path() / (std::string(engine::AtomicFile::kTemporaryPrefix) +
                                                        archive.filename().string() + "." + std::to_string(::getpid()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temporary.string() + ": " + std::strerror(errno);
    auto abandon = [&](std::string why) {
        ::close(fd);
        fs::remove(temporary, ec);
        return why;
    };
    if (std::string err = writeArchive(fd, entries, level); !err.empty()) return abandon(err);
    if (::fsync(fd) != 0) return abandon("cannot flush " + archive.string() + ": " + std::strerror(errno));
    ::close(fd);
    fs::rename(temporary, archive, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return "cannot move the archive into place as " + archive.string();
    }
    return {};
}

}  // namespace forgeon::net
