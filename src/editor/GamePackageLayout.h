#pragma once
// Assembly of the game package's entries from a game's level lists and game-wide texts.
// Kept free of files so the order rules can be checked and timed on their own.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/OrderedDictionary.h"

namespace forgeon::editor {

// Ordered key/value entries; putting an existing key replaces its value in place.
using PackageEntries = forgeon::storage::OrderedDictionary;

// The five game-wide texts, in package order.
inline constexpr std::array<std::string_view, 5> kPackageTextKeys = {
    "EXT_DATA_INFO_gameDescription", "EXT_DATA_INFO_gameWebUrl", "EXT_DATA_INFO_gameSupportMail",
    "EXT_DATA_INFO_gameFacebookPage", "EXT_DATA_INFO_gameTwitterPage"};
inline constexpr std::string_view kPackageIntroKeyPrefix = "EXT_DATA_INFO_LEVEL_INTRO_CODE_";
inline constexpr std::string_view kPackageTotalLevelsKey = "EXT_DATA_INFO_TOTAL_LEVELS_NUMBER";
inline constexpr std::string_view kIntroEntryPrefix = "LEVEL_INTRO_CODE_";
inline constexpr std::string_view kSceneTypeEntryKey = "SCENE_NAME_TYPE=";

// What the package is made of. `levelEntries(i)` gives level i's entries, or none when it
// has no file; a missing text is none and becomes "false".
struct GamePackageSources {
  int totalLevels = 0;
  std::function<std::optional<std::vector<std::string>>(int)> levelEntries;
  std::array<std::optional<std::string>, 5> texts;
  std::optional<std::vector<std::string>> introEntries;
};

// Scene type of a level's entries: the value of the first entry containing "SCENE_NAME_TYPE=".
std::string sceneTypeOfEntries(const std::vector<std::string>& entries);

// Level key prefix: scene type + "_LEVEL_DATA_" + level + "_".
std::string levelKeyPrefix(std::string_view sceneType, int level);

// Level number of an introduction entry, or none when the entry lacks the shape.
std::optional<std::string> introLevelOfEntry(std::string_view entry);

// The text between the first and the second "=" of a line (to the end without a second one).
std::string valueBetweenFirstSeparators(std::string_view line, char separator = '=');

PackageEntries buildGamePackage(const GamePackageSources& sources);

// The entries of one level, selected by key prefix, in package order.
std::vector<std::string> levelEntriesFromPackage(const PackageEntries& package,
                                                 std::string_view sceneType, int level);

}  // namespace forgeon::editor
