/*
 * Runs the export, import and restore commands, which carry a player's game out of and back into
 * the data folder. The entry point answers help, parses the words into a Request, sets up the
 * folders and resets the shared preferences, and only then calls the command, which depends on
 * both. Export and import recognise game files by splitting their names and comparing the parts
 * with the player's profile. Import unpacks into a staging folder and makes a backup before it
 * moves a file into place.
 */
#include "app/GameTransferTool.h"

#include "app/CommandHelp.h"
#include "app/ProgramFolders.h"
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>

#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "net/DataBackup.h"
#include "net/ZipArchive.h"
#include "storage/GameFileNames.h"
#include "storage/PreferenceKeys.h"

namespace forgeon::app {
namespace {
namespace fs = std::filesystem;
using forgeon::storage::GameFileNames;
using Keys = forgeon::storage::PreferenceKeys;

constexpr int kFailure = 2;
const std::pair<std::string_view, std::string_view> kFolderOptions[] = {
    {"--data-dir DIR", "the data folder holding the game files"},
    {"--config-dir DIR", "the configuration folder (preferences, settings.json)"}};

// Any command other than export and import gets the restore help, so the caller checks the command
// with isGameTransferCommand first.
CommandHelp helpOf(const std::string& command) {
    CommandHelp help;
    if (command == "export") {
        help = {"forgeon export", {"forgeon export ARCHIVE [--data-dir DIR] [--config-dir DIR]"},
                "Pack the player's game (its levels, texts and pictures) into the zip archive ARCHIVE.", {}};
    } else if (command == "import") {
        help = {"forgeon import", {"forgeon import ARCHIVE [--other-profile] [--data-dir DIR] [--config-dir DIR]"},
                "Bring a game back from an archive that forgeon export made. The data folder is backed\n"
                "up first (forgeon restore brings it back).",
                {{"--other-profile", "import a game saved under another profile into this one"}}};
    } else {
        help = {"forgeon restore", {"forgeon restore BACKUP [--data-dir DIR] [--config-dir DIR]"},
                "Bring back the data folder from a dated backup (the backups folder of the state folder).", {}};
    }
    for (const auto& option : kFolderOptions) help.options.push_back(option);
    return help;
}

// One line naming the three commands, for an invocation that is none of them.
constexpr const char* kUsage = "Usage: forgeon export ARCHIVE | forgeon import ARCHIVE [--other-profile] | "
                               "forgeon restore BACKUP [--data-dir DIR] [--config-dir DIR]";

struct Request {
    std::string command;
    fs::path file;
    bool otherProfile = false;
    engine::FolderOptions folders;
};

// Takes the options and the file in any order; none makes the caller print the usage line. The
// first word without a leading dash is the file, so "export a.zip b.zip" fails at b.zip because
// file is already set. An option the command lacks, or --data-dir as the last word with no folder
// after it, also ends in the final branch.
std::optional<Request> parse(const std::vector<std::string>& words) {
    Request r;
    if (words.empty()) return std::nullopt;
    r.command = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--other-profile" && r.command == "import") {
            r.otherProfile = true;
        } else if ((w == "--data-dir" || w == "--config-dir") && i + 1 < words.size()) {
            (w == "--data-dir" ? r.folders.dataDir : r.folders.configDir) = fs::path(words[++i]);
        } else if (r.file.empty() && !w.empty() && w[0] != '-') {
            r.file = w;
        } else {
            return std::nullopt;
        }
    }
    if (r.file.empty()) return std::nullopt;
    return r;
}

struct Profile {
    std::string identifier, gameName;
};

// None when either preference is missing or empty. Import builds file names from both parts, and
// splitGameFileName rejects a name that lacks one of them.
std::optional<Profile> currentProfile() {
    auto& prefs = engine::Preferences::shared();
    if (!prefs.hasKey(Keys::UNIQUE_IDENTIFIER) || !prefs.hasKey(Keys::GAME_NAME)) return std::nullopt;
    Profile p{prefs.getString(Keys::UNIQUE_IDENTIFIER), prefs.getString(Keys::GAME_NAME)};
    if (p.identifier.empty() || p.gameName.empty()) return std::nullopt;
    return p;
}

