/*
 * Reads the files of one game out of a folder into plain structures. A filtered and sorted list of
 * file names serves both entry points: findGame splits package names to learn which game is there,
 * and read picks out the level files. The game-wide files are then opened by names built from the
 * identifier and the game name. A file that cannot be read becomes an error text or an empty
 * optional, while a folder that cannot be opened for listing throws.
 */
#include "scenes/check/GameFolder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"
#include "storage/DictionaryCodec.h"
#include "storage/GameFileNames.h"
#include "storage/StorageCommon.h"

namespace forgeon::scenes::check {
namespace {

namespace fs = std::filesystem;
using storage::GameFileNames;
using GameWide = storage::GameFileNames::GameWide;

// The plain file names directly in the folder, housekeeping names left out.
std::vector<std::string> fileNames(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) throw std::runtime_error("cannot list " + folder.string() + ": " + ec.message());
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) throw std::runtime_error("cannot list " + folder.string() + ": " + ec.message());
        // The type query has its own error code, so an entry whose type cannot be read is left out
        // without ending the listing.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (engine::Folders::isReservedName(name) || engine::AtomicFile::isTemporaryName(name)) continue;
        names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting makes the order of results, and of the fault lines
    // built from them, repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// The text of a file that may be missing: none when it is absent or unreadable.
std::optional<std::string> optionalText(const fs::path& file) {
    // The reason is dropped here, so callers cannot tell a missing file from one that is too large
    // or unreadable.
    std::string error;
    return GameFolder::readWholeFile(file, error);
}

}  // namespace

std::optional<std::string> GameFolder::readWholeFile(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "it is missing";
        return std::nullopt;
    }
    // The size is tested before the buffer is allocated, so an oversized file is turned away
    // without taking memory for it.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        // The shift turns bytes into megabytes: a limit of 32u << 20 bytes prints as 32.
        error = ec ? "its size cannot be read" : "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that has become shorter since its size was taken fails here. An empty file reads zero
    // bytes successfully and gives an empty text, not an empty optional.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = "it cannot be read";
        return std::nullopt;
    }
    return text;
}

FoundGame GameFolder::findGame(const fs::path& folder) {
    const std::string_view middle = GameFileNames::middlePart(GameWide::Package);
    std::vector<FoundGame> games;
    for (const std::string& name : fileNames(folder)) {
        // Splits at the first occurrence of the middle part: "u1_GAME_COMPLETE_Maze" gives "u1"
        // and "Maze". A match at position 0 would leave the identifier empty, so such a name is
        // passed over.
        const std::size_t at = name.find(middle);
        if (at == std::string::npos || at == 0) continue;
        const std::string uid = name.substr(0, at);
        const std::string game = name.substr(at + middle.size());
        if (game.empty() || uid.find(GameFileNames::kSeparator) != std::string::npos) continue;
        games.push_back({uid, game, {}});
    }
    if (games.size() == 1) return games.front();
    FoundGame none;
    if (games.empty()) {
        none.fault = "the folder holds no saved game (no <identifier>_GAME_COMPLETE_<game> file); "
                     "save the whole game in the editor";
    } else {
        none.fault = "the folder holds " + std::to_string(games.size()) + " saved games (";
        for (std::size_t i = 0; i < games.size(); ++i)
            none.fault += (i ? ", " : "") + games[i].uniqueId + std::string(middle) + games[i].gameName;
        none.fault += "); keep only the package of the game to check, or name it with --uid and --game";
    }
    return none;
}

GameFolderContents GameFolder::read(const fs::path& folder, const std::string& uniqueId, const std::string& gameName) {
    GameFolderContents out;
    out.uniqueId = uniqueId;
    out.gameName = gameName;
    const std::string levelHead = uniqueId + std::string(GameFileNames::kLevelsMiddle);
    const std::string levelTail = "_" + gameName;
    for (const std::string& name : fileNames(folder)) {
        // The length test keeps head and tail from sharing characters. For identifier "u1" and
        // game "Maze", the name "u1_GAME_LEVELS_Maze" has the right start and end, but its 19
        // characters are fewer than the 15 + 5 needed, as both would use the same underscore.
        if (name.rfind(levelHead, 0) != 0 || name.size() < levelHead.size() + levelTail.size() ||
            name.compare(name.size() - levelTail.size(), levelTail.size(), levelTail) != 0)
            continue;
        const auto parsed = GameFileNames::parseLevelFile(name);
        // Only the name the editor builds counts: "_GAME_LEVELS_01_" is no file the editor or play reads.
        if (!parsed || parsed->identifier != uniqueId || parsed->gameName != gameName ||
            GameFileNames::levelFile(uniqueId, parsed->level, gameName) != name) {
            out.unnumberedLevelFiles.push_back(name);
            continue;
        }
        LevelFileContents level;
        level.level = parsed->level;
        level.fileName = name;
        // An unreadable level is still added, with no entries and its error set, so its number
        // does not look like a gap.
        if (auto text = readWholeFile(folder / name, level.readError)) level.entries = storage::StorageCommon::parseLines(*text);
        out.levels.push_back(std::move(level));
    }
    // The names came in text order, where level 10 stands before level 2.
    std::sort(out.levels.begin(), out.levels.end(),
              [](const LevelFileContents& a, const LevelFileContents& b) { return a.level < b.level; });

    const fs::path package = folder / GameFileNames::gameWideFile(GameWide::Package, uniqueId, gameName);
    std::error_code ec;
    // Presence is recorded apart from the contents: a package that exists but cannot be read or
    // decoded leaves the optional empty and puts the reason in packageError.
    out.packagePresent = fs::exists(package, ec);
    if (out.packagePresent) {
        if (auto bytes = readWholeFile(package, out.packageError)) {
            auto decoded = storage::DictionaryCodec::decode(*bytes);
            if (decoded) out.package = std::move(*decoded);
            else out.packageError = decoded.error();
        }
    }

    // Entry i fills texts[i], and the loop runs over the size of texts, so this table must keep
    // the same length and order.
    constexpr GameWide kTexts[] = {GameWide::Description, GameWide::WebUrl, GameWide::SupportMail,
                                   GameWide::FacebookPage, GameWide::TwitterPage};
    for (std::size_t i = 0; i < out.texts.size(); ++i)
        out.texts[i] = optionalText(folder / GameFileNames::gameWideFile(kTexts[i], uniqueId, gameName));
    if (auto intro = optionalText(folder / GameFileNames::gameWideFile(GameWide::LevelsIntro, uniqueId, gameName)))
        out.introEntries = storage::StorageCommon::parseLines(*intro);
    out.iconCode = optionalText(folder / GameFileNames::gameWideFile(GameWide::IconCode, uniqueId, gameName));
    out.hasPlayerIcon = fs::is_regular_file(folder / std::string(GameFileNames::kPlayerIcon), ec);
    return out;
}

}  // namespace forgeon::scenes::check
