/*
 * Turns ordered entries into the package's byte form and such bytes back into a GamePackage.
 * Writing encodes everything in memory and then replaces the file in one step; reading loads the
 * whole file and lets decode() walk it with a Cursor that refuses to step past the end. The two
 * directions share one layout, so a change to appendVarint() needs matching changes in
 * varintSize() and Cursor::readString().
 */
#include "editor/GamePackageFile.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <fstream>
#include <unordered_map>

#include "engine/platform/AtomicFile.h"
#include "storage/StorageCommon.h"

namespace forgeon::editor {
namespace {

// Seven bits go into each byte, lowest first, and the high bit says that more follow. For 300 the
// first byte is 44 | 0x80 = 0xAC and the second is 300 >> 7 = 2, giving AC 02.
void appendVarint(std::string& out, std::size_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<char>((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
}

// Must count exactly the bytes appendVarint() writes: 127 takes one, 128 takes two, and 0 still
// takes one.
std::size_t varintSize(std::size_t n) {
    std::size_t bytes = 1;
    while (n >= 0x80) {
        n >>= 7;
        ++bytes;
    }
    return bytes;
}

// Reads strings off the front of the bytes; every length is checked against what remains.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : rest_(bytes) {}
    std::size_t remaining() const { return rest_.size(); }

    bool readCount(std::int32_t& count) {
        if (rest_.size() < 4) return false;
        std::uint32_t v = 0;
        // Building the value byte by byte gives the same count on any host byte order. The step
        // through unsigned char keeps bytes from 0x80 up from being sign-extended into the higher
        // bits.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        count = static_cast<std::int32_t>(v);
        rest_.remove_prefix(4);
        return true;
    }

    // The view points into the bytes given to the Cursor, which must outlive it. After a failure
    // some length bytes may already be consumed, so reading must stop there.
    bool readString(std::string_view& out) {
        std::uint64_t length = 0;
        // Reverses appendVarint(): AC 02 gives 44 + (2 << 7) = 300. Five bytes can carry 35 bits,
        // which is why the length is held in 64.
        for (int shift = 0, i = 0;; shift += 7, ++i) {
            if (i == 5 || rest_.empty()) return false;  // more than five length bytes, or cut short
            const auto byte = static_cast<unsigned char>(rest_.front());
            rest_.remove_prefix(1);
            length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        // Compared while still 64 bits wide, so the casts below cannot shorten an oversized
        // length.
        if (length > rest_.size()) return false;
        out = rest_.substr(0, static_cast<std::size_t>(length));
        rest_.remove_prefix(static_cast<std::size_t>(length));
        return true;
    }

private:
    std::string_view rest_;
};

engine::Result<std::string> readWholeFile(std::string_view name) {
    using R = engine::Result<std::string>;
    auto path = forgeon::storage::StorageCommon::dataPath(name);
    if (!path) return R::failure(path.error());
    // Opening at the end lets tellg() give the size, so the buffer is allocated once; the seek
    // back to 0 must come before the read.
    std::ifstream in(*path, std::ios::binary | std::ios::ate);
    if (!in) return R::failure("cannot open " + path->string());
    const std::streamoff size = in.tellg();
    if (size < 0) return R::failure("cannot read " + path->string());
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return R::failure("cannot read " + path->string());
    return bytes;
}

}  // namespace

// Scans linearly. The pointer refers into this package and is valid only as long as the package
// lives unchanged.
const std::string* GamePackage::find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

std::vector<std::string> GamePackage::levelEntries(std::string_view sceneType, int level) const {
    const std::string prefix = levelKeyPrefix(sceneType, level);
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (e.first.find(prefix) != std::string::npos) out.push_back(e.second);
    return out;
}

engine::Result<GamePackage> GamePackage::decode(std::string_view bytes) {
    using R = engine::Result<GamePackage>;
    Cursor cursor(bytes);
    std::int32_t count = 0;
    if (!cursor.readCount(count)) return R::failure("shorter than its pair count");
    GamePackage package;
    // A zero or negative count gives an empty package, not a failure.
    if (count <= 0) return package;
    // Each pair takes at least two bytes, so a count beyond that is a damaged file, not a size.
    if (static_cast<std::uint64_t>(count) > cursor.remaining() / 2) return R::failure("pair count larger than the file");
    package.entries_.reserve(static_cast<std::size_t>(count));
    // Only `count` pairs are read; bytes after the last one are ignored.
    for (std::int32_t i = 0; i < count; ++i) {
        std::string_view key, value;
        if (!cursor.readString(key) || !cursor.readString(value))
            return R::failure("ends inside pair " + std::to_string(i));
        package.entries_.emplace_back(std::string(key), std::string(value));
    }
    // A repeated key keeps its first place and takes the later value.
    std::unordered_map<std::string_view, std::size_t> first;
    // The map's keys are views of the strings inside entries_, so the vector must not grow or move
    // its strings while the map is in use.
    first.reserve(package.entries_.size());
    std::vector<bool> repeated(package.entries_.size(), false);
    bool anyRepeated = false;
    // With A=1, B=2, A=3 the third pair writes 3 into the first and is marked, leaving A=3, B=2.
    for (std::size_t i = 0; i < package.entries_.size(); ++i) {
        auto [it, added] = first.emplace(package.entries_[i].first, i);
        if (added) continue;
        package.entries_[it->second].second = package.entries_[i].second;
        repeated[i] = true;
        anyRepeated = true;
    }
    // Emptied before the keys it views are moved out below.
    first.clear();
    if (anyRepeated) {
        std::vector<Entry> kept;
        kept.reserve(package.entries_.size());
        for (std::size_t i = 0; i < package.entries_.size(); ++i)
            if (!repeated[i]) kept.push_back(std::move(package.entries_[i]));
        package.entries_ = std::move(kept);
    }
    return package;
}

// The exact size is summed first so that the output needs a single allocation; the leading 4 is
// the pair count.
std::string GamePackageFile::encode(const PackageEntries& entries) {
    std::size_t size = 4;
    for (const auto& [key, value] : entries.entries())
        size += varintSize(key.size()) + key.size() + varintSize(value.size()) + value.size();
    std::string out;
    out.reserve(size);
    const auto count = static_cast<std::uint32_t>(entries.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
    for (const auto& [key, value] : entries.entries()) {
        appendVarint(out, key.size());
        out += key;
        appendVarint(out, value.size());
        out += value;
    }
    return out;
}

engine::Status GamePackageFile::write(std::string_view name, const PackageEntries& entries) {
    auto path = forgeon::storage::StorageCommon::dataPath(name);
    if (!path) {
        spdlog::error("package: {}", path.error());
        return engine::Status::failure(path.error());
    }
    // The replace is atomic, so a failed write does not leave a half-written package in place of
    // the old one.
    const engine::WriteStatus written = engine::AtomicFile::write(*path, encode(entries));
    if (!written) {
        spdlog::error("package: writing {} failed: {}", std::string(name), written.error());
        return engine::Status::failure(written.error());
    }
    return engine::Status::success();
}

engine::Result<GamePackage> GamePackageFile::read(std::string_view name) {
    auto bytes = readWholeFile(name);
    if (!bytes) return engine::Result<GamePackage>::failure(bytes.error());
    auto decoded = GamePackage::decode(*bytes);
    // decode() sees only bytes, so the file name is added to its message here.
    if (!decoded) return engine::Result<GamePackage>::failure(std::string(name) + ": " + decoded.error());
    return decoded;
}

}  // namespace forgeon::editor
