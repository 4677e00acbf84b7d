#pragma once
// The working state one scene hands to the next: class-wide values that live as long as the
// program runs and are never stored. `WorkingGameLevelData` is the editor's per-scene record.

#include "engine/core/ClassWideState.h"
#include "engine/core/Math.h"
#include "storage/GameDataScriptable.h"

#include <string>

namespace forgeon::storage {

struct GameData {
    static engine::ClassWide<std::string> gameName;
    static engine::ClassWide<std::string> PlayerName;
    static engine::ClassWide<int> TotalLevelNumber;
    static engine::ClassWide<int> workingOnLevelNumber;
    static engine::ClassWide<std::string> workingOnLevelSceneType;
    static engine::ClassWide<int> workingGameIconIdx;
    static engine::ClassWide<bool> canSaveTheGame;
    static engine::ClassWide<bool> isGameInPlayMode;

    // What the editor has chosen for the level open in the scene; lives as long as the scene.
    struct WorkingGameLevelData {
        std::string currentLevelSceneType;
        std::string currentSelectedPlayerCode;  // never stored in a file
        std::string currentPlayerImage;         // picture name
        std::string currentSelectedEnemyCode;   // empty until one is chosen
        std::string currentEnemyImage;          // picture name
        UserEnemiesData::EnemyType currentEnemyType = UserEnemiesData::EnemyType::Zombi;
        int skyBoxIdx;   // 0 to 6
        engine::Color currentLightColor{0, 0, 0, 0};
        std::string s_currentLightColor;
        engine::Color currentEnvironmentColor{0, 0, 0, 0};
        std::string s_currentEnvironmentColor;
        bool wantUseFog;
    };

    // Back to the values of a fresh start (with every other class-wide value, through
    // engine::resetClassWideState).
    static void reset();
};

}  // namespace forgeon::storage
