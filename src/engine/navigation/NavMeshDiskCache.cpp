/*
 * Turns a built mesh into a small self-checking file and back. Storing goes from fileFor through
 * encode to an atomic write; loading goes from fileFor through a length check and a read to
 * decode, which gives nullptr for bytes that do not match their header. An empty path from fileFor
 * means there is no cache folder, and both directions then do nothing. The folder override is the
 * one piece of shared state, guarded by a mutex, so a change to it applies from the next call.
 */
#include "engine/navigation/NavMeshDiskCache.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'F', 'N', 'A', 'V'};
constexpr std::uint32_t kVersion = 1;
// 32 bytes in all: magic at 0, version at 4, key at 8, size at 16, checksum at 24. decode reads at
// these fixed offsets, so encode must write the fields in this order.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 8;  // magic, version, key, size, checksum
constexpr std::uint64_t kLargestMesh = 256ull << 20;      // more is damage, not a mesh

std::mutex g_mutex;
std::optional<std::filesystem::path> g_folder;  // unset = from the environment

// An empty variable counts as unset, so the next one is tried. With none of them usable the path
// is empty, which switches the disk cache off.
std::filesystem::path folderFromEnvironment() {
    if (const char* d = std::getenv("FORGEON_CACHE_DIR"); d && *d) return std::filesystem::path(d) / "navmesh";
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::filesystem::path(x) / "forgeon" / "navmesh";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".cache" / "forgeon" / "navmesh";
    return {};
}

std::uint64_t checksum(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Lowest byte first whatever the machine: 0x0102 is written as 02 01 and six zeros.
void put64(std::vector<unsigned char>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint64_t get64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

std::filesystem::path NavMeshDiskCache::folder() {
    std::lock_guard lock(g_mutex);
    return g_folder ? *g_folder : folderFromEnvironment();
}

// An empty path still counts as set, so it turns the cache off instead of falling back to the
// environment.
void NavMeshDiskCache::setFolder(std::filesystem::path folder) {
    std::lock_guard lock(g_mutex);
    g_folder = std::move(folder);
}

void NavMeshDiskCache::resetFolder() {
    std::lock_guard lock(g_mutex);
    g_folder.reset();
}

// Takes g_mutex through folder(), so it must not be called with that lock held. Key 255 gives
// 00000000000000ff.navmesh.
std::filesystem::path NavMeshDiskCache::fileFor(std::uint64_t key) {
    const std::filesystem::path f = folder();
    if (f.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    return f / name;
}

std::vector<unsigned char> NavMeshDiskCache::encode(std::uint64_t key, const std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> out(kMagic, kMagic + 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(kVersion >> (8 * i)));
    put64(out, key);
    put64(out, bytes.size());
    put64(out, checksum(bytes.data(), bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::shared_ptr<const std::vector<unsigned char>> NavMeshDiskCache::decode(std::uint64_t key,
                                                                         const std::vector<unsigned char>& file) {
    // Checked first: the fixed offsets read below lie within these 32 bytes, and the subtraction
    // further down cannot wrap.
    if (file.size() < kHeaderSize || std::memcmp(file.data(), kMagic, 4) != 0) return nullptr;
    std::uint32_t version = 0;
    for (int i = 0; i < 4; ++i) version |= static_cast<std::uint32_t>(file[4 + i]) << (8 * i);
    // The key is compared too, so a file copied or renamed to another mesh's name is refused.
    if (version != kVersion || get64(&file[8]) != key) return nullptr;
    const std::uint64_t size = get64(&file[16]);
    // The stated size must be exactly what follows the header.
    if (size == 0 || size != file.size() - kHeaderSize) return nullptr;
    const unsigned char* body = file.data() + kHeaderSize;
    if (checksum(body, static_cast<std::size_t>(size)) != get64(&file[24])) return nullptr;
    return std::make_shared<const std::vector<unsigned char>>(body, body + size);
}

std::shared_ptr<const std::vector<unsigned char>> NavMeshDiskCache::load(std::uint64_t key) {
    const std::filesystem::path path = fileFor(key);
    if (path.empty()) return nullptr;
    std::error_code ec;
    const auto length = std::filesystem::file_size(path, ec);
    // A missing file ends here without a warning, and the upper bound is applied before the buffer
    // is allocated.
    if (ec || length < kHeaderSize || length > kLargestMesh + kHeaderSize) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> file(static_cast<std::size_t>(length));
    if (!in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()))) return nullptr;
    auto data = decode(key, file);
    if (!data) spdlog::warn("navigation: cached mesh {} is damaged; building it again", path.string());
    return data;
}

void NavMeshDiskCache::store(std::uint64_t key, const std::vector<unsigned char>& bytes) {
    const std::filesystem::path path = fileFor(key);
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        spdlog::warn("navigation: cache folder {} could not be made: {}", path.parent_path().string(), ec.message());
        return;
    }
    const std::vector<unsigned char> file = encode(key, bytes);
    const WriteStatus st =
        AtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    if (!st) spdlog::warn("navigation: cached mesh {} not written: {}", path.string(), st.error());
}

}  // namespace engine
