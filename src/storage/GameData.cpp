/*
 * Defines the storage and starting values of the class-wide state declared by GameData and
 * PlayContext, and the function that puts GameData's part back to those values.
 */
#include "storage/GameData.h"
#include "engine/core/ClassWideState.h"

#include "storage/PlayContext.h"

namespace forgeon::storage {

// Each holder registers its own reset (engine::resetClassWideState).
engine::ClassWide<std::string> GameData::gameName;
engine::ClassWide<std::string> GameData::PlayerName;
engine::ClassWide<int> GameData::TotalLevelNumber{0};
engine::ClassWide<int> GameData::workingOnLevelNumber{0};
engine::ClassWide<std::string> GameData::workingOnLevelSceneType;
engine::ClassWide<int> GameData::workingGameIconIdx{0};
engine::ClassWide<bool> GameData::canSaveTheGame{false};
engine::ClassWide<bool> GameData::isGameInPlayMode{false};

// These belong to PlayContext and are not touched by GameData::reset below.
engine::ClassWide<std::string> PlayContext::GameUniqueIdentifier;
engine::ClassWide<std::string> PlayContext::GameName;
engine::ClassWide<int> PlayContext::CurrentGameLevelCode{0};
engine::ClassWide<std::string> PlayContext::CurrentGameTypeCode;
engine::ClassWide<bool> PlayContext::loadSceneJustForView{false};
engine::ClassWide<std::string> PlayContext::returnScene;

// Must repeat the initial values given above; a new GameData field needs a line here too, or its
// old value survives this call.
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

}  // namespace forgeon::storage
