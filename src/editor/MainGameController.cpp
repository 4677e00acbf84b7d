// Index: wake and start | dispatch and questions | enemy placement | player equipment |
//        environment settings | general settings and save | package writing
#include "editor/MainGameController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <unordered_set>

#include "editor/EditorColorText.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "ui/ModalPanelController.h"
#include "engine/render/Light.h"
#include "editor/EditorControls.h"
#include "editor/EditorFiles.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "editor/ExtraInfoContainer.h"
#include "editor/KelGameSavedDataController.h"
#include "editor/SpawnMarkerLabels.h"
#include "storage/flow/SceneChange.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"

using namespace forgeon::editor;
using namespace forgeon::storage;
namespace files = forgeon::editor::files;

std::function<std::string(std::string_view, std::string_view, std::string_view)>
    MainGameController::messageTranslator;

namespace {

constexpr std::string_view kWeaponSwitchPrefix = "Toggle_Player_Stuff_weapon";
constexpr std::string_view kNotSaved = "NOT SAVED";
constexpr std::string_view kNoLevelRow = "*** Game General Settings NOT SAVED ***";
constexpr std::string_view kNoEnemyRow = "*** Not Enemies Found NOT SAVED ***";
constexpr std::string_view kLevelGapRow = "*** Level Numbers Have A Gap NOT SAVED ***";
constexpr float kCartridgeQuestionDelay = 2.0f;
constexpr float kViewOnlySeconds = 12.0f;

// The sky material names in sky-list order.
constexpr std::array<std::string_view, 7> kSkyMaterialNames = {
    "MEP_MS", "MEP_Sky_01", "MEP_Sky_02", "MEP_Sky_03", "AEP_Skybox_01", "AEP_Skybox_02", "MEP_MoonShine"};

bool isStuffCode(int code) { return (code >= 0 && code <= 13) || (code >= 1000 && code <= 1002); }

std::string extraEntryFor(std::string_view switchName) {
    if (switchName == "Toggle_Game_Add_Mines") return std::string(LevelFileKeys::ExtraMines);
    if (switchName == "Toggle_Game_Add_Explosive_barrels") return std::string(LevelFileKeys::ExtraBarrels);
    if (switchName == "Toggle_Game_ModeSurviver") return std::string(LevelFileKeys::ExtraSurvivor);
    return {};
}

std::string trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

const forgeon::storage::DefaultGameLevelData* defaultColorsOfScene() {
    const auto* cat = catalogue();
    return cat ? cat->findDefaultLevelData(workingSceneType()) : nullptr;
}

ColorComponents componentsOf(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
engine::Color colorOf(const ColorComponents& c) { return {c[0], c[1], c[2], c[3]}; }

}  // namespace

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
        {"gotColorChangeFromPicker", &MainGameController::gotColorChangeFromPicker},
        {"onToggleGameIconChange", &MainGameController::onToggleGameIconChange},
    });
    return table;
}

KelGameSavedDataController* MainGameController::savedData() {
    return gameObject().getComponent<KelGameSavedDataController>();
}

void MainGameController::show(engine::ObjectHandle panel) { setShown(panel.get(), true); }
void MainGameController::hide(engine::ObjectHandle panel) { setShown(panel.get(), false); }

// ===================================================================== wake and start

void MainGameController::awake() {
    if (!MobileCommands) MobileCommands = findActive("DualTouchControls");
    setShown(MobileCommands.get(), false);
    setTimeScale(1.0f);

    if (viewOnlyVisit()) {
        destroyObject(CanvasCreateEditGameLevel.get());
        return;
    }
    if (forcePlayMode) setPlayModeRequested(true);
    if (playModeRequested()) {
        isCreateGameMode = false;
        destroyObject(CanvasCreateEditGameLevel.get());
        show(CanvasPlayGameLevel);
    } else {
        isCreateGameMode = true;
    }
    if (engine::GameObject* holder = findActive("_extraContainerController"))
        extraInfoContainer = holder->getComponent<ExtraInfoContainer>();
}

