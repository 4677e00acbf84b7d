#pragma once
// What the released game's menu reads about the game: a level's environment from the package,
// the developer's links, the description, and which levels are won and unlocked. Static and
// shared; run on the interface thread.

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "storage/OrderedDictionary.h"
#include "storage/RaceDoneList.h"
#include "storage/StorageCommon.h"

namespace forgeon::released {

// One level of the game as the level list shows it.
struct GameLevelData {
    int levelNumber = 0;
    std::string sceneTypeCode;  // empty when the package names no environment for the level
    bool operator==(const GameLevelData&) const = default;
};

class GameDataOnRealGame {
public:
    // The levels of the list last built, one record per level, in level order.
    static std::vector<GameLevelData> gameLevelsDataList;
    // The package's level count; keeps its value when a package does not hold one.
    static int totalLevelsInGame;

    // The level's scene-type code ("FOREST"): the value, after its first "=" and up to any further
    // one, of the first entry whose key holds "_LEVEL_DATA_<n>_" and whose value holds
    // "SCENE_NAME_TYPE="; empty text when there is none. The closing "_" keeps level 1 from 10.
    static std::string getSceneNameForLevel(const storage::OrderedDictionary& dictionary, int level);

    // The developer's contacts, as stored (the caller trims them); empty text when the key is
    // missing or holds the package's "not set" value "false".
    static std::string getDevEMail(const storage::OrderedDictionary& dictionary);
    static std::string getTwitterPage(const storage::OrderedDictionary& dictionary);
    static std::string getFacebookPage(const storage::OrderedDictionary& dictionary);
    static std::string getWebPage(const storage::OrderedDictionary& dictionary);

    // The description file's text (its final line terminator is the file's, not the text's), or
    // the preference "GAME_NAME" when there is no description file.
    static std::string getGameDescription();

    // Read the race-done list afresh (created with "0#0" when missing).
    static bool canPlayLevel(int level);
    static bool isLevelDone(int level);
    // Locked, playable or won (an unreadable list leaves every level but 0 locked).
    static storage::LevelProgress levelProgress(int level);
    static engine::Result<storage::StringList> getRaceDoneList();
    // Records a won level, as play mode does.
    static engine::Status setRaceDone(int level);

    static void reset();
};

}  // namespace forgeon::released
