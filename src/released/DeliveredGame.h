#pragma once
// The game a released build carries: the catalogue's `downloadedGameData` (identifier, name and
// the package entries as "key?value" lines) and the general-settings text resources. On the first
// start of a released game they are unpacked into the data folder, where the menu then finds the
// package as it finds a maker's own saved game.

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "storage/GameDataScriptable.h"
#include "storage/OrderedDictionary.h"

namespace engine {
class Resources;
}

namespace forgeon::released {

class DeliveredGame {
public:
    // The package entries of the delivered lines, in order: each line splits at its first "?"
    // into key and value, so a value may hold "?" itself (a web address with a query). A line
    // without "?", with an empty key, or whose key came before, is skipped.
    static storage::OrderedDictionary entriesOfLines(const std::vector<std::string>& lines);

    // The data-folder names of the game's general-settings files (description, social pages,
    // icon code, level introductions, support mail, web site), which travel as text resources of
    // the same names; then the custom icon picture's name.
    static std::vector<std::string> resourceNames(const std::string& uniqueId, const std::string& gameName);

    // Unpacks the delivered game: fills `generalDataDict`, stores "GAME_NAME" and
    // "UNIQUE_IDENTIFIER" (the game's identity replaces any profile's), writes the package
    // "<uniqueId>_GAME_COMPLETE_<gameName>" and copies each resource that exists byte for byte.
    // A release without identity or entries, or a failed write, is refused with the reason and
    // the package is not written, so the next start tries again.
    static engine::Status unpack(storage::DownloadedGameData& delivered, const engine::Resources& resources);
};

}  // namespace forgeon::released
