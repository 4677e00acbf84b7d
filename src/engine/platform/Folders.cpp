/*
 * Resolves three folders, creates them and hands out their paths from one process-wide state
 * guarded by a mutex. An explicit configure does its file work first and stores the paths last; a
 * getter called before it falls back to the defaults taken from the environment. The data folder
 * also passes a marker check that the other two skip. A generation counter lets holders of
 * folder-bound data notice that the paths were set again or reset.
 */
#include "engine/platform/Folders.h"

#include "engine/core/ClassWideState.h"

#include "engine/platform/AtomicFile.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The mutex guards every other field, and the paths count only while configured is true.
struct FolderState {
    std::mutex mutex;
    bool configured = false;
    fs::path data;
    fs::path config;
    fs::path state;
    unsigned generation = 0;
};

// Built on first use, so code running during another source file's static initialisation can
// already call it.
FolderState& state() {
    static FolderState s;
    return s;
}

// A relative or empty variable is ignored. With XDG_DATA_HOME=/srv/data the result is
// /srv/data/forgeon; with it unset and HOME=/home/u it is /home/u/.local/share/forgeon.
fs::path fromXdg(const char* variable, const char* homeRelative) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "forgeon";
    const char* home = std::getenv("HOME");
    fs::path base = (home && *home) ? fs::path(home) : fs::temp_directory_path();
    return base / homeRelative / "forgeon";
}

// Returns an empty string on success, otherwise the error text; an existing folder is left as it
// is.
std::string ensureFolder(const fs::path& folder, const char* what) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return {};
    if (fs::exists(folder, ec)) return std::string(what) + " " + folder.string() + " exists and is not a folder";
    fs::create_directories(folder, ec);
    if (ec) return std::string("cannot create the ") + what + " " + folder.string() + ": " + ec.message();
    return {};
}

// A failed open also yields the end iterator, so ec is what tells an unreadable folder from an
// empty one. The comparison stays on the left because it sets ec.
bool isEmptyFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::directory_iterator(folder, ec) == fs::directory_iterator() && !ec;
}

// Makes `folder` Forgeon's data folder: creates it, refuses a foreign non-empty override, writes the marker.
std::string adoptDataFolder(const fs::path& folder, bool isOverride) {
    if (std::string err = ensureFolder(folder, "data folder"); !err.empty()) return err;
    std::error_code ec;
    const fs::path marker = folder / std::string(Folders::kDataMarkerName);
    // Must come before the emptiness test: the marker itself makes the folder non-empty, so a
    // second run with the same override would otherwise be refused.
    if (fs::is_regular_file(marker, ec)) return {};
    if (isOverride && !isEmptyFolder(folder))
        return "refusing data folder " + folder.string() +
               ": it is not empty and is not a Forgeon data folder (no " + std::string(Folders::kDataMarkerName) +
               " file); Forgeon deletes and packs every file in its data folder, so choose an empty or new folder";
    WriteStatus written = AtomicFile::write(marker, "Forgeon data folder: every file here belongs to Forgeon.\n");
    if (!written) return written.error();
    return {};
}

// The caller holds s.mutex, which is not recursive, so nothing here may call the folder getters.
// Folder errors are only logged and configured is still set, so later getters return these paths
// without trying again.
void configureDefaultsLocked(FolderState& s) {
    if (s.configured) return;
    s.data = fs::absolute(Folders::defaultDataFolder());
    s.config = fs::absolute(Folders::defaultConfigFolder());
    s.state = fs::absolute(Folders::defaultStateFolder());
    if (std::string err = adoptDataFolder(s.data, false); !err.empty()) spdlog::error("folders: {}", err);
    if (std::string err = ensureFolder(s.config, "configuration folder"); !err.empty())
        spdlog::error("folders: {}", err);
    if (std::string err = ensureFolder(s.state, "state folder"); !err.empty()) spdlog::error("folders: {}", err);
    s.configured = true;
}

}  // namespace

