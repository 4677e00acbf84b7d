#pragma once
// Where the program keeps its files: the data folder (every game file, flat), the
// configuration folder (preferences, settings) and the state folder (what the program keeps
// for itself between runs and a person never edits: undo journals, data backups). Configured
// once at start-up; tests point them at temporary folders and reset afterwards.
//
// The data folder belongs to Forgeon alone: logout and packing take every file at its top
// level. It therefore carries a marker file, ".forgeon-data", written when the folder is
// adopted. Listings of the data folder, packing and deletion skip the marker (see
// isReservedName). An override naming a non-empty folder without the marker is refused, so a
// mistyped --data-dir can never empty someone's home or documents folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FolderOptions {
    std::optional<std::filesystem::path> dataDir;    // --data-dir; default $XDG_DATA_HOME/forgeon
    // --config-dir; default $XDG_CONFIG_HOME/forgeon. The state folder is $XDG_STATE_HOME/forgeon,
    // or this folder when it is given, so a run given its folders keeps everything inside them.
    std::optional<std::filesystem::path> configDir;
};

// Outcome of configure: empty error text means success.
struct FolderStatus {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

class Folders {
public:
    static constexpr std::string_view kDataMarkerName = ".forgeon-data";

    // Resolves, creates and (for the data folder) marks both folders. On failure nothing
    // changes: the previous configuration stays in force.
    static FolderStatus configure(const FolderOptions& options);

    // The data folder; configures the defaults on first use when configure was never called.
    static std::filesystem::path dataFolder();
    // The configuration folder; the same lazy default.
    static std::filesystem::path configFolder();
    // The state folder; the same lazy default.
    static std::filesystem::path stateFolder();

    // Moves each named entry of the configuration folder into the state folder, where earlier
    // versions kept it in the configuration folder: only when the two folders differ and the state
    // folder has no entry of that name yet. One line per entry that could not be moved.
    static std::vector<std::string> moveIntoStateFolder(const std::vector<std::string_view>& names);

    // Default locations from the environment ($XDG_*_HOME, else $HOME/.local/share, $HOME/.config).
    static std::filesystem::path defaultDataFolder();
    static std::filesystem::path defaultConfigFolder();
    static std::filesystem::path defaultStateFolder();  // $XDG_STATE_HOME, else $HOME/.local/state

    // Names in the data folder that are the program's own housekeeping (the marker and any
    // temporary file of an interrupted write); never listed, packed or deleted as game files.
    static bool isReservedName(std::string_view fileName);

    // Rises with every successful configure and reset, so holders of folder-bound state (the
    // shared preferences) know to reload even when the paths happen to be the same.
    static unsigned generation();

    // Forgets the configuration (tests only).
    static void resetForTests();
};

}  // namespace engine
