#pragma once
// The level editor's controller on an environment scene's "GameController" object: decides at
// wake whether the scene edits, plays or is only viewed, and drives every editing panel.
//
// Parts: MainGameController.cpp (wake/start, panel dispatch and questions) and one file per panel,
// MainGameController<Enemy|Equipment|Environment|Save>Panel.cpp, and MainGameControllerHistory.cpp
// (undo and redo through editor/EditHistory, the saved light, Ctrl+S, the one-line notice). The companion
// KelGameSavedDataController is handed the panels and the modal panel (savedData()), so it never
// calls back into this class.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorTypes.h"
#include "storage/EditJournal.h"
#include "storage/GameData.h"
#include "ui/ModalPanelTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace engine {
class GameObject;
class Toggle;
class InputField;
class Light;
class RawImage;
}  // namespace engine
namespace forgeon::ui {
class ModalPanelController;
}

namespace forgeon::editor {

class KelGameSavedDataController;
class ExtraInfoContainer;

class MainGameController : public engine::Component {
public:
    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

    // ---- authored fields (set by the scene builder) ----
    bool forcePlayMode = false;  // start in play mode whatever the working state says
    // Which question the modal panel is answering; nothing is pending until a question is asked.
    WaitingForMessageType waitingForMessageType = WaitingForMessageType::WaitingForNothing;
    engine::Handle<forgeon::ui::ModalPanelController> modalPanelController;
    engine::ObjectHandle CanvasCreateEditGameLevel;
    engine::ObjectHandle CanvasPlayGameLevel;
    std::array<std::string, 7> SkyBoxes;  // sky material names, indexes 0..6
    engine::Handle<engine::Light> mainLight;
    engine::Handle<engine::Toggle> ToggleColorEnvironment;
    engine::Handle<engine::Toggle> ToggleColorLight;
    engine::Handle<engine::Toggle> ToggleWantFog;
    engine::Handle<engine::InputField> ColorPickeInputFiels;
    engine::ObjectHandle ChooseEnemiesButtonRoot;
    engine::ObjectHandle ChooseEnemyToUseOnSetEnemies;
    engine::ObjectHandle PanelSaveGameScrollViewRoot;
    engine::ObjectHandle PanelSaveGame;
    engine::ObjectHandle PanelGeneralSettingsIconContainerRoot;
    engine::ObjectHandle createScene_TextGameLevelValue;      // found by name at start
    engine::ObjectHandle createScene_TextGameNameValue;       // found by name at start
    engine::ObjectHandle createScene_TextGameSceneTypeValue;  // found by name at start
    engine::Handle<engine::RawImage> RawImagePlayerPosition;
    engine::ObjectHandle PanelSetEnemy;
    engine::ObjectHandle BasicGameCharacterPositions;
    engine::ObjectHandle PanelPlayerCharacterChoice;
    engine::ObjectHandle PanelAmnoLoaderChoice;
    engine::ObjectHandle PanelSceneSettings;
    engine::ObjectHandle PanelSetSkyBox;
    engine::ObjectHandle PanelSetLight;
    engine::ObjectHandle PanelGeneralSettings;

    // ---- run-time state ----
    bool isCreateGameMode = true;
    forgeon::storage::GameData::WorkingGameLevelData workingGameLevelData;
    engine::Handle<ExtraInfoContainer> extraInfoContainer;  // found at wake
    engine::ObjectHandle MobileCommands;                     // on-screen touch controls
    engine::ObjectHandle currentSelectedToggleEnemySet;      // position switch being edited
    bool activatePanleCartrige = false;                      // the cartridge question may open

    // ---- engine hooks ----
    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    // ---- operations invoked by name ----
    void ButtonsClickManagement(engine::GameObject* pressed);
    void GotResponseFromModalPanel(forgeon::ui::ModalPanelShowModeMessage response);
    void GotGamePaused(bool paused);
    void sceneToLoad(const std::string& sceneName);
    void ToggleOnSetEnemyPositionChange(engine::GameObject* toggleObject);
    void gotClickOnPanelSetEnemy(engine::GameObject* pressed);
    void gotClickOnPanelSetEnemySelectIt(engine::GameObject* pressed);
    void ButtonsGotPlayerToUseChoice(engine::GameObject* pressed);
    void ButtonBackFromSetCartrigeNumberAction(engine::GameObject* pressed);
    void ToggleOnSetPlayerStuffChange(engine::GameObject* toggleObject);
    void onGenericToggleChange(engine::GameObject* toggleObject);
    void Toggle_Game_ModeSurviverOnChange(engine::GameObject* toggleObject);
    void onTogleSkyBoxChange(engine::GameObject* toggleObject);
    void onTogleSkyWantFog(engine::GameObject* toggleObject);
    // The fog density or start drop-down changed: stored in the level file and shown at once.
    void onFogLookChange(engine::GameObject* dropdown);
    void gotColorChangeFromPicker(engine::Color color);
    void onToggleGameIconChange(engine::GameObject* toggleObject);
    // The save panel's "Details" switch: the summary shows the stored entries under its sentences.
    void onToggleSummaryDetails(engine::GameObject* toggleObject);

