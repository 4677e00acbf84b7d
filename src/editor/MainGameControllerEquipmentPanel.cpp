// MainGameController, player equipment panel: the character panel: weapons, cartridges and the extras.
#include "editor/MainGameController.h"

#include "editor/SummaryRowText.h"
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

namespace {

// weaponSwitches picks out its switches by this text. ToggleOnSetPlayerStuffChange then takes the
// code from the part after it: "Toggle_Player_Stuff_weapon_5" gives 5.
constexpr std::string_view kWeaponSwitchPrefix = "Toggle_Player_Stuff_weapon";

// Two separate ranges are accepted, both ends included: 13 and 1000 pass, 14 and 999 do not. The
// -1 that callers start with is refused too.
bool isStuffCode(int code) { return (code >= 0 && code <= 13) || (code >= 1000 && code <= 1002); }

std::string weaponName(int code) { return shownWeaponName(code, catalogue()); }

// An empty result means that the switch is none of the three extras; onGenericToggleChange then
// returns without a write.
std::string extraEntryFor(std::string_view switchName) {
    if (switchName == "Toggle_Game_Add_Mines") return std::string(LevelFileKeys::ExtraMines);
    if (switchName == "Toggle_Game_Add_Explosive_barrels") return std::string(LevelFileKeys::ExtraBarrels);
    if (switchName == "Toggle_Game_ModeSurviver") return std::string(LevelFileKeys::ExtraSurvivor);
    return {};
}

}  // namespace

// ===================================================================== player equipment

std::vector<engine::Toggle*> MainGameController::weaponSwitches() const {
    std::vector<engine::Toggle*> out;
    // The character panel holds other switches as well, so the name decides which ones are
    // returned.
    for (engine::Toggle* t : togglesBelow(PanelPlayerCharacterChoice.get()))
        if (objectName(&t->gameObject()).find(kWeaponSwitchPrefix) != std::string::npos) out.push_back(t);
    return out;
}

// Adds or removes one weapon entry and passes the matching cartridge work to setAmnoCartrige.
// Turning a weapon on stores it at once, but its cartridge count is written only when the
// cartridge panel is left.
void MainGameController::ToggleOnSetPlayerStuffChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = controls::toggleOf(toggleObject);
    if (!sw) return;
    int code = -1;
    if (!NameFields::wholeNumber(NameFields::field(objectName(toggleObject), '_', 4), code) || !isStuffCode(code)) return;
    const std::string levelFile = files::currentLevelFileName();
    const std::string entry = LevelFileKeys::playerStuff(code);
    const std::string weapon = weaponName(code);
    // Lives to the end of the method, so the entry change and what setAmnoCartrige does to the
    // file fall into the same history step.
    EditHistory::PersonAction action(controls::isOn(sw) ? ui::Captions::formatted("StepAdding", "Adding {0}", {weapon})
                                                        : ui::Captions::formatted("StepRemoving", "Removing {0}", {weapon}));
    if (controls::isOn(sw)) {
        files::insertEntry(levelFile, entry);
        setAmnoCartrige(code, true);
    } else {
        // The weapon and its cartridges leave the file in one write.
        files::EntryChange change{.removeEqual = {entry}};
        // The cartridge entry is looked up before the write, and its full text is needed because
        // removeEqual takes whole entries, not keys.
        if (std::string cartridges = cartridgeEntryToDrop(code); !cartridges.empty())
            change.removeEqual.push_back(std::move(cartridges));
        files::replaceEntries(levelFile, change);
        // The call is still needed after the write: it puts this code and "False" into the
        // cartridge panel's labels, replacing those of the weapon handled before.
        setAmnoCartrige(code, false);
    }
}

// Uses the same conditions as setAmnoCartrige: the weapon has cartridges and activatePanleCartrige
// is set. Keep the two alike, since both decide whether a cartridge entry is removed. An empty
// result means there is nothing to drop.
std::string MainGameController::cartridgeEntryToDrop(int code) const {
    const auto* cat = catalogue();
    if (!cat || !cat->weaponHasCartrige(code) || !activatePanleCartrige) return {};
    return files::firstEntryContaining(files::currentLevelFileName(), LevelFileKeys::cartridgeKey(code));
}

// Opens the cartridge panel for a weapon that was turned on, or removes the stored count of one
// that was turned off. In both cases it then leaves the code and the on or off state in the
// panel's labels, where ButtonBackFromSetCartrigeNumberAction finds them.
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
        // After ToggleOnSetPlayerStuffChange the entry has normally gone already; the test avoids
        // a delete with an empty line.
        if (!line.empty()) files::deleteEntry(levelFile, line);
    }
    engine::GameObject* panel = PanelAmnoLoaderChoice.get();
    // This label is data as well as display: the number is parsed again when the panel is left, so
    // it must stay a plain number.
    controls::setText(childNamed(panel, "TextCurrentAmnoCode"), std::to_string(code));
    // The name its switch shows, in the chosen language.
    controls::setText(childNamed(panel, "TextCurrentAmnoWeaponName"),
                      weaponName(code));
    // Compared letter for letter with "True" later on, so these two words must not be translated.
    controls::setText(childNamed(panel, "TextCurrentAmnoCodeIsOn"), isOnFlag ? "True" : "False");
}

