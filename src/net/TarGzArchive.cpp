#include "net/TarGzArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/platform/AtomicFile.h"

namespace forgeon::net {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlock = 512;
constexpr std::size_t kNameField = 100;
constexpr std::size_t kPrefixField = 155;

struct Entry {
    std::string name;  // inside the archive; folders end without "/" here
    fs::path source;
    bool folder = false;
};

// `value` in octal, right-aligned in `width - 1` digits and a NUL, as ustar numbers are written.
bool putOctal(char* field, std::size_t width, unsigned long long value) {
    std::string digits(width - 1, '0');
    for (std::size_t i = width - 1; i-- > 0; value >>= 3) digits[i] = static_cast<char>('0' + (value & 7));
    if (value != 0) return false;  // does not fit
    std::memcpy(field, digits.data(), width - 1);
    field[width - 1] = '\0';
    return true;
}

// Splits a long name at a "/" into ustar's prefix and name fields; false when no split fits.
bool splitName(const std::string& name, std::string& prefix, std::string& rest) {
    if (name.size() <= kNameField) {
        prefix.clear();
        rest = name;
        return true;
    }
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        if (slash <= kPrefixField && name.size() - slash - 1 <= kNameField && slash + 1 < name.size()) {
            prefix = name.substr(0, slash);
            rest = name.substr(slash + 1);
            return true;
        }
    }
    return false;
}

std::string header(const Entry& e, unsigned long long size, unsigned mode, long long mtime, std::array<char, kBlock>& out) {
    out.fill('\0');
    std::string prefix, rest;
    const std::string name = e.folder ? e.name + "/" : e.name;
    if (!splitName(name, prefix, rest)) return "the name " + name + " is too long for a tar archive";
    std::memcpy(out.data(), rest.data(), rest.size());
    putOctal(out.data() + 100, 8, mode);
    putOctal(out.data() + 108, 8, 0);
    putOctal(out.data() + 116, 8, 0);
    if (!putOctal(out.data() + 124, 12, size)) return e.name + " is too large for a tar archive";
    putOctal(out.data() + 136, 12, static_cast<unsigned long long>(std::max<long long>(0, mtime)));
    out[156] = e.folder ? '5' : '0';
    std::memcpy(out.data() + 257, "ustar", 6);
    std::memcpy(out.data() + 263, "00", 2);
    std::memcpy(out.data() + 345, prefix.data(), prefix.size());
    // The checksum counts its own field as eight spaces.
    std::memset(out.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (char c : out) sum += static_cast<unsigned char>(c);
    putOctal(out.data() + 148, 7, sum);
    out[155] = ' ';
    return {};
}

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
        const fs::file_status st = it->symlink_status(ec);
        if (ec) break;
        const std::string name = root + "/" + fs::relative(it->path(), folder, ec).generic_string();
        if (fs::is_symlink(st)) return it->path().string() + " is a symbolic link";
        if (fs::is_directory(st)) below.push_back({name, it->path(), true});
        else if (fs::is_regular_file(st)) below.push_back({name, it->path(), false});
        else return it->path().string() + " is neither a file nor a folder";
    }
    if (ec) return "cannot list " + folder.string() + ": " + ec.message();
    std::sort(below.begin(), below.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    entries.insert(entries.end(), below.begin(), below.end());
    return {};
}

class GzOut {
public:
    explicit GzOut(gzFile f) : f_(f) {}
    ~GzOut() {
        if (f_) gzclose(f_);
    }
    GzOut(const GzOut&) = delete;
    GzOut& operator=(const GzOut&) = delete;

    bool write(const char* data, std::size_t size) {
        while (size > 0) {
            const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 20));
            if (gzwrite(f_, data, chunk) != static_cast<int>(chunk)) return false;
            data += chunk;
            size -= chunk;
        }
        return true;
    }
    bool close() {
        const int rc = gzclose(f_);
        f_ = nullptr;
        return rc == Z_OK;
    }

private:
    gzFile f_;
};

std::string writeEntries(const std::vector<Entry>& entries, GzOut& gz) {
    std::array<char, kBlock> block{};
    std::vector<char> buffer(1u << 20);
    for (const Entry& e : entries) {
        std::error_code ec;
        unsigned long long size = 0;
        unsigned mode = 0755;
        if (!e.folder) {
            size = fs::file_size(e.source, ec);
            if (ec) return "cannot read " + e.source.string() + ": " + ec.message();
            const fs::perms p = fs::status(e.source, ec).permissions();
            mode = (p & fs::perms::owner_exec) != fs::perms::none ? 0755 : 0644;
        }
        if (std::string err = header(e, size, mode, modifiedSeconds(e.source), block); !err.empty()) return err;
        if (!gz.write(block.data(), kBlock)) return "cannot write the archive";
        if (e.folder) continue;
        std::ifstream in(e.source, std::ios::binary);
        if (!in) return "cannot open " + e.source.string();
        unsigned long long left = size;
        while (left > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<unsigned long long>(left, buffer.size()));
            if (!in.read(buffer.data(), static_cast<std::streamsize>(want))) return "cannot read " + e.source.string();
            if (!gz.write(buffer.data(), want)) return "cannot write the archive";
            left -= want;
        }
        // A file that grew while it was read would not match its header; the header wins.
        const std::size_t pad = static_cast<std::size_t>((kBlock - size % kBlock) % kBlock);
        block.fill('\0');
        if (pad && !gz.write(block.data(), pad)) return "cannot write the archive";
    }
    block.fill('\0');
    if (!gz.write(block.data(), kBlock) || !gz.write(block.data(), kBlock)) return "cannot write the archive";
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
    const int gzFd = ::dup(fd);
    const std::string modeText = "wb" + std::to_string(std::clamp(level, 1, 9));
    gzFile gzf = gzFd >= 0 ? gzdopen(gzFd, modeText.c_str()) : nullptr;
    auto abandon = [&](std::string why) {
        ::close(fd);
        fs::remove(temporary, ec);
        return why;
    };
    if (!gzf) {
        if (gzFd >= 0) ::close(gzFd);
        return abandon("cannot start the compression of " + archive.string());
    }
    GzOut gz(gzf);
    if (std::string err = writeEntries(entries, gz); !err.empty()) return abandon(err);
    if (!gz.close()) return abandon("cannot finish " + archive.string());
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
