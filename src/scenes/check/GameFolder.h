#pragma once
// The files of one game as they lie in a folder (the data folder or an unpacked request archive),
// read without the data folder's helpers so any folder can be checked: the level files, the
// package, the game-wide texts, the icon code and the custom icon. Reading judges nothing; the
// game checker does.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/OrderedDictionary.h"

namespace forgeon::scenes::check {

// One level file of the game.
struct LevelFileContents {
    int level = 0;
    std::string fileName;
    std::vector<std::string> entries;
    std::string readError;  // "" when the entries were read
};

struct GameFolderContents {
    std::string uniqueId;
    std::string gameName;
    std::vector<LevelFileContents> levels;  // ordered by level number
    // Files named like the game's level files whose level number does not read or is not written
    // the editor's way ("_GAME_LEVELS_x_", "_GAME_LEVELS_01_").
    std::vector<std::string> unnumberedLevelFiles;
    bool packagePresent = false;
    std::optional<storage::OrderedDictionary> package;  // none when absent or unreadable
    std::string packageError;
    std::array<std::optional<std::string>, 5> texts;  // the package's five texts, in package order
    std::optional<std::vector<std::string>> introEntries;
    std::optional<std::string> iconCode;  // the icon code file's whole content
    bool hasPlayerIcon = false;
};

// Which game a folder holds: the identifier and name of its one "<uid>_GAME_COMPLETE_<game>".
struct FoundGame {
    std::string uniqueId;
    std::string gameName;
    std::string fault;  // set when there is none or more than one
};

class GameFolder {
public:
    // Largest file the checker reads; game files are a few kilobytes.
    static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

    // Throws std::runtime_error when the folder cannot be listed.
    static FoundGame findGame(const std::filesystem::path& folder);
    // Throws std::runtime_error when the folder cannot be listed.
    static GameFolderContents read(const std::filesystem::path& folder, const std::string& uniqueId,
                                   const std::string& gameName);
    // The whole file, or none with `error` set (missing, not a regular file, too big, unreadable).
    static std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace forgeon::scenes::check
