// MainGameController: wake and start, panel dispatch and questions. The panels' own parts are
// in MainGameController<Panel>Panel.cpp: Enemy, Equipment, Environment, Save.
#include "editor/MainGameController.h"

#include "kit/KitRig.h"
#include "engine/core/ClassWideState.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <unordered_set>

#include "editor/EditHistory.h"
#include "editor/EditorColorText.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "ui/ModalPanelController.h"
#include "engine/render/Light.h"
#include "editor/EditorControls.h"
#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "editor/EditorFiles.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "editor/ExtraInfoContainer.h"
#include "editor/KelGameSavedDataController.h"
#include "editor/SpawnMarkerLabels.h"
#include "engine/render/Camera.h"
#include "engine/render/OrbitCamera.h"
#include "storage/flow/SceneChange.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"
#include "ui/Captions.h"

namespace forgeon::editor {

using namespace forgeon::ui;

using namespace forgeon::storage;

namespace {

// Seconds between opening the equipment panel and activatePanleCartrige turning true again; until
// then a switched weapon does not have that flag set.
constexpr float kCartridgeQuestionDelay = 2.0f;
// Length of the view-only tour. At 8 degrees a second, 12 seconds turn the view by about 96
// degrees, a little over a quarter circle, before the main menu loads.
constexpr float kViewOnlySeconds = 12.0f;
constexpr float kViewOnlyOrbitDegreesPerSecond = 8.0f;

}  // namespace

// Maps the text names by which operations are invoked to the methods behind them. The table is a
// function-local static, so it is built on the first call and shared by all controllers. A key
// must stay spelled as its callers spell it, odd spellings included, even if the method is
// renamed.
const engine::OperationTable& MainGameController::operationTable() {
    static const auto table = engine::OperationTable::of<MainGameController>({
        {"ButtonsClickManagement", &MainGameController::ButtonsClickManagement},
        {"GotResponseFromModalPanel", &MainGameController::GotResponseFromModalPanel},
        {"GotGamePaused", &MainGameController::GotGamePaused},
        {"sceneToLoad", &MainGameController::sceneToLoad},
        {"ToggleOnSetEnemyPositionChange", &MainGameController::ToggleOnSetEnemyPositionChange},
        {"gotClickOnPanelSetEnemy", &MainGameController::gotClickOnPanelSetEnemy},
        {"gotClickOnPanelSetEnemySelectIt", &MainGameController::gotClickOnPanelSetEnemySelectIt},
        {"ButtonsGotPlayerToUseChoice", &MainGameController::ButtonsGotPlayerToUseChoice},
        {"ButtonBackFromSetCartrigeNumberAction", &MainGameController::ButtonBackFromSetCartrigeNumberAction},
        {"ToggleOnSetPlayerStuffChange", &MainGameController::ToggleOnSetPlayerStuffChange},
        {"onGenericToggleChange", &MainGameController::onGenericToggleChange},
        {"Toggle_Game_ModeSurviverOnChange", &MainGameController::Toggle_Game_ModeSurviverOnChange},
        {"onTogleSkyBoxChange", &MainGameController::onTogleSkyBoxChange},
        {"onTogleSkyWantFog", &MainGameController::onTogleSkyWantFog},
        {"onFogLookChange", &MainGameController::onFogLookChange},
        {"gotColorChangeFromPicker", &MainGameController::gotColorChangeFromPicker},
        {"onToggleGameIconChange", &MainGameController::onToggleGameIconChange},
        {"onToggleSummaryDetails", &MainGameController::onToggleSummaryDetails},
    });
    return table;
}

// Finds the companion on the same game object and wires it on first use. Returns null when the
// object has no companion, so callers test the result before using it.
KelGameSavedDataController* MainGameController::savedData() {
    KelGameSavedDataController* saved = gameObject().getComponent<KelGameSavedDataController>();
    // The companion reaches the panels and the modal panel through what it is given here, so it
    // never calls back into this controller.
    if (saved && !saved->showNotice) {
        // An unset showNotice marks the companion as not yet wired, so everything in this block is
        // handed over together and only once. The panel handles are taken at that moment;
        // assigning this controller's fields later does not update the companion.
        saved->positionsPanel = BasicGameCharacterPositions;
        saved->equipmentPanel = PanelPlayerCharacterChoice;
        saved->showNotice = [this](const std::string& title, const std::string& message, NoticeIcon icon) {
            showNotice(title, message, icon);
        };
        saved->askQuestion = [this](WaitingForMessageType about, const std::string& title, const std::string& message) {
            askQuestion(about, title, message);
        };
        saved->showLine = [this](const std::string& line) { showEditorNotice(line); };
    }
    return saved;
}

void MainGameController::show(engine::ObjectHandle panel) { controls::show(panel.get(), true); }
void MainGameController::hide(engine::ObjectHandle panel) { controls::show(panel.get(), false); }

// ===================================================================== wake and start

void MainGameController::awake() {
    // A handle set beforehand wins, and the lookup by name is only the fallback. The handle is
    // kept after hiding because GotGamePaused uses it to bring the pads back.
    if (!MobileCommands) MobileCommands = findActive("DualTouchControls");
    controls::show(MobileCommands.get(), false);
    // Set before the early return below, so viewing, playing and editing all begin at normal
    // speed.
    setTimeScale(1.0f);

    // Tested before the play mode flags, so a view-only load wins even over forcePlayMode. The
    // editing canvas goes, and neither the companion nor the extra info container is looked up.
    if (PlayContext::loadSceneJustForView) {
        destroyObject(CanvasCreateEditGameLevel.get());
        return;
    }
    // The forced mode is written to the shared GameData flag, so other code that reads the flag
    // sees play mode too.
    if (forcePlayMode) GameData::isGameInPlayMode = true;
    if (GameData::isGameInPlayMode) {
        isCreateGameMode = false;
        destroyObject(CanvasCreateEditGameLevel.get());
        show(CanvasPlayGameLevel);
    } else {
        isCreateGameMode = true;
    }
    (void)savedData();
    if (engine::GameObject* holder = findActive("_extraContainerController"))
        extraInfoContainer = holder->getComponent<ExtraInfoContainer>();
}

void MainGameController::start() {
    (void)savedData();  // the companion may have been added after this controller woke
    // This test has to come before the one on isCreateGameMode: awake() returns early for a
    // view-only load and leaves that field at its default of true, so the editor's setup would
    // otherwise run here.
    if (PlayContext::loadSceneJustForView) {
        // A slow tour around the play area instead of a still picture, with nothing to steer.
        lookThroughOrbitCamera(true);
        startCoroutine(returnAfterViewOnly());
        return;
    }
    // Play mode stops here. It opens no undo history, which is why ownsHistory_ stays false and
    // releaseHistory() does nothing for it.
    if (!isCreateGameMode) return;
    lookThroughOrbitCamera(false);

    // Every later write of the level file or a game text is journalled for undo; the writes of
    // the start itself only complete the file as the history finds it.
    const std::string historyNote = EditHistory::open(files::currentLevelFileName());
    // Set only once the history has been opened here; releaseHistory() relies on it to decide
    // whether there is anything to close.
    ownsHistory_ = true;
    EditHistory::onChange = [this] { refreshSavedLight(); };
    EditHistory::onProblem = [this](const std::string& message) { showEditorNotice(message); };
    // Lives until start() returns, so it covers the colour, sky and scene type steps below.
    // Declared after them, it would no longer mark their writes as automatic.
    EditHistory::AutomaticWrites automatic;

    createScene_TextGameLevelValue = findActive("createScene_TextGameLevelValue");
    createScene_TextGameNameValue = findActive("createScene_TextGameNameValue");
    createScene_TextGameSceneTypeValue = findActive("createScene_TextGameSceneTypeValue");
    controls::setText(createScene_TextGameLevelValue.get(), std::to_string(GameData::workingOnLevelNumber));
    controls::setText(createScene_TextGameNameValue.get(), GameData::gameName);
    controls::setText(createScene_TextGameSceneTypeValue.get(), GameData::workingOnLevelSceneType);
    workingGameLevelData.currentLevelSceneType = GameData::workingOnLevelSceneType;

    setColorsAtStart(false);
    executePanelSetSkyBox();

    const std::string levelFile = files::currentLevelFileName();
    // Adds the scene type only to a level file that exists and has no such entry. A missing file
    // is not created here, and an existing entry is left as it is, so repeated starts do not add
    // duplicates.
    if (files::exists(levelFile) &&
        !files::hasEntryContaining(levelFile, std::string(LevelFileKeys::SceneType)))
        files::insertEntry(levelFile, std::string(LevelFileKeys::SceneType) + GameData::workingOnLevelSceneType);

    SpawnMarkerLabels::refreshFromLevelFile(levelFile);
    // Green only when the package holds every level file and text as they are now: a package
    // that merely exists may be older than the last change.
    refreshSavedLight();
    refreshHeaderIcon();
    if (!historyNote.empty()) showEditorNotice(ui::Captions::formatted("NoticeUndoHistory", "Undo: {0}", {historyNote}));
}

// The view-only flag is shared state that outlives this controller. Left true, it would send the
// next controller to wake down the view-only path as well.
void MainGameController::onDisable() {
    PlayContext::loadSceneJustForView = false;
    releaseHistory();
    SpawnMarkerLabels::clear();
}

void MainGameController::lookThroughOrbitCamera(bool tour) {
    // Above every camera that play mode brings along (its intro flight, its end view).
    constexpr int kEditorCameraDepth = 10;
    // Applies to each orbit camera found, not just the first. A tour takes steering away and sets
    // the slow turn; editing gives steering back and sets the turn to 0, so neither mode keeps the
    // other's settings.
    for (engine::OrbitCamera* orbit : engine::findObjectsOfType<engine::OrbitCamera>()) {
        if (auto* camera = orbit->gameObject().getComponent<engine::Camera>()) camera->depth = kEditorCameraDepth;
        orbit->personControls = !tour;
        orbit->autoOrbitDegreesPerSecond = tour ? kViewOnlyOrbitDegreesPerSecond : 0.0f;
    }
}

// Repeats the release for a controller that is destroyed with its history still open. After
// onDisable() has already released it, ownsHistory_ is false and this call does nothing.
void MainGameController::onDestroy() { releaseHistory(); }

// Closes the history only if this controller opened it, so one that merely played or viewed a
// level cannot close it for someone else. The flag is cleared first, which makes a second call
// harmless.
void MainGameController::releaseHistory() {
    // The history's callbacks point at this controller: they must not outlive it.
    if (!ownsHistory_) return;
    ownsHistory_ = false;
    EditHistory::close();
    EditHistory::onChange = nullptr;
    EditHistory::onProblem = nullptr;
}

// Started by start() for a view-only load. It suspends for the tour's length and then leaves
// through the same route as a press that names a scene.
engine::Task MainGameController::returnAfterViewOnly() {
    co_await engine::waitSeconds(kViewOnlySeconds);
    sceneToLoad(std::string(SceneNames::MainMenu));
}

void MainGameController::sceneToLoad(const std::string& sceneName) {
    // An empty name is refused there (logged), as a press that names no scene should be.
    SceneChange::loadThroughLoadingScene(sceneName);
}

// ===================================================================== dispatch and questions

const std::vector<std::pair<std::string, MainGameController::Action>>& MainGameController::dispatchTable() {
    // Keys are compared with the pressed object's name exactly, including case, as in
    // "ButtonExitgeneralsettings". Both back buttons share one action. A new header or panel
    // button needs an entry here, or its press does nothing.
    static const std::vector<std::pair<std::string, Action>> table = {
        {"ButtonExit", &MainGameController::onButtonExit},
        {"ButtonSetEnemiesPositions", &MainGameController::onButtonSetEnemiesPositions},
        {"ButtonSetPlayerToUse", &MainGameController::onButtonSetPlayerToUse},
        {"ButtonBackFromPlayerChoice", &MainGameController::onButtonBackFromPanels},
        {"ButtonBackFromEnemySettings", &MainGameController::onButtonBackFromPanels},
        {"ButtonSetScene", &MainGameController::onButtonSetScene},
        {"ButtonExitSceneSettings", &MainGameController::onButtonExitSceneSettings},
        {"ButtonGetColorFromPicker", &MainGameController::onButtonGetColorFromPicker},
        {"ButtonGetColorResetDafault", &MainGameController::onButtonGetColorResetDafault},
        {"ButtonExitPanelSetSkyBox", &MainGameController::onButtonExitPanelSetSkyBox},
        {"ButtonShowPanelSkyBox", &MainGameController::onButtonShowPanelSkyBox},
        {"ButtonSaveScene", &MainGameController::onButtonSaveScene},
        {"ButtonExitPanelSaveGame", &MainGameController::onButtonExitPanelSaveGame},
        {"ButtonGeneralSettings", &MainGameController::onButtonGeneralSettings},
        {"ButtonExitgeneralsettings", &MainGameController::onButtonExitgeneralsettings},
        {"ButtonSaveGameLevelPanelSaveGame", &MainGameController::onButtonSaveGameLevelPanelSaveGame},
        {"ButtonUndo", &MainGameController::onButtonUndo},
        {"ButtonRedo", &MainGameController::onButtonRedo},
    };
    return table;
}

// Looks up the pressed object's name in dispatchTable() and runs the first match, so one press
// runs at most one action. A null object or an unlisted name is ignored.
void MainGameController::ButtonsClickManagement(engine::GameObject* pressed) {
    if (!pressed) return;
    const std::string& name = objectName(pressed);
    for (const auto& [key, action] : dispatchTable()) {
        if (key == name) {
            (this->*action)();
            return;
        }
    }
}

void MainGameController::showNotice(const std::string& title, const std::string& message, NoticeIcon icon) {
    // A notice answers no question: whatever was asked before is void once it shows.
    waitingForMessageType = WaitingForMessageType::WaitingForNothing;
    // The Ok that closes the notice also reaches GotResponseFromModalPanel as an accepting answer;
    // it does nothing there because the pending question was cleared above.
    showModal(modalPanelController.get(), icon, title, message, ModalMode::Ok);
}

void MainGameController::askQuestion(WaitingForMessageType about, const std::string& title,
                                     const std::string& message) {
    // There is room for one pending question only: asking a new one replaces the subject of the
    // old. It is recorded before the panel shows, so an answer finds it in place.
    waitingForMessageType = about;
    showModal(modalPanelController.get(), NoticeIcon::Question, title, message, ModalMode::YesNo);
}

void MainGameController::onButtonExit() {
    // Nothing to lose when the package holds every change: no question then.
    if (files::packageMatchesFiles()) {
        sceneToLoad(std::string(SceneNames::MainMenu));
        return;
    }
    // Yes leads to the main menu through GotResponseFromModalPanel and does not save on the way.
    // Any answer other than Yes or Ok keeps the person in the editor.
    askQuestion(WaitingForMessageType::WaitingForSaveBeforeExit, Captions::textFor("DialogSceneExitTitle", "Scene Exit"),
                Captions::textFor("DialogSceneExitQuestion", "Do You Confirm Want Exit(May Be You Need To Save) ?"));
}

void MainGameController::GotResponseFromModalPanel(ModalPanelShowModeMessage response) {
    // Copied before the reset below, since the switch still needs it. Resetting before acting,
    // rather than after, also means that a question asked by the action itself stays pending.
    const WaitingForMessageType asked = waitingForMessageType;
    // Every answer closes the question it answers; a later answer must not act on it again.
    waitingForMessageType = WaitingForMessageType::WaitingForNothing;
    if (response != ModalPanelShowModeMessage::Yes && response != ModalPanelShowModeMessage::Ok) return;
    switch (asked) {
        case WaitingForMessageType::WaitingForSaveBeforeExit:
            sceneToLoad(std::string(SceneNames::MainMenu));
            break;
        case WaitingForMessageType::WaitingForDeleteEnemyPosition:
            if (auto* saved = savedData()) {
                // Stays in scope around the deletion, so its writes belong to one step named after
                // the position. With the fallback text and a code of 3, the step reads "Deleting
                // the enemy at position 3".
                EditHistory::PersonAction action(ui::Captions::formatted(
                    "StepDeletingEnemy", "Deleting the enemy at position {0}", {saved->waitingForDeleteEnemySettingCode}));
                saved->deleteEnemyPositionSettings();
            }
            break;
        case WaitingForMessageType::WaitingForNothing:
            break;
    }
}

// Pausing shows the pause panel and hides the touch pads. Resuming hides the panel, and the pads
// return only on a touch platform. Without an extra info container the panel part is skipped, but
// the pads are still handled.
void MainGameController::GotGamePaused(bool paused) {
    if (auto* holder = extraInfoContainer.get()) controls::show(holder->PanelGamePaused.get(), paused);
    // Back from the pause the touch pads return only where the platform has touch: on a desktop they
    // would lie over every later panel.
    controls::show(MobileCommands.get(), !paused && kit::KitRig::platformHasTouch());
}

// Opens the position switches and has the companion set them for the current level. The enemy
// chooser is hidden along with the other panels, so a choice left open earlier does not stay on
// screen.
void MainGameController::onButtonSetEnemiesPositions() {
    EditHistory::AutomaticWrites automatic;  // restoring switches is no change of the person's
    show(BasicGameCharacterPositions);
    if (auto* saved = savedData()) saved->setToggleEnemiesPositionValues(positionSwitches(), GameData::workingOnLevelNumber);
    hide(ChooseEnemyToUseOnSetEnemies);
    hide(PanelPlayerCharacterChoice);
    hide(PanelSceneSettings);
    hide(PanelSaveGame);
    hide(PanelGeneralSettings);
}

// Opens the equipment panel in a fixed order: block the cartridge question, restore the switches,
// mark the character, then start the wait that allows the question again.
void MainGameController::onButtonSetPlayerToUse() {
    EditHistory::AutomaticWrites automatic;  // restoring switches is no change of the person's
    show(PanelPlayerCharacterChoice);
    hide(BasicGameCharacterPositions);
    hide(PanelSceneSettings);
    hide(PanelGeneralSettings);
    hide(PanelSaveGame);
    // Cleared before the restore, so switches the restore turns on never open the question.
    activatePanleCartrige = false;
    if (auto* saved = savedData()) saved->setTogglePlayerStuffAndWeaponsValues(weaponSwitches(), GameData::workingOnLevelNumber);
    markChosenCharacter();
    // Drops a wait left from an earlier opening. If the panel opens at 0 s and again at 1.5 s, the
    // old wait would allow the question at 2 s, just half a second after the second restore; the
    // new one allows it at 3.5 s.
    if (cartridgeDelayTask_) stopCoroutine(cartridgeDelayTask_);
    cartridgeDelayTask_ = startCoroutine(reopenCartridgeQuestionLater());
}

engine::Task MainGameController::reopenCartridgeQuestionLater() {
    co_await engine::waitSeconds(kCartridgeQuestionDelay);
    activatePanleCartrige = true;
}

void MainGameController::onButtonBackFromPanels() {
    hide(PanelPlayerCharacterChoice);
    hide(BasicGameCharacterPositions);
}

void MainGameController::onButtonSetScene() {
    show(PanelSceneSettings);
    hide(PanelPlayerCharacterChoice);
    hide(BasicGameCharacterPositions);
    hide(PanelGeneralSettings);
    hide(PanelSaveGame);
}

void MainGameController::onButtonExitSceneSettings() { hide(PanelSceneSettings); }

// Closing the sky panel brings the light panel back; onButtonShowPanelSkyBox() makes the opposite
// swap, so the two take turns on screen.
void MainGameController::onButtonExitPanelSetSkyBox() {
    hide(PanelSetSkyBox);
    show(PanelSetLight);
}

void MainGameController::onButtonShowPanelSkyBox() {
    // Covers executePanelSetSkyBox() below, which puts the panel in its stored state; that is not
    // a change the person made and should not become an undo step.
    EditHistory::AutomaticWrites automatic;
    show(PanelSetSkyBox);
    hide(PanelSetLight);
    executePanelSetSkyBox();
}

// The argument is thenExit: false asks for a save without leaving the editor afterwards.
void MainGameController::onButtonSaveScene() { saveScene(false); }
void MainGameController::onButtonExitPanelSaveGame() { hide(PanelSaveGame); }

void MainGameController::onButtonGeneralSettings() {
    // Must be in place before setToggleGameIcon() sets the icon switches, for the same reason as
    // in the other panels that restore their state on opening.
    EditHistory::AutomaticWrites automatic;
    show(PanelGeneralSettings);
    hide(PanelSceneSettings);
    hide(PanelPlayerCharacterChoice);
    hide(BasicGameCharacterPositions);
    hide(PanelSaveGame);
    setToggleGameIcon();
}

void MainGameController::onButtonExitgeneralsettings() { hide(PanelGeneralSettings); }

// Takes no arguments because dispatchTable() holds only parameterless actions; the work is in
// executeSaveGameDataToFile(), which can also be called directly.
void MainGameController::onButtonSaveGameLevelPanelSaveGame() { executeSaveGameDataToFile(); }

}  // namespace forgeon::editor