void MainGameController::start() {
    if (viewOnlyVisit()) {
        startCoroutine(returnAfterViewOnly());
        return;
    }
    if (!isCreateGameMode) return;

    createScene_TextGameLevelValue = findActive("createScene_TextGameLevelValue");
    createScene_TextGameNameValue = findActive("createScene_TextGameNameValue");
    createScene_TextGameSceneTypeValue = findActive("createScene_TextGameSceneTypeValue");
    setTextOf(createScene_TextGameLevelValue.get(), std::to_string(workingLevelNumber()));
    setTextOf(createScene_TextGameNameValue.get(), workingGameName());
    setTextOf(createScene_TextGameSceneTypeValue.get(), workingSceneType());
    workingGameLevelData.currentLevelSceneType = workingSceneType();

    setColorsAtStart(false);
    executePanelSetSkyBox();

    const std::string levelFile = files::currentLevelFileName();
    if (files::exists(levelFile) &&
        !files::hasEntryContaining(levelFile, std::string(LevelFileKeys::SceneType)))
        files::insertEntry(levelFile, std::string(LevelFileKeys::SceneType) + workingSceneType());

    SpawnMarkerLabels::refreshFromLevelFile(levelFile);
    setColorOf(findActive("ImageIsSceneSavedOnTopViewPanel"),
               files::exists(files::packageFileName()) ? engine::Color::green() : engine::Color::red());
}

void MainGameController::onDisable() {
    setViewOnlyVisit(false);
    SpawnMarkerLabels::clear();
}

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
    };
    return table;
}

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
    showModal(modalPanelController.get(), icon, title, message, ModalMode::Ok);
}

void MainGameController::askQuestion(WaitingForMessageType about, const std::string& title,
                                     const std::string& message) {
    waitingForMessageType = about;
    showModal(modalPanelController.get(), NoticeIcon::Question, title, message, ModalMode::YesNo);
}

void MainGameController::onButtonExit() {
    askQuestion(WaitingForMessageType::WaitingForSaveBeforeExit, "Scene Exit",
                "Do You Confirm Want Exit(May Be You Need To Save) ?");
}

void MainGameController::GotResponseFromModalPanel(ModalPanelShowModeMessage response) {
    const WaitingForMessageType asked = waitingForMessageType;
    // Every answer closes the question it answers; a later answer must not act on it again.
    waitingForMessageType = WaitingForMessageType::WaitingForNothing;
    if (response != ModalPanelShowModeMessage::Yes && response != ModalPanelShowModeMessage::Ok) return;
    switch (asked) {
        case WaitingForMessageType::WaitingForSaveBeforeExit:
            sceneToLoad(std::string(SceneNames::MainMenu));
            break;
        case WaitingForMessageType::WaitingForDeleteEnemyPosition:
            if (auto* saved = savedData()) saved->deleteEnemyPositionSettings();
            break;
        case WaitingForMessageType::WaitingForNothing:
            break;
    }
}

void MainGameController::GotGamePaused(bool paused) {
    if (auto* holder = extraInfoContainer.get()) setShown(holder->PanelGamePaused.get(), paused);
    setShown(MobileCommands.get(), !paused);
}

void MainGameController::onButtonSetEnemiesPositions() {
    show(BasicGameCharacterPositions);
    if (auto* saved = savedData()) saved->setToggleEnemiesPositionValues(positionSwitches(), workingLevelNumber());
    hide(ChooseEnemyToUseOnSetEnemies);
    hide(PanelPlayerCharacterChoice);
    hide(PanelSceneSettings);
    hide(PanelSaveGame);
    hide(PanelGeneralSettings);
}

