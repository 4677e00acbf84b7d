#pragma once
// The game package on disk: one dictionary file (a signed 32-bit little-endian count, then each
// key and value as a base-128 varint byte length and its bytes), written in one atomic replace and
// read back in file order. The reader trusts no count or length it finds.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/GamePackageLayout.h"
#include "engine/core/Result.h"

namespace forgeon::editor {

// A package as read: its entries in file order, a repeated key holding its last value at the
// place of its first occurrence.
class GamePackage {
public:
    using Entry = std::pair<std::string, std::string>;

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    // The value of `key`, or nullptr.
    const std::string* find(std::string_view key) const;
    // The values of one level, selected by key prefix ("FOREST_LEVEL_DATA_1_"), in file order.
    std::vector<std::string> levelEntries(std::string_view sceneType, int level) const;

    static engine::Result<GamePackage> decode(std::string_view bytes);

private:
    std::vector<Entry> entries_;
};

class GamePackageFile {
public:
    static std::string encode(const PackageEntries& entries);
    // Replaces the data folder's file `name`; a failure is logged and returned.
    static engine::Status write(std::string_view name, const PackageEntries& entries);
    // The package in the data folder's file `name`; a missing or malformed file is a failure.
    static engine::Result<GamePackage> read(std::string_view name);
};

}  // namespace forgeon::editor
