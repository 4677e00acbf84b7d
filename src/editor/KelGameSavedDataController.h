#pragma once
// The editor's companion on the "GameController" object: writes enemy records and game texts,
// restores the position and equipment switches from the level file, inspects and deletes records.
#include <string>
#include <vector>

#include "storage/GameFileNames.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

class MainGameController;

class KelGameSavedDataController : public engine::Component {
public:
    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

    std::string waitingForDeleteEnemySettingCode;  // position whose deletion awaits confirmation

    // ---- enemy placement ----
    void setToggleEnemiesPositionValues(const std::vector<engine::Toggle*>& switches, int level);
    bool isToggleEnemiesPositionValuesSetted(engine::Toggle* sw, int level);
    void saveEnemyGameItem(const std::string& identifier, const forgeon::storage::EnemySpawnValues& values);
    void deleteEnemyPositionSettings();
    int getValueFromDropdownIdx(engine::GameObject* dropdown);
    void ButtonsClickShowEnemyPositionInfo(engine::GameObject* pressed);

    // ---- player equipment ----
    void setTogglePlayerStuffAndWeaponsValues(const std::vector<engine::Toggle*>& switches, int level);

    // ---- game texts ----
    void onGameDescriptionEndEdit(engine::GameObject* field);
    void onGameGameWebSiteEndEdit(engine::GameObject* field);
    void onGameSupportEMailEndEdit(engine::GameObject* field);
    void onGameFacebookPageEndEdit(engine::GameObject* field);
    void onGameTwitterPageEndEdit(engine::GameObject* field);
    void onGameLevelIntroEndEdit(engine::GameObject* field);

private:
    MainGameController* editor();
    void saveGameText(engine::GameObject* field, forgeon::storage::GameFileNames::GameWide file);
};
