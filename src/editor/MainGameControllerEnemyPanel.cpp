// MainGameController, enemy placement panel: the positions panel: enemy choice and position records.
#include "editor/MainGameController.h"

#include "ui/Captions.h"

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
#include "storage/flow/SceneChange.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"

namespace forgeon::editor {

using namespace forgeon::storage;

// ===================================================================== enemy placement

std::vector<engine::Toggle*> MainGameController::positionSwitches() const {
    return numberedSwitches(BasicGameCharacterPositions.get(), kPositionSwitchPrefix);
}

// Opens the settings panel only for a switch that went on and has no record in the level file. A
// switch that went off, or one whose record is already stored, ends at the last line and just
// closes the panel. Nothing is written here; that waits for saveEnemySettings.
void MainGameController::ToggleOnSetEnemyPositionChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = controls::toggleOf(toggleObject);
    if (!sw) return;
    const std::string position = NameFields::field(objectName(toggleObject), '_', 2);
    const std::string levelFile = files::currentLevelFileName();
    // A switch name without a position part counts as having no record, so the filter is not built
    // from an empty number.
    const bool hasRecord = !position.empty() && files::hasEntryContaining(levelFile, enemyRecordFilter(position));
    if (controls::isOn(sw) && !hasRecord) {
        if (workingGameLevelData.currentSelectedEnemyCode.empty()) {
            showNotice(ui::Captions::textFor("DialogErrorTitle", "Error!"),
                       ui::Captions::textFor("DialogSelectEnemyFirst", "Before Set Enemy You Must Select One"),
                       NoticeIcon::Question);
            // Without a chosen enemy there is nothing to store, so the switch goes back off rather
            // than marking a position that has no record.
            controls::setOn(sw, false);
            return;
        }
        show(PanelSetEnemy);
        // Remembered for the buttons of the panel: saveEnemySettings reads the position number
        // from this switch's name, and the exit button turns this same switch off again.
        currentSelectedToggleEnemySet = toggleObject;
        // The shooting distance can be set only for a soldier. The type is the one stored with the
        // last enemy choice.
        controls::setUsable(childNamed(PanelSetEnemy.get(), "DropdownStartShootAtMeter"),
                  workingGameLevelData.currentEnemyType == forgeon::storage::UserEnemiesData::EnemyType::Soldier);
        return;
    }
    hide(PanelSetEnemy);
}

// Routes the panel's buttons by object name, so renaming a button in the scene disconnects it
// here. A name that matches none of the four does nothing.
void MainGameController::gotClickOnPanelSetEnemy(engine::GameObject* pressed) {
    if (!pressed) return;
    const std::string& name = objectName(pressed);
    if (name == "ButtonExitOnPanelSetEnemy") {
        hide(PanelSetEnemy);
        // Leaving without saving has written no record, so the switch that opened the panel must
        // not stay on.
        if (engine::Toggle* sw = controls::toggleOf(currentSelectedToggleEnemySet.get())) controls::setOn(sw, false);
    } else if (name == "ButtonSaveOnPanelSetEnemy") {
        saveEnemySettings();
        hide(PanelSetEnemy);
    } else if (name == "ButtonSelectEnemyToUse") {
        show(ChooseEnemyToUseOnSetEnemies);
        // The list is built anew each time it is opened, from the catalogue as it is then.
        popolateEnemiesButtons();
    } else if (name == "ButtonCloseChooseEnemy") {
        hide(ChooseEnemyToUseOnSetEnemies);  // the choice stays as it was
    }
}

