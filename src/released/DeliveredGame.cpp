/*
 * Installs the game carried in the catalogue by turning its text lines into a dictionary and
 * writing that dictionary, with the settings resources, into the data folder. Everything goes
 * through unpack, which checks the identity and the entries before it touches preferences or
 * files. Each failure returns at once with its reason, and the package file is the last thing
 * written, so its presence means the earlier steps succeeded.
 */
#include "released/DeliveredGame.h"

#include <spdlog/spdlog.h>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Resources.h"
#include "storage/GameFileNames.h"
#include "storage/PreferenceKeys.h"
#include "storage/StorageCommon.h"

namespace forgeon::released {

using storage::GameFileNames;
using storage::OrderedDictionary;
using storage::StorageCommon;

storage::OrderedDictionary DeliveredGame::entriesOfLines(const std::vector<std::string>& lines) {
    OrderedDictionary entries;
    for (const std::string& line : lines) {
        // Only the first mark splits the line: "a?b?c" gives key "a" and value "b?c", while "?b"
        // has its mark at 0 and is skipped.
        const auto mark = line.find('?');
        if (mark == std::string::npos || mark == 0) {
            spdlog::warn("released game: delivered line without a key skipped: {}", line);
            continue;
        }
        std::string key = line.substr(0, mark);
        // The test comes before put, so a repeated key can't replace the value already stored.
        if (entries.contains(key)) {
            spdlog::warn("released game: delivered key {} given twice; the first is kept", key);
            continue;
        }
        entries.put(std::move(key), line.substr(mark + 1));
    }
    return entries;
}

std::vector<std::string> DeliveredGame::resourceNames(const std::string& uniqueId, const std::string& gameName) {
    using Kind = GameFileNames::GameWide;
    std::vector<std::string> names;
    for (Kind kind : {Kind::Description, Kind::FacebookPage, Kind::IconCode, Kind::LevelsIntro, Kind::SupportMail,
                      Kind::TwitterPage, Kind::WebUrl})
        names.push_back(GameFileNames::gameWideFile(kind, uniqueId, gameName));
    names.emplace_back(GameFileNames::kPlayerIcon);
    return names;
}

namespace {

// Writes one settings file under its own name in the data folder; a name that gives no path and a
// failed write both come back as a failure for unpack to pass on.
engine::Status copyResource(const std::string& name, const std::string& bytes) {
    auto path = StorageCommon::dataPath(name);
    if (!path) return engine::Status::failure(path.error());
    // Byte for byte: the resources are the maker's files as the editor wrote them.
    if (auto written = engine::AtomicFile::write(*path, bytes); !written)
        return engine::Status::failure("cannot write " + name + ": " + written.error());
    return engine::Status::success();
}

}  // namespace

engine::Status DeliveredGame::unpack(storage::DownloadedGameData& delivered, const engine::Resources& resources) {
    const std::string package = GameFileNames::gameWideFile(GameFileNames::GameWide::Package, delivered.uniqueId,
                                                            delivered.gameName);
    if (delivered.uniqueId.empty() || delivered.gameName.empty())
        return engine::Status::failure("this release names no game (identifier or name missing)");
    // The game name is free text that becomes part of a file name, so it is checked before the
    // preferences are changed.
    if (const std::string problem = StorageCommon::bareNameProblem(package); !problem.empty())
        return engine::Status::failure("this release's game name cannot name a file: " + problem);

    delivered.generalDataDict = entriesOfLines(delivered.gameDataListGlobal);
    // Lines that were all skipped for lack of a key count as no entries too, so an empty package
    // is never written.
    if (delivered.generalDataDict.empty()) return engine::Status::failure("this release carries no game entries");
    for (const auto& [key, value] : delivered.generalDataDict) spdlog::info("GameData : {} : {}", key, value);

    engine::Preferences& prefs = engine::Preferences::shared();
    prefs.setString(storage::PreferenceKeys::GAME_NAME, delivered.gameName);
    prefs.setString(storage::PreferenceKeys::UNIQUE_IDENTIFIER, delivered.uniqueId);

    // The settings files go first: the package is what marks the game as unpacked, so it is
    // written only once everything it needs beside it is in place.
    for (const std::string& name : resourceNames(delivered.uniqueId, delivered.gameName)) {
        const auto bytes = resources.text(name);
        // A settings file is optional: a resource the release doesn't carry is passed over, while
        // one that exists but can't be written stops the unpacking.
        if (!bytes) continue;
        if (auto copied = copyResource(name, *bytes); !copied) return copied;
    }
    if (auto written = StorageCommon::WriteDictionaryToFile(delivered.generalDataDict, package); !written)
        return engine::Status::failure("cannot write the game package: " + written.error());
    return engine::Status::success();
}

}  // namespace forgeon::released
