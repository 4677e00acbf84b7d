/*
 * Keeps key/value pairs in memory in a list and rewrites the whole JSON file after every change.
 * Construction loads the file; getters then search only the list, while setters alter it and
 * persist it under the same lock. A process-wide instance is rebuilt when the configuration folder
 * or its generation changes. A file that could not be read sets a flag that makes the next write
 * copy it aside first.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/ClassWideState.h"

#include "engine/platform/Folders.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// folderGeneration is the Folders generation seen when store was built; the mutex guards both.
struct SharedStore {
    std::mutex mutex;
    std::unique_ptr<Preferences> store;
    unsigned folderGeneration = 0;
};

SharedStore& sharedStore() {
    static SharedStore s;
    return s;
}

}  // namespace

// load runs without the lock, as no other thread can know the object yet.
Preferences::Preferences(fs::path file) : file_(std::move(file)) { load(); }

Preferences& Preferences::shared() {
    SharedStore& s = sharedStore();
    std::lock_guard lock(s.mutex);
    fs::path wanted = Folders::configFolder() / std::string(kFileName);
    unsigned generation = Folders::generation();
    // The path alone is not enough: configuring the same folder again keeps the path but raises
    // the generation, and the file must then be read anew. Replacing the store destroys the old
    // one, which ends references returned earlier.
    if (!s.store || s.store->file() != wanted || s.folderGeneration != generation) {
        s.store = std::make_unique<Preferences>(wanted);
        s.folderGeneration = generation;
    }
    return *s.store;
}

void Preferences::resetShared() {
    SharedStore& s = sharedStore();
    std::lock_guard lock(s.mutex);
    s.store.reset();
}

void Preferences::load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // A file that exists but cannot be opened also lands here, since a failed open sets neither
    // good nor eof.
    if (!in.good() && !in.eof()) {
        spdlog::error("preferences: cannot read {}; starting empty", file_.string());
        corruptOnDisk_ = true;
        return;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value. An empty file is bad
    // JSON too, so it is treated as corrupt, unlike a missing one.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        spdlog::error("preferences: {} is not a JSON object; starting empty and keeping the file until the next change",
                      file_.string());
        corruptOnDisk_ = true;
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::ordered_json& v = it.value();
        if (v.is_string()) {
            entries_.emplace_back(it.key(), v.get<std::string>());
        } else if (v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX) {
            entries_.emplace_back(it.key(), static_cast<int>(v.get<std::int64_t>()));
        } else {
            spdlog::warn("preferences: ignoring key {} of {}: neither text nor a 32-bit integer", it.key(),
                         file_.string());
        }
    }
}

// The caller holds mutex_. The whole list is written each time, so the file also catches up on
// changes that an earlier failed write left in memory only.
WriteStatus Preferences::persistLocked() {
    if (corruptOnDisk_) {
        // Keep the unreadable file for the user before it is replaced.
        std::error_code ec;
        fs::path keep = file_;
        keep += ".corrupt";
        fs::copy_file(file_, keep, fs::copy_options::overwrite_existing, ec);
        if (ec) spdlog::warn("preferences: cannot keep a copy of the unreadable {}: {}", file_.string(), ec.message());
        // Cleared so that later changes do not overwrite the kept copy with a healthy file.
        corruptOnDisk_ = false;
    }
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_) {
        // Value has just two alternatives, so what is not text must be int; a third one would make
        // std::get<int> throw.
        if (const auto* text = std::get_if<std::string>(&value))
            doc[key] = *text;
        else
            doc[key] = std::get<int>(value);
    }
    // Invalid UTF-8 in a value is replaced rather than failing the whole write.
    std::string bytes = doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    WriteStatus status = AtomicFile::write(file_, bytes, AtomicWriteOptions{0600});
    if (!status) spdlog::error("preferences: {}", status.error());
    return status;
}

// The pointer leads into entries_, so it is valid only while the lock is held and the list is
// unchanged; the getters copy the value out before unlocking.
const Preferences::Value* Preferences::findLocked(std::string_view key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

// An existing key keeps its place, even when its type changes. After a and b, setting a again
// leaves a, b; deleting a and setting it gives b, a.
void Preferences::setLocked(std::string_view key, Value value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    const Value* v = findLocked(key);
    // A missing key and a value of the other type both end in a null pointer, and so in the
    // fallback.
    if (const auto* text = v ? std::get_if<std::string>(v) : nullptr) return *text;
    return std::string(fallback);
}

int Preferences::getInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex_);
    const Value* v = findLocked(key);
    if (const auto* number = v ? std::get_if<int>(v) : nullptr) return *number;
    return fallback;
}

bool Preferences::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return findLocked(key) != nullptr;
}

WriteStatus Preferences::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    setLocked(key, std::string(value));
    return persistLocked();
}

WriteStatus Preferences::setInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    setLocked(key, value);
    return persistLocked();
}

// An absent key is no error, and the file is rewritten all the same.
WriteStatus Preferences::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& entry) { return entry.first == key; });
    return persistLocked();
}

// The file stays on disk, holding an empty JSON object.
WriteStatus Preferences::deleteAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    return persistLocked();
}

std::vector<std::string> Preferences::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(entry.first);
    return out;
}

namespace {
// Back to the start after every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = ClassWideState::addService(&Preferences::resetShared);
}  // namespace

}  // namespace engine