void MainGameController::onButtonSetPlayerToUse() {
    show(PanelPlayerCharacterChoice);
    hide(BasicGameCharacterPositions);
    hide(PanelSceneSettings);
    hide(PanelGeneralSettings);
    hide(PanelSaveGame);
    // Cleared before the restore, so switches the restore turns on never open the question.
    activatePanleCartrige = false;
    if (auto* saved = savedData()) saved->setTogglePlayerStuffAndWeaponsValues(weaponSwitches(), workingLevelNumber());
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

void MainGameController::onButtonExitPanelSetSkyBox() {
    hide(PanelSetSkyBox);
    show(PanelSetLight);
}

void MainGameController::onButtonShowPanelSkyBox() {
    show(PanelSetSkyBox);
    hide(PanelSetLight);
    executePanelSetSkyBox();
}

void MainGameController::onButtonSaveScene() { saveScene(false); }
void MainGameController::onButtonExitPanelSaveGame() { hide(PanelSaveGame); }

void MainGameController::onButtonGeneralSettings() {
    show(PanelGeneralSettings);
    hide(PanelSceneSettings);
    hide(PanelPlayerCharacterChoice);
    hide(BasicGameCharacterPositions);
    hide(PanelSaveGame);
    setToggleGameIcon();
}

void MainGameController::onButtonExitgeneralsettings() { hide(PanelGeneralSettings); }

void MainGameController::onButtonSaveGameLevelPanelSaveGame() { executeSaveGameDataToFile(); }

// ===================================================================== enemy placement

std::vector<engine::Toggle*> MainGameController::positionSwitches() const {
    std::vector<engine::Toggle*> out;
    engine::GameObject* panel = BasicGameCharacterPositions.get();
    if (!panel) return out;
    // Numbered from 0 without gaps: the first missing number ends the list.
    for (int n = 0; n < 100; ++n) {
        engine::Toggle* t = toggleOf(childNamed(panel, "Toggle_Enemy_" + std::to_string(n)));
        if (!t) break;
        out.push_back(t);
    }
    return out;
}

void MainGameController::ToggleOnSetEnemyPositionChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = toggleOf(toggleObject);
    if (!sw) return;
    const std::string position = NameFields::field(objectName(toggleObject), '_', 2);
    const std::string levelFile = files::currentLevelFileName();
    const bool hasRecord = !position.empty() && files::hasEntryContaining(levelFile, enemyRecordFilter(position));
    if (isOn(sw) && !hasRecord) {
        if (workingGameLevelData.currentSelectedEnemyCode.empty()) {
            std::string message = "Before Set Enemy You Must Select One";
            if (interfaceTranslated() && messageTranslator) {
                std::string translated = messageTranslator(message, "en", interfaceLanguage());
                if (!translated.empty() && translated.rfind("FAIL", 0) != 0) message = translated;
            }
            showNotice("Error!", message, NoticeIcon::Question);
            setOn(sw, false);
            return;
        }
        show(PanelSetEnemy);
        currentSelectedToggleEnemySet = toggleObject;
        setUsable(childNamed(PanelSetEnemy.get(), "DropdownStartShootAtMeter"),
                  workingGameLevelData.currentEnemyType == forgeon::storage::UserEnemiesData::EnemyType::Soldier);
        return;
    }
    hide(PanelSetEnemy);
}

void MainGameController::gotClickOnPanelSetEnemy(engine::GameObject* pressed) {
    if (!pressed) return;
    const std::string& name = objectName(pressed);
    if (name == "ButtonExitOnPanelSetEnemy") {
        hide(PanelSetEnemy);
        if (engine::Toggle* sw = toggleOf(currentSelectedToggleEnemySet.get())) setOn(sw, false);
    } else if (name == "ButtonSaveOnPanelSetEnemy") {
        saveEnemySettings();
        hide(PanelSetEnemy);
    } else if (name == "ButtonSelectEnemyToUse") {
        show(ChooseEnemyToUseOnSetEnemies);
        popolateEnemiesButtons();
    }
}

void MainGameController::saveEnemySettings() {
    engine::GameObject* sw = currentSelectedToggleEnemySet.get();
    if (!sw) return;
    EnemySpawnValues v;
    int enemyCode = 0;
    if (!NameFields::wholeNumber(NameFields::field(objectName(sw), '_', 2), v.position) ||
        !NameFields::wholeNumber(workingGameLevelData.currentSelectedEnemyCode, enemyCode)) {
        // A record with a non-numeric field could never be played; refuse it visibly.
        showNotice("Error!", "Before Set Enemy You Must Select One", NoticeIcon::Error);
        return;
    }
    engine::GameObject* panel = PanelSetEnemy.get();
    KelGameSavedDataController* saved = savedData();
    if (!saved) return;
    v.resurrectTimes = saved->getValueFromDropdownIdx(childNamed(panel, "DropdownResurrectTimes"));
    v.spawnNumber = saved->getValueFromDropdownIdx(childNamed(panel, "DropdownHowManyEnemyWave"));
    v.huntAtMeter = saved->getValueFromDropdownIdx(childNamed(panel, "DropdownHuntAtMeter"));
    v.startShootAtMeter = saved->getValueFromDropdownIdx(childNamed(panel, "DropdownStartShootAtMeter"));
    v.enemyCode = enemyCode;
    v.enemyType = static_cast<int>(workingGameLevelData.currentEnemyType);
    v.level = workingLevelNumber();
    saved->saveEnemyGameItem("ENEMY", v);
    setColorOf(childNamed(sw, "TextSaved"), engine::Color::green());
}

