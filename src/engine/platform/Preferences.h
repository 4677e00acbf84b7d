#pragma once
// The persistent key/value store: text and integer values under text keys, kept as one JSON
// file ("preferences.json" in the configuration folder) that is rewritten atomically at every
// change, so a crash never leaves it half written.
//
// A file that cannot be parsed is logged and read as empty, but it stays on disk untouched
// until the next change; that change first keeps a copy beside it ("preferences.json.corrupt")
// so nothing the user had is silently lost.

#include "engine/platform/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.json";

    // A store backed by `file`; the file is read now (missing means empty).
    explicit Preferences(std::filesystem::path file);

    // The store of the configured configuration folder (Folders::configFolder()). After every
    // Folders::configure the next call reads the store from disk again, so each fresh runtime
    // sees what its folder holds. Keep the reference only for the current statement.
    static Preferences& shared();
    // Drops the shared store so the next shared() reads from disk again (tests only).
    static void resetShared();

    // Text under `key`, or `fallback` when absent or holding an integer.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    // Integer under `key`, or `fallback` when absent or holding text.
    int getInt(std::string_view key, int fallback = 0) const;
    bool hasKey(std::string_view key) const;

    // Every change is written before the call returns; on a failed write the value is still
    // changed in memory and the error is returned (and logged).
    WriteStatus setString(std::string_view key, std::string_view value);
    WriteStatus setInt(std::string_view key, int value);
    WriteStatus deleteKey(std::string_view key);
    WriteStatus deleteAll();

    // Keys in the order they were first set (for tools and tests).
    std::vector<std::string> keys() const;
    const std::filesystem::path& file() const { return file_; }
    // Whether the file on disk could not be parsed when it was read.
    bool loadedFromCorruptFile() const { return corruptOnDisk_; }

private:
    using Value = std::variant<std::string, int>;

    void load();
    WriteStatus persistLocked();
    const Value* findLocked(std::string_view key) const;
    void setLocked(std::string_view key, Value value);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, Value>> entries_;  // first-set order
    bool corruptOnDisk_ = false;
};

}  // namespace engine