fs::path Folders::defaultDataFolder() { return fromXdg("XDG_DATA_HOME", ".local/share"); }
fs::path Folders::defaultConfigFolder() { return fromXdg("XDG_CONFIG_HOME", ".config"); }
fs::path Folders::defaultStateFolder() { return fromXdg("XDG_STATE_HOME", ".local/state"); }

FolderStatus Folders::configure(const FolderOptions& options) {
    std::error_code ec;
    const bool dataOverride = options.dataDir.has_value();
    fs::path data = fs::absolute(dataOverride ? *options.dataDir : defaultDataFolder(), ec);
    if (ec) return {"cannot resolve the data folder: " + ec.message()};
    fs::path config = fs::absolute(options.configDir ? *options.configDir : defaultConfigFolder(), ec);
    if (ec) return {"cannot resolve the configuration folder: " + ec.message()};
    // A given configuration folder doubles as the state folder, which moveIntoStateFolder later
    // recognises as nothing to move.
    fs::path stateFolder = options.configDir ? config : fs::absolute(defaultStateFolder(), ec);
    if (ec) return {"cannot resolve the state folder: " + ec.message()};

    // All checks that can fail run before the shared state is touched, so an early return leaves
    // the earlier paths in force.
    if (std::string err = adoptDataFolder(data, dataOverride); !err.empty()) return {err};
    if (std::string err = ensureFolder(config, "configuration folder"); !err.empty()) return {err};
    if (std::string err = ensureFolder(stateFolder, "state folder"); !err.empty()) return {err};

    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    // Turns a path such as /tmp/a/../b into /tmp/b without consulting the disk.
    s.data = data.lexically_normal();
    s.config = config.lexically_normal();
    s.state = stateFolder.lexically_normal();
    s.configured = true;
    ++s.generation;
    return {};
}

fs::path Folders::dataFolder() {
    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    configureDefaultsLocked(s);
    return s.data;
}

fs::path Folders::configFolder() {
    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    configureDefaultsLocked(s);
    return s.config;
}

fs::path Folders::stateFolder() {
    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    configureDefaultsLocked(s);
    return s.state;
}

// Both getters take and release the lock themselves, so it must not be held here. One entry's
// failure does not stop the others.
std::vector<std::string> Folders::moveIntoStateFolder(const std::vector<std::string_view>& names) {
    const fs::path from = configFolder(), to = stateFolder();
    std::vector<std::string> problems;
    std::error_code ec;
    if (fs::equivalent(from, to, ec)) return problems;
    for (std::string_view name : names) {
        const fs::path old = from / std::string(name), moved = to / std::string(name);
        // symlink_status looks at the link itself, so a dangling link counts as an entry on either
        // side. The target test matters because rename would replace an existing file.
        if (!fs::exists(fs::symlink_status(old, ec)) || fs::exists(fs::symlink_status(moved, ec))) continue;
        fs::rename(old, moved, ec);
        if (ec == std::errc::cross_device_link) {
            // Another file system: a copy, then the old one goes; a failed copy leaves the old whole.
            fs::copy(old, moved, fs::copy_options::recursive, ec);
            if (!ec) fs::remove_all(old, ec);
            else {
                // A separate code keeps the copy's error in ec for the report below. Removing the
                // partial copy lets a later call try again, since an existing target is skipped.
                std::error_code ignored;
                fs::remove_all(moved, ignored);
            }
        }
        if (ec) problems.push_back("cannot move " + old.string() + " to " + moved.string() + ": " + ec.message());
        else spdlog::info("folders: moved {} to {}", old.string(), moved.string());
    }
    return problems;
}

// Expects a bare file name; a path with folders in front would not equal the marker name.
bool Folders::isReservedName(std::string_view fileName) {
    return fileName == kDataMarkerName || AtomicFile::isTemporaryName(fileName);
}

// The generation rises instead of returning to 0, so a holder that remembers an earlier number
// sees a difference.
void Folders::resetForTests() {
    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    s.configured = false;
    s.data.clear();
    s.config.clear();
    s.state.clear();
    ++s.generation;
}

unsigned Folders::generation() {
    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

namespace {
// Back to the start after every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = ClassWideState::addService(&Folders::resetForTests);
}  // namespace

}  // namespace engine