void MainGameController::popolateEnemiesButtons() {
    engine::GameObject* root = ChooseEnemiesButtonRoot.get();
    if (!root) return;
    destroyChildren(root);
    const auto* cat = catalogue();
    if (!cat) return;
    for (const auto& enemy : cat->userEnemiesData) {
        engine::GameObject* item = instantiateTemplate("ButtonItemSetEnemyChoice", root);
        if (!item) return;
        setPicture(childNamed(item, "MapImage"), pictureNamed(enemy.EnemyImage));
        setTextOf(childNamed(item, "name"), enemy.EnemyName);
        engine::GameObject* useIt = childNamed(item, "ButtonUseIt");
        setTextOf(childNamed(useIt, "TextCode"), enemy.EnemyCode);
        pointRouterAt(useIt, &gameObject());
    }
}

void MainGameController::gotClickOnPanelSetEnemySelectIt(engine::GameObject* pressed) {
    if (!pressed || objectName(pressed) != "ButtonUseIt") return;
    const std::string code = textOf(childNamed(pressed, "TextCode"));
    const auto* cat = catalogue();
    const auto* enemy = cat ? cat->findEnemy(code) : nullptr;
    if (!enemy) return;
    setPicture(childNamed(BasicGameCharacterPositions.get(), "RawImageCurrentSelectedEnemy"),
               pictureNamed(enemy->EnemyImage));
    hide(ChooseEnemyToUseOnSetEnemies);
    workingGameLevelData.currentEnemyImage = enemy->EnemyImage;
    workingGameLevelData.currentSelectedEnemyCode = code;
    workingGameLevelData.currentEnemyType = enemy->enemyType;
}

// ===================================================================== player equipment

std::vector<engine::Toggle*> MainGameController::weaponSwitches() const {
    std::vector<engine::Toggle*> out;
    for (engine::Toggle* t : togglesBelow(PanelPlayerCharacterChoice.get()))
        if (objectName(&t->gameObject()).find(kWeaponSwitchPrefix) != std::string::npos) out.push_back(t);
    return out;
}

void MainGameController::ToggleOnSetPlayerStuffChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = toggleOf(toggleObject);
    if (!sw) return;
    int code = -1;
    if (!NameFields::wholeNumber(NameFields::field(objectName(toggleObject), '_', 4), code) || !isStuffCode(code)) return;
    const std::string levelFile = files::currentLevelFileName();
    const std::string entry = LevelFileKeys::playerStuff(code);
    if (isOn(sw)) {
        files::insertEntry(levelFile, entry);
        setAmnoCartrige(code, true);
    } else {
        // The weapon and its cartridges leave the file in one write.
        files::EntryChange change{.removeEqual = {entry}};
        if (std::string cartridges = cartridgeEntryToDrop(code); !cartridges.empty())
            change.removeEqual.push_back(std::move(cartridges));
        files::replaceEntries(levelFile, change);
        setAmnoCartrige(code, false);
    }
}

std::string MainGameController::cartridgeEntryToDrop(int code) const {
    const auto* cat = catalogue();
    if (!cat || !cat->weaponHasCartrige(code) || !activatePanleCartrige) return {};
    return files::firstEntryContaining(files::currentLevelFileName(), LevelFileKeys::cartridgeKey(code));
}

