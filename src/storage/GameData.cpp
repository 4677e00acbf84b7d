#include "storage/GameData.h"

#include "storage/PlayContext.h"

namespace forgeon::storage {

void GameData::reset() {
    gameName.clear();
    PlayerName.clear();
    TotalLevelNumber = 0;
    workingOnLevelNumber = 0;
    workingOnLevelSceneType.clear();
    workingGameIconIdx = 0;
    canSaveTheGame = false;
    isGameInPlayMode = false;
}

void resetStorageState() {
    GameData::reset();
    PlayContext::reset();
}

}  // namespace forgeon::storage