// The middle part of a game file's name ("_GAME_LEVELS_3_", "_gameDescription_", ...) when the
// name is identifier + middle + game name for some identifier and game name.
struct GameFileName {
    std::string identifier, middle, gameName;
};

std::optional<GameFileName> splitGameFileName(const std::string& name) {
    using GW = GameFileNames::GameWide;
    const auto cut = [&](std::string_view middle, std::size_t at) -> std::optional<GameFileName> {
        if (at == 0 || at == std::string::npos) return std::nullopt;
        const std::string rest = name.substr(at + middle.size());
        if (middle == GameFileNames::kLevelsMiddle) {
            // A level: the number, "_", then the game name.
            const auto us = rest.find('_');
            if (us == std::string::npos || us == 0 || us + 1 >= rest.size()) return std::nullopt;
            for (std::size_t i = 0; i < us; ++i)
                if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
            // The level number stays with the middle: abc_GAME_LEVELS_3_Foo splits into abc,
            // _GAME_LEVELS_3_ and Foo, so import can change both outer parts and keep the level.
            return GameFileName{name.substr(0, at), std::string(middle) + rest.substr(0, us + 1), rest.substr(us + 1)};
        }
        if (rest.empty()) return std::nullopt;
        return GameFileName{name.substr(0, at), std::string(middle), rest};
    };
    // Levels are tried first; a name whose level number does not parse still gets its chance with
    // the other kinds.
    if (auto f = cut(GameFileNames::kLevelsMiddle, name.find(GameFileNames::kLevelsMiddle))) return f;
    for (GW kind : {GW::Description, GW::WebUrl, GW::SupportMail, GW::FacebookPage, GW::TwitterPage, GW::IconCode,
                    GW::LevelsIntro, GW::Package}) {
        const auto middle = GameFileNames::middlePart(kind);
        if (auto f = cut(middle, name.find(middle))) return f;
    }
    return std::nullopt;
}