void MainGameController::setAmnoCartrige(int code, bool isOnFlag) {
    const auto* cat = catalogue();
    // A code missing from the catalogue counts as a weapon without cartridges.
    if (!cat || !cat->weaponHasCartrige(code)) return;
    if (!activatePanleCartrige) return;
    const std::string levelFile = files::currentLevelFileName();
    if (isOnFlag) {
        show(PanelAmnoLoaderChoice);
    } else {
        const std::string line = files::firstEntryContaining(
            levelFile, LevelFileKeys::cartridgeKey(code));
        if (!line.empty()) files::deleteEntry(levelFile, line);
    }
    engine::GameObject* panel = PanelAmnoLoaderChoice.get();
    setTextOf(childNamed(panel, "TextCurrentAmnoCode"), std::to_string(code));
    setTextOf(childNamed(panel, "TextCurrentAmnoCodeIsOn"), isOnFlag ? "True" : "False");
}

void MainGameController::ButtonBackFromSetCartrigeNumberAction(engine::GameObject*) {
    engine::GameObject* panel = PanelAmnoLoaderChoice.get();
    const bool flagOn = textOf(childNamed(panel, "TextCurrentAmnoCodeIsOn")) == "True";
    int code = -1;
    if (NameFields::wholeNumber(textOf(childNamed(panel, "TextCurrentAmnoCode")), code) && isStuffCode(code)) {
        const int count = cartridgeCountFromIndex(dropdownValue(childNamed(panel, "DropdownCartrigeNumber")));
        const std::string levelFile = files::currentLevelFileName();
        const std::string key = LevelFileKeys::cartridgeKey(code);
        files::EntryChange change;
        if (std::string existing = files::firstEntryContaining(levelFile, key); !existing.empty())
            change.removeEqual.push_back(std::move(existing));
        if (flagOn) change.add.push_back(key + std::to_string(count));
        files::replaceEntries(levelFile, change);
    }
    hide(PanelAmnoLoaderChoice);
}

void MainGameController::ButtonsGotPlayerToUseChoice(engine::GameObject* pressed) {
    if (!pressed) return;
    const std::string code = textOf(childNamed(pressed, "CharacterCode"));
    const auto* cat = catalogue();
    const auto* character = cat ? cat->findCharacter(code) : nullptr;
    if (!character) return;
    setPicture(RawImagePlayerPosition ? &RawImagePlayerPosition->gameObject() : nullptr,
               pictureNamed(character->CharacterImage));
    workingGameLevelData.currentPlayerImage = character->CharacterImage;
    workingGameLevelData.currentSelectedPlayerCode = code;
    hide(PanelPlayerCharacterChoice);
}

void MainGameController::onGenericToggleChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = toggleOf(toggleObject);
    if (!sw) return;
    const std::string entry = extraEntryFor(objectName(toggleObject));
    if (entry.empty()) return;
    const std::string levelFile = files::currentLevelFileName();
    if (isOn(sw))
        files::insertEntry(levelFile, entry);
    else
        files::deleteEntry(levelFile, entry);
}

void MainGameController::Toggle_Game_ModeSurviverOnChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = toggleOf(toggleObject);
    if (!sw) return;
    setShown(childNamed(toggleObject, "TextGameModeSurvivor"), isOn(sw));
}

// ===================================================================== environment settings

