#pragma once
// The game's files as the editor sees them: names built from the identifier, the level number and
// the game name each time they are needed, and the line-list, single-text and dictionary
// operations of the storage layer.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "storage/GameFileNames.h"
#include "storage/StorageCommon.h"
#include "storage/formats/GamePackage.h"

namespace engine {
class Image;
}

namespace forgeon::editor::files {

using GameWide = forgeon::storage::GameFileNames::GameWide;
using forgeon::storage::GamePackage;
inline constexpr std::string_view kCustomIconFile = forgeon::storage::GameFileNames::kPlayerIcon;

std::string levelFileName(int level);
std::string currentLevelFileName();  // level of the working state
std::string gameFileName(GameWide kind);
std::string packageFileName();

bool exists(std::string_view name);
std::optional<std::vector<std::string>> lines(const std::string& name);
void writeLines(const std::string& name, const std::vector<std::string>& lines);
bool hasEntry(const std::string& name, const std::string& entry);                // whole entry
bool hasEntryContaining(const std::string& name, const std::string& filter);     // substring
std::string firstEntryContaining(const std::string& name, const std::string& filter);
void insertEntry(const std::string& name, const std::string& entry);             // one copy, at the end
void deleteEntry(const std::string& name, const std::string& entry);             // whole entry
void deleteEntriesContaining(const std::string& name, const std::string& filter);
// One user action's change of a line list, in one atomic write (removals, then additions).
using EntryChange = forgeon::storage::StorageCommon::EntryChange;
void replaceEntries(const std::string& name, const EntryChange& change);
void saveText(const std::string& name, const std::string& text);  // text + one terminator
std::optional<std::string> readText(const std::string& name);     // whole file
std::shared_ptr<engine::Image> readPicture(std::string_view name);

int levelFileCount();
// Level numbers of the level files present, in listing order.
std::vector<int> levelNumbers();

// The package's sources read from the data folder: levels 0..totalLevels-1, texts, introductions.
GamePackage collectGamePackage(int totalLevels);
// Writes the package file; a failure is logged and returned.
engine::Status writePackage(const std::string& name, const GamePackage& package);
std::optional<GamePackage> readPackage(const std::string& name);
// Whether the game's package holds exactly what a save would write now: every level file and
// every game text as they are in the data folder. False when there is no package.
bool packageMatchesFiles();

}  // namespace forgeon::editor::files
