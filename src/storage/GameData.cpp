#include "storage/GameData.h"
#include "engine/core/ClassWideState.h"

#include "storage/PlayContext.h"

namespace forgeon::storage {

// Defined here, not inline in the headers, so that any use of them links this file and with it
// the registration of their reset below.
std::string GameData::gameName;
std::string GameData::PlayerName;
int GameData::TotalLevelNumber = 0;
int GameData::workingOnLevelNumber = 0;
std::string GameData::workingOnLevelSceneType;
int GameData::workingGameIconIdx = 0;
bool GameData::canSaveTheGame = false;
bool GameData::isGameInPlayMode = false;

std::string PlayContext::GameUniqueIdentifier;
std::string PlayContext::GameName;
int PlayContext::CurrentGameLevelCode = 0;
std::string PlayContext::CurrentGameTypeCode;
bool PlayContext::loadSceneJustForView = false;
std::string PlayContext::returnScene;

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

void PlayContext::reset() {
    GameUniqueIdentifier.clear();
    GameName.clear();
    CurrentGameLevelCode = 0;
    CurrentGameTypeCode.clear();
    loadSceneJustForView = false;
    returnScene.clear();
}

namespace {
void resetStorageState() {
    GameData::reset();
    PlayContext::reset();
}
// Back to the start with every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add(&resetStorageState);
}  // namespace

}  // namespace forgeon::storage