void MainGameController::setColorsAtStart(bool resetDefault) {
    const std::string levelFile = files::currentLevelFileName();
    if (resetDefault) {
        const auto* defaults = defaultColorsOfScene();
        if (!defaults) return;
        auto light = parseHtmlColor("#" + defaults->defaultHexLight);
        auto environment = parseHtmlColor("#" + defaults->defaultHexEnvironment);
        if (light) {
            workingGameLevelData.currentLightColor = colorOf(*light);
            workingGameLevelData.s_currentLightColor = defaults->defaultHexLight;
            setLightColor(mainLight.get(), colorOf(*light));
        }
        if (environment) {
            workingGameLevelData.currentEnvironmentColor = colorOf(*environment);
            workingGameLevelData.s_currentEnvironmentColor = defaults->defaultHexEnvironment;
            setAmbientColor(colorOf(*environment));
        }
        return;
    }

    if (files::exists(levelFile)) {
        const std::string lightValue =
            NameFields::valueAfterFirst(files::firstEntryContaining(levelFile, std::string(LevelFileKeys::LightColor)));
        if (auto c = parseHtmlColor("#" + lightValue)) {
            workingGameLevelData.currentLightColor = colorOf(*c);
            workingGameLevelData.s_currentLightColor = lightValue;
            setLightColor(mainLight.get(), colorOf(*c));
        }
        const std::string envValue =
            NameFields::valueAfterFirst(files::firstEntryContaining(levelFile, std::string(LevelFileKeys::EnvironmentColor)));
        if (auto c = parseHtmlColor("#" + envValue)) {
            workingGameLevelData.currentEnvironmentColor = colorOf(*c);
            workingGameLevelData.s_currentEnvironmentColor = envValue;
            setAmbientColor(colorOf(*c));
        }
        if (engine::Toggle* fog = ToggleWantFog.get()) setOn(fog, files::hasEntry(levelFile, std::string(LevelFileKeys::FogOn)));
        return;
    }

    const auto* defaults = defaultColorsOfScene();
    if (!defaults) return;
    files::replaceEntries(levelFile, {.add = {std::string(LevelFileKeys::LightColor) + defaults->defaultHexLight,
                                              std::string(LevelFileKeys::EnvironmentColor) +
                                                  defaults->defaultHexEnvironment}});
}

void MainGameController::onButtonGetColorResetDafault() { setColorsAtStart(true); }

void MainGameController::gotColorChangeFromPicker(engine::Color color) {
    if (ToggleColorEnvironment && isOn(ToggleColorEnvironment.get()))
        setAmbientColor(color);
    else
        setLightColor(mainLight.get(), color);
}

void MainGameController::onButtonGetColorFromPicker() {
    const std::string text =
        ColorPickeInputFiels ? textOf(&ColorPickeInputFiels->gameObject()) : std::string();
    auto parsed = parseHtmlColor(text);
    if (!parsed) parsed = parseHtmlColor("#" + text);
    if (!parsed) spdlog::warn("colour text '{}' is not a colour; only the live colour is stored", text);
    if (ToggleColorEnvironment && isOn(ToggleColorEnvironment.get())) {
        if (parsed) {
            workingGameLevelData.currentEnvironmentColor = colorOf(*parsed);
            workingGameLevelData.s_currentEnvironmentColor = colorToHexText(*parsed);
        }
        saveColors("ENVIRONMENT");
    } else {
        saveColors("LIGHT");
        if (parsed) {
            workingGameLevelData.currentLightColor = colorOf(*parsed);
            workingGameLevelData.s_currentLightColor = colorToHexText(*parsed);
        }
    }
}

void MainGameController::saveColors(const std::string& type) {
    std::string key;
    engine::Color live;
    if (type == "LIGHT") {
        key = LevelFileKeys::LightColor;
        live = lightColor(mainLight.get());
    } else if (type == "ENVIRONMENT") {
        key = LevelFileKeys::EnvironmentColor;
        live = ambientColor();
    } else {
        return;
    }
    files::replaceEntries(files::currentLevelFileName(),
                          {.removeContaining = {key}, .add = {key + colorToHexText(componentsOf(live))}});
}

std::vector<engine::Toggle*> MainGameController::skySwitches() const {
    return togglesBelow(PanelSetSkyBox.get());
}

void MainGameController::applySky(int index) {
    if (index < 0 || index >= static_cast<int>(SkyBoxes.size())) return;
    setSkyMaterial(SkyBoxes[static_cast<std::size_t>(index)]);
}

void MainGameController::executePanelSetSkyBox() {
    const std::string levelFile = files::currentLevelFileName();
    const std::string skyLine = files::firstEntryContaining(levelFile, std::string(LevelFileKeys::Sky));
    int index = 0;
    if (!skyLine.empty() && NameFields::wholeNumber(NameFields::valueAfterFirst(skyLine), index)) {
        applySky(index);
        const std::string marker = "_" + std::to_string(index);
        for (engine::Toggle* t : skySwitches())
            if (objectName(&t->gameObject()).find(marker) != std::string::npos && !isOn(t)) setOn(t, true);
        return;
    }
    index = 0;
    const std::string current = skyMaterial();
    for (std::size_t i = 0; i < kSkyMaterialNames.size(); ++i)
        if (kSkyMaterialNames[i] == current) index = static_cast<int>(i);
    const std::string marker = "_" + std::to_string(index);
    // The index is recorded first so the switch's change event stores this sky.
    workingGameLevelData.skyBoxIdx = index;
    for (engine::Toggle* t : skySwitches())
        if (objectName(&t->gameObject()).find(marker) != std::string::npos) setOn(t, true);
}