    // ---- operations used by the panels and tests ----
    void popolateEnemiesButtons();
    void saveEnemySettings();
    void setAmnoCartrige(int code, bool isOn);
    void setColorsAtStart(bool resetDefault);
    void executePanelSetSkyBox();
    void saveColors(const std::string& type);
    void setToggleGameIcon();
    void saveScene(bool thenExit);
    void popolateGameSaveScrollView();
    void executeSaveGameDataToFile();
    static std::string getSceneTypeFromLevelFile(const std::string& fileName);

    // ---- undo, redo and saving while staying (MainGameControllerHistory.cpp) ----
    // Ctrl+Z and the header's undo button: the last change of the level file or a game text.
    void undoLastChange();
    // Ctrl+Y and the header's redo button.
    void redoLastChange();
    // Ctrl+S: writes the package when the game can be saved and stays in the editor; otherwise
    // opens the save panel, whose red rows say why.
    void saveAndStay();
    // The header's light: green exactly when the package matches every level file and text.
    void refreshSavedLight();
    // A one-line message at the foot of the editor, gone after a few seconds.
    void showEditorNotice(const std::string& text);
    // The header's picture of the icon chosen in the general settings.
    void refreshHeaderIcon();
    // The chosen character's button carries the chosen mark, the others none.
    void markChosenCharacter();

    // Shows an ok-only notice; it answers nothing, so no pending question is acted on.
    void showNotice(const std::string& title, const std::string& message, NoticeIcon icon);
    // Asks a yes/no question and records what the answer will be about.
    void askQuestion(WaitingForMessageType about, const std::string& title, const std::string& message);

private:
    using Action = void (MainGameController::*)();
    static const std::vector<std::pair<std::string, Action>>& dispatchTable();

    KelGameSavedDataController* savedData();
    void hide(engine::ObjectHandle panel);
    void show(engine::ObjectHandle panel);

    void onButtonExit();
    void onButtonSetEnemiesPositions();
    void onButtonSetPlayerToUse();
    void onButtonBackFromPanels();
    void onButtonSetScene();
    void onButtonExitSceneSettings();
    void onButtonGetColorFromPicker();
    void onButtonGetColorResetDafault();
    void onButtonExitPanelSetSkyBox();
    void onButtonShowPanelSkyBox();
    void onButtonSaveScene();
    void onButtonExitPanelSaveGame();
    void onButtonGeneralSettings();
    void onButtonExitgeneralsettings();
    void onButtonSaveGameLevelPanelSaveGame();
    void onButtonUndo();
    void onButtonRedo();

    // Writes the package (the save summary must have found the game savable); false when not.
    bool writeGamePackage();
    // Puts every editor control back from the files, writing nothing (after undo and redo).
    void refreshFromFiles();
    void reportHistoryOutcome(bool redone, const forgeon::storage::EditJournal::Outcome& outcome);
    engine::Task hideEditorNoticeLater();

    // The cartridge entry that switching weapon `code` off removes, or the empty text.
    std::string cartridgeEntryToDrop(int code) const;
    std::vector<engine::Toggle*> positionSwitches() const;
    std::vector<engine::Toggle*> weaponSwitches() const;
    std::vector<engine::Toggle*> skySwitches() const;
    void applySky(int index);
    // Shows the level file's fog density and start in the drop-downs and the view (the defaults
    // for a file without the entries), writing nothing.
    void restoreFogLook(const std::string& levelFile);
    engine::Task returnAfterViewOnly();
    // The scene is seen through its orbit camera: steered by the person, or (a view-only tour)
    // turning slowly on its own.
    void lookThroughOrbitCamera(bool tour);
    engine::Task reopenCartridgeQuestionLater();

    engine::TaskHandle cartridgeDelayTask_;  // the running 2-second wait, replaced on every opening
    engine::TaskHandle noticeTask_;          // hides the editor's notice; replaced by every notice
    bool ownsHistory_ = false;               // this controller opened the undo history
    std::vector<std::string> summaryRows_;   // the save summary's rows as last listed
    void releaseHistory();
};

}  // namespace forgeon::editor