// Takes the weapon and its state from the panel's labels, not from a member. If the label holds no
// accepted code, the file is left alone and the panel still closes.
void MainGameController::ButtonBackFromSetCartrigeNumberAction(engine::GameObject*) {
    engine::GameObject* panel = PanelAmnoLoaderChoice.get();
    const bool flagOn = controls::text(childNamed(panel, "TextCurrentAmnoCodeIsOn")) == "True";
    int code = -1;
    if (NameFields::wholeNumber(controls::text(childNamed(panel, "TextCurrentAmnoCode")), code) && isStuffCode(code)) {
        EditHistory::PersonAction action(ui::Captions::formatted("StepCartridges", "Cartridges of {0}", {weaponName(code)}));
        const int count = cartridgeCountFromIndex(controls::dropdownValue(childNamed(panel, "DropdownCartrigeNumber")));
        const std::string levelFile = files::currentLevelFileName();
        const std::string key = LevelFileKeys::cartridgeKey(code);
        // The old count goes and the new one comes in a single change, so a weapon does not
        // collect several counts. With the flag at "False" only the removal remains.
        files::EntryChange change;
        if (std::string existing = files::firstEntryContaining(levelFile, key); !existing.empty())
            change.removeEqual.push_back(std::move(existing));
        if (flagOn) change.add.push_back(key + std::to_string(count));
        files::replaceEntries(levelFile, change);
    }
    hide(PanelAmnoLoaderChoice);
}

// Makes the pressed button's character the current one. An unknown code returns before anything is
// changed, and the panel then stays open.
void MainGameController::ButtonsGotPlayerToUseChoice(engine::GameObject* pressed) {
    if (!pressed) return;
    const std::string code = controls::text(childNamed(pressed, "CharacterCode"));
    const auto* cat = catalogue();
    const auto* character = cat ? cat->findCharacter(code) : nullptr;
    if (!character) return;
    controls::setPicture(RawImagePlayerPosition ? &RawImagePlayerPosition->gameObject() : nullptr,
               pictureNamed(character->CharacterImage));
    workingGameLevelData.currentPlayerImage = character->CharacterImage;
    workingGameLevelData.currentSelectedPlayerCode = code;
    // The figure at the player's start in the view becomes this character.
    SpawnMarkerLabels::setPlayerCharacter(code, ui::Captions::textFor("TextButtonPlayerCharacter_" + code,
                                                                      character->CharacterName));
    // Has to come after currentSelectedPlayerCode is set, because the marks are worked out from
    // that member.
    markChosenCharacter();
    hide(PanelPlayerCharacterChoice);
}

// Sets the mark on each choice again, so the earlier character loses its mark in the same pass
// that gives the new one its own.
void MainGameController::markChosenCharacter() {
    engine::GameObject* panel = PanelPlayerCharacterChoice.get();
    if (!panel) return;
    for (std::size_t i = 0; i < panel->childCount(); ++i) {
        engine::GameObject& child = panel->child(i);
        engine::GameObject* mark = childNamed(&child, "ImageChosen");
        // Only direct children of the panel are looked at, and one without this mark is not a
        // character choice.
        if (!mark) continue;
        // Without a chosen character no mark is shown; the test keeps an empty code label from
        // matching the empty choice.
        const bool chosen = !workingGameLevelData.currentSelectedPlayerCode.empty() &&
                            controls::text(childNamed(&child, "CharacterCode")) ==
                                workingGameLevelData.currentSelectedPlayerCode;
        controls::show(mark, chosen);
    }
}

// Each extra is stored as the presence of its entry, so turning it off deletes the entry rather
// than writing another value.
void MainGameController::onGenericToggleChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = controls::toggleOf(toggleObject);
    if (!sw) return;
    const std::string entry = extraEntryFor(objectName(toggleObject));
    if (entry.empty()) return;
    const std::string levelFile = files::currentLevelFileName();
    EditHistory::PersonAction action(ui::Captions::textFor("StepLevelExtras", "Level extras"));
    if (controls::isOn(sw))
        files::insertEntry(levelFile, entry);
    else
        files::deleteEntry(levelFile, entry);
}

void MainGameController::Toggle_Game_ModeSurviverOnChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = controls::toggleOf(toggleObject);
    if (!sw) return;
    // Only shows or hides the explaining text below the switch. The survivor entry itself is
    // written by onGenericToggleChange.
    controls::show(childNamed(toggleObject, "TextGameModeSurvivor"), controls::isOn(sw));
}

}  // namespace forgeon::editor