void MainGameController::onTogleSkyBoxChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = toggleOf(toggleObject);
    if (!sw || !isOn(sw)) return;
    const std::string& name = objectName(toggleObject);
    for (int i = 0; i < 7; ++i) {
        if (name == "Toggle_" + std::to_string(i)) {
            applySky(i);
            workingGameLevelData.skyBoxIdx = i;
        }
    }
    files::replaceEntries(files::currentLevelFileName(),
                          {.removeContaining = {std::string(LevelFileKeys::Sky)},
                           .add = {LevelFileKeys::sky(workingGameLevelData.skyBoxIdx)},
                           .whenMissing = files::EntryChange::WhenMissing::Skip});
}

void MainGameController::onTogleSkyWantFog(engine::GameObject* toggleObject) {
    engine::Toggle* sw = toggleOf(toggleObject);
    if (!sw) return;
    const std::string levelFile = files::currentLevelFileName();
    const bool on = isOn(sw);
    setFog(on);
    workingGameLevelData.wantUseFog = on;
    if (on)
        files::insertEntry(levelFile, std::string(LevelFileKeys::FogOn));
    else
        files::deleteEntry(levelFile, std::string(LevelFileKeys::FogOn));
}

// ===================================================================== general settings and save

void MainGameController::setToggleGameIcon() {
    const std::string iconFile = files::gameFileName(files::GameWide::IconCode);
    if (files::exists(iconFile)) {
        const std::string code = trimmed(files::readText(iconFile).value_or(""));
        for (engine::Toggle* t : togglesBelow(PanelGeneralSettingsIconContainerRoot.get())) {
            if (trimmed(objectName(&t->gameObject())) != "Toggle_" + code) continue;
            setOn(t, true);
            if (code == "100" || files::exists(files::kCustomIconFile))
                setPicture(childNamed(PanelGeneralSettingsIconContainerRoot.get(), "RawImageIcon_100"),
                           files::readPicture(files::kCustomIconFile));
            break;
        }
    } else {
        files::saveText(iconFile, "0");
    }

    engine::GameObject* panel = PanelGeneralSettings.get();
    for (const GameTextField& field : gameTextFields()) {
        const std::string fileName = files::gameFileName(field.file);
        if (files::exists(fileName)) setTextOf(childNamed(panel, field.fieldName), files::readText(fileName).value_or(""));
    }
    const std::string introFile = files::gameFileName(files::GameWide::LevelsIntro);
    if (files::exists(introFile)) {
        const std::string line = files::firstEntryContaining(
            introFile, LevelFileKeys::introKey(workingLevelNumber()));
        setTextOf(childNamed(panel, "InputFieldLevelDescription"), NameFields::valueAfterFirst(line));
    }
}

void MainGameController::onToggleGameIconChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = toggleOf(toggleObject);
    if (!sw) return;
    const std::string code = NameFields::field(objectName(toggleObject), '_', 1);
    int value = 0;
    if (!NameFields::wholeNumber(code, value)) return;
    setWorkingGameIconIdx(value);
    if (isOn(sw)) files::saveText(files::gameFileName(files::GameWide::IconCode), code);
}

