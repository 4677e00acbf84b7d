/*
 * Answers the released game's menu from two sources: the package dictionary, which the caller has
 * read and passes in, and files read at the moment of the call. The contact getters go through
 * contact(), which turns a missing or unset value into empty text. The questions about levels
 * fetch the race-done list and let RaceDoneList judge it, with a fixed answer when the list cannot
 * be read. The two static fields are filled by RealGameMainMenu::popolateLevelsList and emptied by
 * reset().
 */
#include "released/GameDataOnRealGame.h"

#include <spdlog/spdlog.h>

#include "engine/core/ClassWideState.h"
#include "engine/platform/Preferences.h"
#include "storage/GameFileNames.h"
#include "storage/PreferenceKeys.h"
#include "storage/RaceDoneList.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/LevelFileKeys.h"

namespace forgeon::released {

using storage::OrderedDictionary;
using storage::RaceDoneList;

std::vector<GameLevelData> GameDataOnRealGame::gameLevelsDataList;
int GameDataOnRealGame::totalLevelsInGame = 0;

namespace {

// The package's value for a text the player never entered.
constexpr std::string_view kNotSet = "false";

// Trims only a view, for the comparison: a stored "false\r\n" counts as not set, while " page "
// comes back with its blanks.
std::string contact(const OrderedDictionary& dictionary, std::string_view key) {
    const std::string* value = dictionary.find(key);
    if (value == nullptr) return {};
    // The package writes "false" for a missing settings file: that is no address to open.
    std::string_view v(*value);
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r' || v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    if (v == kNotSet) return {};
    return *value;
}

}  // namespace

std::string GameDataOnRealGame::getSceneNameForLevel(const OrderedDictionary& dictionary, int level) {
    return storage::GamePackageKeys::sceneTypeOfLevel(dictionary, level);
}

// showContacts holds the four contact getters as plain function pointers in one table, so their
// signatures must stay identical.
std::string GameDataOnRealGame::getDevEMail(const OrderedDictionary& dictionary) {
    return contact(dictionary, "EXT_DATA_INFO_gameSupportMail");
}
std::string GameDataOnRealGame::getTwitterPage(const OrderedDictionary& dictionary) {
    return contact(dictionary, "EXT_DATA_INFO_gameTwitterPage");
}
std::string GameDataOnRealGame::getFacebookPage(const OrderedDictionary& dictionary) {
    return contact(dictionary, "EXT_DATA_INFO_gameFacebookPage");
}
std::string GameDataOnRealGame::getWebPage(const OrderedDictionary& dictionary) {
    return contact(dictionary, "EXT_DATA_INFO_gameWebUrl");
}

std::string GameDataOnRealGame::getGameDescription() {
    using storage::GameFileNames;
    const std::string file = GameFileNames::gameWideFile(GameFileNames::GameWide::Description);
    auto text = storage::StorageCommon::readFromFile(file);
    if (!text) {
        // A missing file is an ordinary case and stays out of the log; a file that exists but
        // cannot be read is reported.
        if (storage::StorageCommon::fileExists(file)) spdlog::warn("released game: {}", text.error());
        return engine::Preferences::shared().getString(storage::PreferenceKeys::GAME_NAME);
    }
    std::string description = std::move(*text);
    // A single-text file ends with one line terminator that is not part of the text.
    if (!description.empty() && description.back() == '\n') description.pop_back();
    // Runs after the "\n" is gone, so "Text\r\n" becomes "Text"; "Text\n\n" keeps its first line
    // break.
    if (!description.empty() && description.back() == '\r') description.pop_back();
    return description;
}

bool GameDataOnRealGame::canPlayLevel(int level) {
    auto entries = getRaceDoneList();
    if (!entries) {
        spdlog::warn("released game: the race-done list cannot be read: {}", entries.error());
        return false;
    }
    return RaceDoneList::canPlayLevel(*entries, level);
}

bool GameDataOnRealGame::isLevelDone(int level) {
    auto entries = getRaceDoneList();
    if (!entries) {
        spdlog::warn("released game: the race-done list cannot be read: {}", entries.error());
        return false;
    }
    return RaceDoneList::isLevelDone(*entries, level);
}

storage::LevelProgress GameDataOnRealGame::levelProgress(int level) {
    auto entries = getRaceDoneList();
    if (!entries) {
        spdlog::warn("released game: the race-done list cannot be read: {}", entries.error());
        // Level 0 stays playable, so an unreadable list cannot lock the player out of the whole
        // game.
        return level == 0 ? storage::LevelProgress::Playable : storage::LevelProgress::Locked;
    }
    return RaceDoneList::progressOf(*entries, level);
}

engine::Result<storage::StringList> GameDataOnRealGame::getRaceDoneList() { return RaceDoneList::getRaceDoneList(); }

engine::Status GameDataOnRealGame::setRaceDone(int level) { return RaceDoneList::setRaceDone(level); }

// Registered below with ClassWideState, which calls it without an object; a new static field needs
// its line here, or its value outlives the reset.
void GameDataOnRealGame::reset() {
    gameLevelsDataList.clear();
    totalLevelsInGame = 0;
}

namespace {
// Back to the start with every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add(&GameDataOnRealGame::reset);
}  // namespace

}  // namespace forgeon::released