// Gathers one spawn record from three sources: the position from the remembered switch's name, the
// enemy from the working level data and the remaining numbers from the panel's dropdowns. The
// history step is opened only after the checks, so a refused save leaves no step behind.
void MainGameController::saveEnemySettings() {
    engine::GameObject* sw = currentSelectedToggleEnemySet.get();
    if (!sw) return;
    EnemySpawnValues v;
    int enemyCode = 0;
    // Both codes are kept as text and must read as whole numbers before anything is written. An
    // enemy code that is still empty is reported by the same notice.
    if (!NameFields::wholeNumber(NameFields::field(objectName(sw), '_', 2), v.position) ||
        !NameFields::wholeNumber(workingGameLevelData.currentSelectedEnemyCode, enemyCode)) {
        // A record with a non-numeric field could never be played; refuse it visibly.
        showNotice(ui::Captions::textFor("DialogErrorTitle", "Error!"),
                   ui::Captions::textFor("DialogSelectEnemyFirst", "Before Set Enemy You Must Select One"),
                   NoticeIcon::Error);
        return;
    }
    engine::GameObject* panel = PanelSetEnemy.get();
    KelGameSavedDataController* saved = savedData();
    if (!saved) return;
    v.resurrectTimes = saved->getValueFromDropdownIdx(childNamed(panel, "DropdownResurrectTimes"));
    v.spawnNumber = saved->getValueFromDropdownIdx(childNamed(panel, "DropdownHowManyEnemyWave"));
    v.huntAtMeter = saved->getValueFromDropdownIdx(childNamed(panel, "DropdownHuntAtMeter"));
    // Read for any enemy type, also when the dropdown was made unusable for one that is not a
    // soldier, so the record's field is filled in either case.
    v.startShootAtMeter = saved->getValueFromDropdownIdx(childNamed(panel, "DropdownStartShootAtMeter"));
    v.enemyCode = enemyCode;
    v.enemyType = static_cast<int>(workingGameLevelData.currentEnemyType);
    v.level = GameData::workingOnLevelNumber;
    // Must be alive while the record is written below, so that the write belongs to this named
    // step.
    EditHistory::PersonAction action(
        ui::Captions::formatted("StepEnemyAt", "Enemy at position {0}", {std::to_string(v.position)}));
    saved->saveEnemyGameItem("ENEMY", v);
    showPositionStored(childNamed(sw, "TextSaved"), true);
}

void MainGameController::popolateEnemiesButtons() {
    engine::GameObject* root = ChooseEnemiesButtonRoot.get();
    if (!root) return;
    // The old buttons go before the catalogue is looked up; without a catalogue the list is
    // therefore left empty rather than outdated.
    destroyChildren(root);
    const auto* cat = catalogue();
    if (!cat) return;
    for (const auto& enemy : cat->userEnemiesData) {
        engine::GameObject* item = instantiateTemplate("ButtonItemSetEnemyChoice", root);
        if (!item) return;
        controls::setPicture(childNamed(item, "MapImage"), pictureNamed(enemy.EnemyImage));
        // The catalogue's name, in the chosen language where the catalogue has it.
        controls::setText(childNamed(item, "name"), ui::Captions::textFor("TextEnemyName_" + enemy.EnemyCode, enemy.EnemyName));
        engine::GameObject* useIt = childNamed(item, "ButtonUseIt");
        // The code is put below the button itself because gotClickOnPanelSetEnemySelectIt gets
        // only the pressed button and reads the code back from this child.
        controls::setText(childNamed(useIt, "TextCode"), enemy.EnemyCode);
        pointRouterAt(useIt, &gameObject());
    }
}

// Turns a click in the list into the current enemy. The code is looked up again in the catalogue,
// and an unknown one returns before anything changes, so the list stays open with the earlier
// choice.
void MainGameController::gotClickOnPanelSetEnemySelectIt(engine::GameObject* pressed) {
    if (!pressed || objectName(pressed) != "ButtonUseIt") return;
    const std::string code = controls::text(childNamed(pressed, "TextCode"));
    const auto* cat = catalogue();
    const auto* enemy = cat ? cat->findEnemy(code) : nullptr;
    if (!enemy) return;
    controls::setPicture(childNamed(BasicGameCharacterPositions.get(), "RawImageCurrentSelectedEnemy"),
               pictureNamed(enemy->EnemyImage));
    hide(ChooseEnemyToUseOnSetEnemies);
    // These three values belong together: the position switch tests the code and the type, and
    // saveEnemySettings stores both. They stay in force for further positions until another enemy
    // is picked.
    workingGameLevelData.currentEnemyImage = enemy->EnemyImage;
    workingGameLevelData.currentSelectedEnemyCode = code;
    workingGameLevelData.currentEnemyType = enemy->enemyType;
}

}  // namespace forgeon::editor