int exportGame(const Request& r, std::ostream& out, std::ostream& err) {
    const auto profile = currentProfile();
    if (!profile) {
        err << "forgeon export: no player profile in " << engine::Folders::configFolder().string() << "\n";
        return kFailure;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path data = engine::Folders::dataFolder();
    // ec belongs to the listing and typeEc to one entry, so an entry whose type cannot be read is
    // skipped, while a failed listing ends the loop and is reported after it.
    for (auto it = fs::directory_iterator(data, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        const std::string name = it->path().filename().string();
        const auto split = splitGameFileName(name);
        const bool mine = split && split->identifier == profile->identifier && split->gameName == profile->gameName;
        // The player icon is matched by its whole name, without an identifier or game name, so it
        // goes along with whichever game is exported.
        if (mine || name == GameFileNames::kPlayerIcon) files.push_back(it->path());
    }
    if (ec) {
        err << "forgeon export: cannot list " << data.string() << ": " << ec.message() << "\n";
        return kFailure;
    }
    if (std::string error = forgeon::net::ZipArchive::packFiles(files, r.file); !error.empty()) {
        err << "forgeon export: " << error << "\n";
        return kFailure;
    }
    out << "exported " << files.size() << " files of " << profile->gameName << " to " << r.file.string() << "\n";
    return 0;
}

// The archive's contents are judged in the staging folder, so a refused archive leaves the
// player's game files as they were. The order is unpack, match names, refuse a foreign game, back
// up, then move.
int importGame(const Request& r, std::ostream& out, std::ostream& err) {
    const auto profile = currentProfile();
    if (!profile) {
        err << "forgeon import: no player profile in " << engine::Folders::configFolder().string() << "\n";
        return kFailure;
    }
    const fs::path data = engine::Folders::dataFolder();
    // Staging sits inside the data folder so that the later renames stay on one filesystem, which
    // a rename cannot leave. The process number keeps two running imports apart, and a leftover
    // folder of the same name is cleared before unpacking.
    const fs::path staging = data / (".forgeon-import-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(staging, ec);
    auto cleanup = [&] { fs::remove_all(staging, ec); };
    const auto unpacked = forgeon::net::ZipArchive::unpack(r.file, staging);
    if (!unpacked.error.empty()) {
        cleanup();
        err << "forgeon import: " << r.file.string() << ": " << unpacked.error << "\n";
        return kFailure;
    }
    // Only the gathered game files directly in the staging folder count; anything else stays out.
    std::vector<std::pair<fs::path, std::string>> moves;  // from, new bare name
    // Holds the game and profile of the last foreign file seen, with the closing quote already
    // inside; the error message below supplies the opening one.
    std::string foreign;
    for (auto it = fs::directory_iterator(staging, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        const std::string name = it->path().filename().string();
        if (name == GameFileNames::kPlayerIcon) {
            moves.emplace_back(it->path(), name);
            continue;
        }
        const auto split = splitGameFileName(name);
        if (!split) continue;
        if (split->identifier != profile->identifier || split->gameName != profile->gameName) {
            foreign = split->gameName + "' of the profile " + split->identifier;
        }
        // With profile xyz and game Bar, abc_GAME_LEVELS_3_Foo becomes xyz_GAME_LEVELS_3_Bar. A
        // file that already belongs to this profile and game keeps its name.
        moves.emplace_back(it->path(), profile->identifier + split->middle + profile->gameName);
    }
    if (!foreign.empty() && !r.otherProfile) {
        cleanup();
        err << "forgeon import: " << r.file.string() << " holds the game '" << foreign
            << "'; add --other-profile to import it into this profile\n";
        return kFailure;
    }
    if (moves.empty()) {
        cleanup();
        err << "forgeon import: " << r.file.string() << " holds no game files\n";
        return kFailure;
    }
    std::vector<std::string> replaced;
    for (const auto& move : moves) replaced.push_back(move.second);
    if (auto backup = forgeon::net::DataBackup::backupDataFiles(replaced); !backup) {
        cleanup();
        err << "forgeon import: no backup could be made, nothing imported: " << backup.error() << "\n";
        return kFailure;
    }
    // A rename replaces a file of the same name, so this loop must not start before the backup has
    // succeeded.
    for (const auto& [from, name] : moves) {
        fs::rename(from, data / name, ec);
        if (ec) {
            cleanup();
            err << "forgeon import: cannot move " << name << " into " << data.string() << ": " << ec.message() << "\n";
            return kFailure;
        }
    }
    cleanup();
    out << "imported " << moves.size() << " files into " << profile->gameName << "\n";
    return 0;
}

// Asks for no player profile, unlike the other two commands.
int restoreBackup(const Request& r, std::ostream& out, std::ostream& err) {
    if (auto status = forgeon::net::DataBackup::restore(r.file); !status) {
        err << "forgeon restore: " << status.error() << "\n";
        return kFailure;
    }
    out << "restored " << r.file.string() << " into " << engine::Folders::dataFolder().string() << "\n";
    return 0;
}

}  // namespace

bool isGameTransferCommand(const std::string& command) {
    return command == "export" || command == "import" || command == "restore";
}

// Returns 0 for success or help and 2 for everything else. Help is answered before parsing, so it
// needs no file name and no folder setup.
int runGameTransferTool(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (words.empty() || !isGameTransferCommand(words[0])) {
        err << kUsage << "\n";
        return kFailure;
    }
    if (asksForHelp(words)) {
        out << helpOf(words[0]).text();
        return 0;
    }
    const auto request = parse(words);
    if (!request) {
        err << helpOf(words[0]).usageLine() << "\n";
        return kFailure;
    }
    if (engine::FolderStatus s = configureProgramFolders(request->folders); !s) {
        err << "forgeon " << request->command << ": " << s.error << "\n";
        return kFailure;
    }
    // Has to come after the folders are set and before currentProfile, which reads the identifier
    // and game name through the shared preferences.
    engine::Preferences::resetShared();
    // The log level is process-wide, so it is raised to hide messages below warning during the
    // command and put back for a caller that goes on running.
    const auto previousLevel = spdlog::get_level();
    spdlog::set_level(spdlog::level::warn);
    int status = kFailure;
    if (request->command == "export") status = exportGame(*request, out, err);
    else if (request->command == "import") status = importGame(*request, out, err);
    else status = restoreBackup(*request, out, err);
    spdlog::set_level(previousLevel);
    return status;
}

}  // namespace forgeon::app
