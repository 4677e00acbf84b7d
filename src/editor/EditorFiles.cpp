/*
 * Gives the editor its file operations by name, on top of StorageCommon. Changes to line lists and
 * single texts go through recorded(), which reads the file before and after the write and hands
 * both versions to EditHistory, so a step covers the whole file content rather than one entry.
 * Package writes bypass that path. Failed reads come back as nullopt or nullptr, and failed list
 * or text writes only reach the log. collectGamePackage() gathers the level files, texts and
 * introductions, and packageMatchesFiles() compares that fresh build with the stored package.
 */
#include "editor/EditorFiles.h"

#include <spdlog/spdlog.h>

#include <array>

#include "editor/EditHistory.h"
#include "editor/EditorControls.h"
#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "engine/image/Image.h"
#include "storage/GameFileNames.h"
#include "storage/StorageCommon.h"

namespace forgeon::editor::files {
namespace {

using forgeon::storage::StorageCommon;

using forgeon::storage::GameFileNames;
using forgeon::storage::GameData;

void logIfFailed(const engine::Status& status, std::string_view what, std::string_view name) {
    if (!status) spdlog::error("editor: {} of {} failed: {}", what, name, status.error());
}

// A file's bytes as they are now: none inside when it does not exist, none at all when it exists
// but cannot be read. A change that cannot be compared is not recorded, so undo never writes a
// guess (an unreadable file taken for a missing one would be deleted by its undo).
std::optional<std::optional<std::string>> bytesOf(std::string_view name) {
    // Existence is asked first because a failed read alone cannot tell a missing file from an
    // unreadable one.
    if (!StorageCommon::fileExists(name)) return std::optional<std::string>{};
    auto result = StorageCommon::readFromFile(name);
    if (!result) return std::nullopt;
    return std::optional<std::string>(*result);
}

// Runs one write of a file and hands the undo history the bytes before and after it.
template <class Write>
void recorded(const std::string& name, Write&& write) {
    // While writes are suspended the write itself is dropped, not just its recording.
    if (EditHistory::writesSuspended()) return;
    // Without an open history the write still happens, and the two extra reads around it are
    // spared.
    if (!EditHistory::isOpen()) {
        write();
        return;
    }
    auto before = bytesOf(name);
    write();
    auto after = bytesOf(name);
    if (!before || !after) {
        spdlog::warn("editor: {} could not be read around a write; the change is not in the undo history", name);
        return;
    }
    // Equal bytes, for example after removing an entry that was not there, add no step. A newly
    // created file counts as a change even when it is empty, because "no file" and "empty content"
    // compare as different.
    if (*before != *after)
        EditHistory::recordChange({.fileName = name, .before = std::move(*before), .after = std::move(*after)});
}

}  // namespace

std::string levelFileName(int level) { return GameFileNames::levelFile(level); }

// The level is read from the working state on each call, so a name kept from before a level change
// still points at the old level.
std::string currentLevelFileName() { return levelFileName(GameData::workingOnLevelNumber); }

std::string gameFileName(GameWide kind) { return GameFileNames::gameWideFile(kind); }

std::string packageFileName() { return GameFileNames::gamePackageFile(); }

bool exists(std::string_view name) { return StorageCommon::fileExists(name); }

// nullopt means the read failed, which differs from a list without entries, so callers must check
// before using the result.
std::optional<std::vector<std::string>> lines(const std::string& name) {
    auto result = StorageCommon::getStringList(name, true);
    if (!result) {
        spdlog::error("editor: reading {} failed: {}", name, result.error());
        return std::nullopt;
    }
    return *result;
}

// The outcome goes to the log alone; a caller that must know whether the write worked has to read
// the file again.
void writeLines(const std::string& name, const std::vector<std::string>& entries) {
    recorded(name, [&] { logIfFailed(StorageCommon::saveStringList(entries, name), "writing", name); });
}

bool hasEntry(const std::string& name, const std::string& entry) {
    return StorageCommon::isItemStringInStringListTypeFile(name, entry, true);
}

// The last argument, false, asks for a substring match: the filter "LEVEL_1" also hits an entry
// with "LEVEL_10", so filters need a closing delimiter.
bool hasEntryContaining(const std::string& name, const std::string& filter) {
    return StorageCommon::isItemStringInStringListTypeFile(name, filter, false);
}

std::string firstEntryContaining(const std::string& name, const std::string& filter) {
    return StorageCommon::getCompleteLineInStringListByFilter(std::string_view(name), std::string_view(filter));
}

void insertEntry(const std::string& name, const std::string& entry) {
    recorded(name, [&] {
        logIfFailed(StorageCommon::insertItemInStringListAndSave(entry, name), "adding an entry to", name);
    });
}

void deleteEntry(const std::string& name, const std::string& entry) {
    recorded(name, [&] {
        logIfFailed(StorageCommon::deleteItemInStringListAndSave(entry, name, true), "removing an entry from", name);
    });
}

// The substring rule of hasEntryContaining() applies here too, so a filter that is too short
// removes unrelated entries.
void deleteEntriesContaining(const std::string& name, const std::string& filter) {
    recorded(name, [&] {
        logIfFailed(StorageCommon::deleteItemInStringListAndSave(filter, name, false), "removing entries from", name);
    });
}

// The whole change runs inside one recorded() call, so removals and additions form a single
// history entry.
void replaceEntries(const std::string& name, const EntryChange& change) {
    recorded(name, [&] { logIfFailed(StorageCommon::replaceEntries(name, change), "changing", name); });
}

void saveText(const std::string& name, const std::string& text) {
    recorded(name, [&] { logIfFailed(StorageCommon::saveFile(name, text), "writing", name); });
}

// Unlike lines(), a failure is not logged, and the caller cannot tell a missing file from an
// unreadable one.
std::optional<std::string> readText(const std::string& name) {
    auto result = StorageCommon::readFromFile(name);
    if (!result) return std::nullopt;
    return *result;
}

// A missing file or an unresolved path quietly gives nullptr; only a picture that exists but
// cannot be decoded is logged.
std::shared_ptr<engine::Image> readPicture(std::string_view name) {
    if (!StorageCommon::fileExists(name)) return nullptr;
    auto path = StorageCommon::dataPath(name);
    if (!path) return nullptr;
    auto image = engine::Image::loadFile(*path);
    if (!image) {
        spdlog::error("editor: picture {} cannot be decoded: {}", name, image.error());
        return nullptr;
    }
    return std::make_shared<engine::Image>(std::move(*image));
}

int levelFileCount() { return StorageCommon::getSavedGamesLevelsNumber(); }

// Files whose name yields no level number are skipped, so the result can be shorter than the
// listing.
std::vector<int> levelNumbers() {
    std::vector<int> out;
    for (const std::string& path : StorageCommon::getAllSavedGameLevelFiles()) {
        const std::string fileName = std::filesystem::path(path).filename().string();
        if (auto n = StorageCommon::levelNumberOfFileName(fileName)) out.push_back(*n);
    }
    return out;
}

GamePackage collectGamePackage(int totalLevels) {
    forgeon::storage::GamePackageSources sources;
    sources.totalLevels = totalLevels;
    sources.levelEntries = [](int level) -> std::optional<std::vector<std::string>> {
        const std::string name = levelFileName(level);
        // Checking first keeps lines() from logging an error for a level that simply has no file.
        // An unreadable level also ends up as none, but with a log line.
        if (!exists(name)) return std::nullopt;
        return lines(name);
    };
    // In the package's text order.
    const std::array<GameWide, 5> texts = {GameWide::Description, GameWide::WebUrl, GameWide::SupportMail,
                                           GameWide::FacebookPage, GameWide::TwitterPage};
    // The position in `texts` is also the slot in sources.texts, so reordering this array would
    // store texts under the wrong slots.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string name = gameFileName(texts[i]);
        if (exists(name)) sources.texts[i] = readText(name);
    }
    const std::string intro = gameFileName(GameWide::LevelsIntro);
    if (exists(intro)) sources.introEntries = lines(intro);
    return GamePackage::build(sources);
}

// This does not pass through recorded(), so the undo history holds no step for a package write.
engine::Status writePackage(const std::string& name, const GamePackage& package) { return package.write(name); }

std::optional<GamePackage> readPackage(const std::string& name) {
    auto result = GamePackage::read(name);
    if (!result) {
        spdlog::error("editor: reading package {} failed: {}", name, result.error());
        return std::nullopt;
    }
    return std::move(*result);
}

bool packageMatchesFiles() {
    const std::string name = packageFileName();
    if (!exists(name)) return false;
    auto stored = GamePackage::read(name);
    if (!stored) return false;
    // The count serves as the total, so three level files mean levels 0, 1 and 2 are read. Each
    // call reads the game's files anew, which makes it too heavy to run every frame.
    return stored->entries() == collectGamePackage(levelFileCount()).entries();
}

}  // namespace forgeon::editor::files
