#pragma once
// The game package: every level's entries and the game-wide texts of one game in one dictionary
// file (storage/DictionaryCodec), the form a game is played, released and sent to be built from.
//
// Keys: level j-th entry of level L on scene type T is "T_LEVEL_DATA_L_j"; the texts are
// "EXT_DATA_INFO_<name>" ("false" when missing), the introductions
// "EXT_DATA_INFO_LEVEL_INTRO_CODE_<L>", and "EXT_DATA_INFO_TOTAL_LEVELS_NUMBER" closes it.

#include <array>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "storage/OrderedDictionary.h"

namespace forgeon::storage {

// Ordered key/value entries; putting an existing key replaces its value in place.
using PackageEntries = OrderedDictionary;

struct GamePackageKeys {
    // The five game-wide texts, in package order.
    static constexpr std::array<std::string_view, 5> Texts = {
        "EXT_DATA_INFO_gameDescription", "EXT_DATA_INFO_gameWebUrl", "EXT_DATA_INFO_gameSupportMail",
        "EXT_DATA_INFO_gameFacebookPage", "EXT_DATA_INFO_gameTwitterPage"};
    static constexpr std::string_view IntroPrefix = "EXT_DATA_INFO_LEVEL_INTRO_CODE_";
    static constexpr std::string_view TotalLevels = "EXT_DATA_INFO_TOTAL_LEVELS_NUMBER";
    static constexpr std::string_view LevelData = "_LEVEL_DATA_";

    // Scene type + "_LEVEL_DATA_" + level + "_": the closing "_" keeps level 1 apart from 10.
    static std::string levelKeyPrefix(std::string_view sceneType, int level);
    // The scene type ("FOREST") level `level` of a package was made in: the value of its
    // scene-type entry; empty when the package has none for that level.
    static std::string sceneTypeOfLevel(const OrderedDictionary& entries, int level);
};

// What a package is made of. `levelEntries(i)` gives level i's entries, or none when it has no
// file; a missing text is none and becomes "false".
struct GamePackageSources {
    int totalLevels = 0;
    std::function<std::optional<std::vector<std::string>>(int)> levelEntries;
    std::array<std::optional<std::string>, 5> texts;
    std::optional<std::vector<std::string>> introEntries;
};

// One level a package holds.
struct PackageLevel {
    std::string sceneType;
    int level = 0;
    bool operator==(const PackageLevel&) const = default;
};

class GamePackage {
public:
    GamePackage() = default;
    explicit GamePackage(PackageEntries entries) : entries_(std::move(entries)) {}

    // Levels 0..totalLevels-1 that have entries, then the texts, introductions and level count.
    static GamePackage build(const GamePackageSources& sources);

    const PackageEntries& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    const std::string* find(std::string_view key) const { return entries_.find(key); }

    // The levels whose entries the package holds, in package order.
    std::vector<PackageLevel> levels() const;
    // The entries of one level: every value whose key contains the level key prefix, in order.
    std::vector<std::string> levelEntries(std::string_view sceneType, int level) const;
    // The stored level count, or none when it is missing or not a number.
    std::optional<int> totalLevels() const;

    // --- the package file in the data folder ---------------------------------------------------
    // A missing, unreadable or damaged file is a failure (logged).
    static engine::Result<GamePackage> read(std::string_view fileName);
    // The package of a game: "<identifier>_GAME_COMPLETE_<game name>".
    static engine::Result<GamePackage> readGame(std::string_view identifier, std::string_view gameName);
    // Whether the package file exists and is no older than any level file in the data folder: a
    // play reads the package, so a level changed since the last save would play its old version.
    static bool isCurrentWithLevelFiles(std::string_view packageFileName);
    // Replaces the file in one atomic write; a failure is logged and returned.
    engine::Status write(std::string_view fileName) const;

private:
    PackageEntries entries_;
};

// Scene type of a level's entries: the value of the first entry containing "SCENE_NAME_TYPE=".
std::string sceneTypeOfEntries(const std::vector<std::string>& entries);

// Level number of an introduction entry ("LEVEL_INTRO_CODE_<n>=..."), or none without that shape.
std::optional<std::string> introLevelOfEntry(std::string_view entry);

}  // namespace forgeon::storage
