#pragma once
// The editor's companion on the "GameController" object: writes enemy records and game texts,
// restores the position and equipment switches from the level file, inspects and deletes records.
#include <functional>
#include <string>
#include <vector>

#include "storage/GameFileNames.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "editor/EditorTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace forgeon::editor {

class KelGameSavedDataController : public engine::Component {
public:
    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

    std::string waitingForDeleteEnemySettingCode;  // position whose deletion awaits confirmation

    // ---- set by the editor's controller when it wakes ----
    engine::ObjectHandle positionsPanel;  // holds the position switches "Toggle_Enemy_<n>"
    engine::ObjectHandle equipmentPanel;  // holds the extras' switches
    // The editor's modal panel: an ok-only notice, and a question whose answer the editor acts on.
    std::function<void(const std::string& title, const std::string& message, NoticeIcon icon)> showNotice;
    std::function<void(WaitingForMessageType about, const std::string& title, const std::string& message)>
        askQuestion;
    // The editor's one-line message at the foot of the screen.
    std::function<void(const std::string& line)> showLine;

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
    void saveGameText(engine::GameObject* field, forgeon::storage::GameFileNames::GameWide file);
};

}  // namespace forgeon::editor