void MainGameController::saveScene(bool thenExit) {
    if (thenExit) return;
    hide(PanelSceneSettings);
    hide(PanelPlayerCharacterChoice);
    hide(BasicGameCharacterPositions);
    hide(PanelGeneralSettings);
    show(PanelSaveGame);

    popolateGameSaveScrollView();

    engine::GameObject* panel = PanelSaveGame.get();
    const int levels = files::levelFileCount();
    setTotalLevelNumber(levels);
    setTextOf(childNamed(panel, "TextLevelsNumberValue"), std::to_string(levels));

    const std::string iconFile = files::gameFileName(files::GameWide::IconCode);
    engine::GameObject* iconImage = childNamed(panel, "TextGameIcon/RawImageGameIcon");
    std::string code = "0";
    if (files::exists(iconFile))
        code = trimmed(files::readText(iconFile).value_or("0"));
    else
        files::saveText(iconFile, "0");
    if (code == "100") {
        setPicture(iconImage, files::readPicture(files::kCustomIconFile));
    } else {
        int index = 0;
        if (NameFields::wholeNumber(code, index)) setPicture(iconImage, builtInIcon(index));
    }

    const std::pair<const char*, files::GameWide> shown[] = {
        {"TextGameDescription", files::GameWide::Description},
        {"TextGameWebSite", files::GameWide::WebUrl},
        {"TextGameSupportURL", files::GameWide::SupportMail},
    };
    for (const auto& [label, middle] : shown) {
        const std::string fileName = files::gameFileName(middle);
        if (files::exists(fileName)) setTextOf(childNamed(panel, label), files::readText(fileName).value_or(""));
    }

    const bool savable = canSaveTheGame();
    setColorOf(childNamed(panel, "ImageCanSaveTheGame"), savable ? engine::Color::green() : engine::Color::red());
    engine::GameObject* saveButton = childNamed(panel, "ButtonSaveGameLevelPanelSaveGame");
    setUsable(saveButton, savable);
    setRouterEnabled(saveButton, savable);
}

void MainGameController::popolateGameSaveScrollView() {
    engine::GameObject* root = PanelSaveGameScrollViewRoot.get();
    destroyChildren(root);
    bool savable = true;
    std::vector<std::string> rows;
    const std::string levelFile = files::currentLevelFileName();
    if (auto lines = files::lines(levelFile)) {
        rows = *lines;
    } else {
        rows.emplace_back(kNoLevelRow);
        savable = false;
    }
    rows.push_back(std::string(LevelFileKeys::CustomIconSummary) + (files::exists(files::kCustomIconFile) ? "True" : "False"));
    if (!files::hasEntryContaining(levelFile, std::string(LevelFileKeys::IconMarker)))
        files::insertEntry(levelFile, std::string(LevelFileKeys::IconDefault));
    if (!files::hasEntryContaining(levelFile, std::string(kEnemyRecordMarker))) {
        rows.emplace_back(kNoEnemyRow);
        savable = false;
    }
    // The package walks levels 0..count-1; a hole in the numbering would silently drop a level.
    const std::vector<int> numbers = files::levelNumbers();
    const int count = static_cast<int>(numbers.size());
    if (!numbers.empty() && *std::max_element(numbers.begin(), numbers.end()) != count - 1) {
        rows.emplace_back(kLevelGapRow);
        savable = false;
    }
    for (const std::string& row : rows) {
        engine::GameObject* item = instantiateTemplate("ItemGameDataSummary", root);
        if (!item) break;
        engine::GameObject* label = childNamed(item, "TextData");
        setTextOf(label, row);
        if (row.find(kNotSaved) != std::string::npos) setColorOf(label, engine::Color::red());
    }
    setCanSaveTheGame(savable);
}

// ===================================================================== package writing

std::string MainGameController::getSceneTypeFromLevelFile(const std::string& fileName) {
    auto lines = files::lines(fileName);
    return lines ? sceneTypeOfEntries(*lines) : std::string();
}

void MainGameController::executeSaveGameDataToFile() {
    // The button is disabled when the summary refused the game; a direct call is refused too.
    if (!canSaveTheGame()) return;
    if (auto* saved = savedData()) saved->setTogglePlayerStuffAndWeaponsValues(weaponSwitches(), workingLevelNumber());
    // A package that could not be written is no save: the player stays in the editor and is told,
    // and the earlier package (if any) is still the one on disk.
    const engine::Status written = files::writePackage(files::packageFileName(), files::collectGamePackage(totalLevelNumber()));
    if (!written) {
        spdlog::error("editor: the game package could not be written: {}", written.error());
        showNotice("Save Failed", "The Game Could Not Be Saved: " + written.error(), NoticeIcon::Error);
        return;
    }
    sceneToLoad(std::string(SceneNames::MainMenu));
}
