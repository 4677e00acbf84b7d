// MainGameController, environment settings panel: the scene panel: light and environment colours, sky and fog.
#include "editor/MainGameController.h"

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
#include "storage/formats/FogChoices.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"
#include "ui/Captions.h"

namespace forgeon::editor {

using namespace forgeon::storage;

namespace {

// The sky material names in sky-list order.
constexpr std::array<std::string_view, 7> kSkyMaterialNames = {
    "MEP_MS", "MEP_Sky_01", "MEP_Sky_02", "MEP_Sky_03", "AEP_Skybox_01", "AEP_Skybox_02", "MEP_MoonShine"};

// Null without a catalogue or without an entry for the scene type being edited; setColorsAtStart
// then returns without setting or writing colours.
const forgeon::storage::DefaultGameLevelData* defaultColorsOfScene() {
    const auto* cat = catalogue();
    return cat ? cat->findDefaultLevelData(GameData::workingOnLevelSceneType) : nullptr;
}

// This and colorOf below are mirror images: red, green, blue and alpha sit at index 0 to 3 in
// both, and a change of order in one has to be made in the other.
ColorComponents componentsOf(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
engine::Color colorOf(const ColorComponents& c) { return {c[0], c[1], c[2], c[3]}; }

}  // namespace

// ===================================================================== environment settings

void MainGameController::setColorsAtStart(bool resetDefault) {
    // One of three paths follows. A reset puts the scene's default colours into the working data
    // and the live lights without writing the file. Otherwise an existing level file supplies
    // colours and fog, and a level without a file gets the default colours as entries.
    const std::string levelFile = files::currentLevelFileName();
    if (resetDefault) {
        const auto* defaults = defaultColorsOfScene();
        if (!defaults) return;
        // The catalogue keeps the digits without the leading sign, so "FF8040" is parsed as
        // "#FF8040". The two colours are handled apart: if one does not parse, it keeps its
        // present value and the other is still reset.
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
        // The entry's value is stored without "#" and the same text goes into the working copy. If
        // it does not parse, both the working light colour and the live light stay as they are.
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
        // The fog switch follows the mere presence of the entry. Its change handler,
        // onTogleSkyWantFog, sets the fog and asks for a file change, so the refresh guard has to
        // be in scope around setOn.
        if (engine::Toggle* fog = ToggleWantFog.get()) {
            EditHistory::ReadOnlyRefresh restoring;  // the switch shows what the file holds
            controls::setOn(fog, files::hasEntry(levelFile, std::string(LevelFileKeys::FogOn)));
        }
        restoreFogLook(levelFile);
        return;
    }

    const auto* defaults = defaultColorsOfScene();
    if (!defaults) return;
    // Both default colours go in as one change. They are written from the catalogue text as it
    // stands, without the parsing done on the reset path.
    files::replaceEntries(levelFile, {.add = {std::string(LevelFileKeys::LightColor) + defaults->defaultHexLight,
                                              std::string(LevelFileKeys::EnvironmentColor) +
                                                  defaults->defaultHexEnvironment}});
    restoreFogLook(levelFile);
}

void MainGameController::onButtonGetColorResetDafault() { setColorsAtStart(true); }

// Shows the picked colour live and stores nothing. The environment is coloured only when its
// switch exists and is on; otherwise the main light is. Storing comes later, when saveColors reads
// the live colour back.
void MainGameController::gotColorChangeFromPicker(engine::Color color) {
    if (ToggleColorEnvironment && controls::isOn(ToggleColorEnvironment.get()))
        setAmbientColor(color);
    else
        setLightColor(mainLight.get(), color);
}

// Two sources are used here: the working copy takes the colour typed in the text field, while
// saveColors writes the live colour to the file. Text that is no colour therefore skips only the
// working copy.
void MainGameController::onButtonGetColorFromPicker() {
    const std::string text =
        ColorPickeInputFiels ? controls::text(&ColorPickeInputFiels->gameObject()) : std::string();
    auto parsed = parseHtmlColor(text);
    // A second try with the sign in front, so that "FF8040" is accepted as well as "#FF8040".
    if (!parsed) parsed = parseHtmlColor("#" + text);
    if (!parsed) spdlog::warn("colour text '{}' is not a colour; only the live colour is stored", text);
    EditHistory::PersonAction action(ui::Captions::textFor("StepColour", "Colour"));
    // The same test as in gotColorChangeFromPicker. Both have to agree, or the colour shown on one
    // light would be stored for the other.
    if (ToggleColorEnvironment && controls::isOn(ToggleColorEnvironment.get())) {
        if (parsed) {
            workingGameLevelData.currentEnvironmentColor = colorOf(*parsed);
            workingGameLevelData.s_currentEnvironmentColor = colorToHexText(*parsed);
        }
        saveColors("ENVIRONMENT");
    } else {
        // Saving before or after the working copy is set makes no difference, because saveColors
        // looks only at the live colour.
        saveColors("LIGHT");
        if (parsed) {
            workingGameLevelData.currentLightColor = colorOf(*parsed);
            workingGameLevelData.s_currentLightColor = colorToHexText(*parsed);
        }
    }
}

// Accepts exactly "LIGHT" or "ENVIRONMENT"; another text returns without touching the file.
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
    // Removing the entries that contain the key and adding the new one in a single change leaves
    // one entry for this colour, however often it is saved.
    files::replaceEntries(files::currentLevelFileName(),
                          {.removeContaining = {key}, .add = {key + colorToHexText(componentsOf(live))}});
}

std::vector<engine::Toggle*> MainGameController::skySwitches() const {
    return togglesBelow(PanelSetSkyBox.get());
}

// The index can come straight from the level file, where it may be any whole number, so one
// outside the list is ignored and the present sky stays.
void MainGameController::applySky(int index) {
    if (index < 0 || index >= static_cast<int>(SkyBoxes.size())) return;
    setSkyMaterial(SkyBoxes[static_cast<std::size_t>(index)]);
}

// Brings the sky switches in line with the level. A sky stored in the file is applied and its
// switch turned on without recording anything. If there is none, the sky now in the scene is
// looked up by its material name and its switch is turned on so that it gets stored.
void MainGameController::executePanelSetSkyBox() {
    const std::string levelFile = files::currentLevelFileName();
    const std::string skyLine = files::firstEntryContaining(levelFile, std::string(LevelFileKeys::Sky));
    int index = 0;
    if (!skyLine.empty() && NameFields::wholeNumber(NameFields::valueAfterFirst(skyLine), index)) {
        EditHistory::ReadOnlyRefresh restoring;  // the file already holds this sky
        applySky(index);
        // The switch is found by searching for this text anywhere in its name: index 3 gives "_3".
        // "_1" would also be found in a name ending in "_10", so the matching relies on
        // single-digit sky numbers.
        const std::string marker = "_" + std::to_string(index);
        for (engine::Toggle* t : skySwitches())
            if (objectName(&t->gameObject()).find(marker) != std::string::npos && !controls::isOn(t)) controls::setOn(t, true);
        return;
    }
    // Starts again from 0, whatever the failed read left behind. A material that is not in the
    // list therefore counts as sky 0, while "AEP_Skybox_01" gives 4.
    index = 0;
    const std::string current = skyMaterial();
    for (std::size_t i = 0; i < kSkyMaterialNames.size(); ++i)
        if (kSkyMaterialNames[i] == current) index = static_cast<int>(i);
    const std::string marker = "_" + std::to_string(index);
    // The index is recorded first so the switch's change event stores this sky.
    workingGameLevelData.skyBoxIdx = index;
    // No refresh guard here, unlike in the branch above, because this change is meant to reach the
    // file.
    for (engine::Toggle* t : skySwitches())
        if (objectName(&t->gameObject()).find(marker) != std::string::npos) controls::setOn(t, true);
}

// Only the switch that went on does anything. The one going off when another sky is picked returns
// early, so it can neither apply its own sky nor open a history step.
void MainGameController::onTogleSkyBoxChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = controls::toggleOf(toggleObject);
    if (!sw || !controls::isOn(sw)) return;
    const std::string& name = objectName(toggleObject);
    EditHistory::PersonAction action(ui::Captions::textFor("StepSky", "Sky"));
    for (int i = 0; i < 7; ++i) {
        // The whole name must match, from "Toggle_0" to "Toggle_6". With another name skyBoxIdx
        // keeps its earlier value, and that is what gets stored below.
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

namespace {

// These names serve twice: restoreFogLook finds the dropdowns by them, and onFogLookChange tells
// from the density name which of the two was changed.
constexpr std::string_view kFogDensityDropdown = "DropdownFogDensity";
constexpr std::string_view kFogStartDropdown = "DropdownFogStart";

// The value an entry of the file holds, or `fallback` without a usable one.
int fogValue(const std::string& levelFile, std::string_view key, int fallback) {
    // The default covers both a missing entry and one whose value cannot be read.
    return FogChoices::valueOf(files::firstEntryContaining(levelFile, std::string(key))).value_or(fallback);
}

}  // namespace

// Sets the fog and both dropdowns from what the level file holds. It is used when a level is
// opened and again after each fog change, so the view follows the stored values and not the
// controls.
void MainGameController::restoreFogLook(const std::string& levelFile) {
    const int density = fogValue(levelFile, LevelFileKeys::FogDensity, FogChoices::kDefaultDensity);
    const int start = fogValue(levelFile, LevelFileKeys::FogStart, FogChoices::kDefaultStart);
    // The density is kept as a whole number of thousandths, so 20 becomes 0.02. The start is used
    // as stored.
    setFogLook(static_cast<float>(density) / 1000.0f, static_cast<float>(start));
    engine::GameObject* panel = PanelSetLight.get();
    // A stored value that is not among the choices shows the nearest one. The dropdown is set
    // quietly because a change event would lead to onFogLookChange, which would write that nearest
    // choice over the stored value.
    controls::setDropdownValue(childNamed(panel, kFogDensityDropdown),
                               FogChoices::nearestIndex(FogChoices::kDensities, density), controls::Notify::Quietly);
    controls::setDropdownValue(childNamed(panel, kFogStartDropdown), FogChoices::nearestIndex(FogChoices::kStarts, start),
                               controls::Notify::Quietly);
}

// Serves both fog dropdowns. An object that is not the density dropdown is taken for the start
// dropdown, so no other control may be connected to it.
void MainGameController::onFogLookChange(engine::GameObject* dropdown) {
    if (!dropdown) return;
    const bool isDensity = objectName(dropdown) == kFogDensityDropdown;
    // The conditional can bind both lists to one reference only while they share the same type.
    const auto& choices = isDensity ? FogChoices::kDensities : FogChoices::kStarts;
    // Keeps the index inside the list: -1 becomes 0, and an index past the end becomes the last
    // choice.
    const int index = std::clamp(controls::dropdownValue(dropdown), 0, static_cast<int>(choices.size()) - 1);
    const int value = choices[static_cast<std::size_t>(index)];
    const std::string_view key = isDensity ? LevelFileKeys::FogDensity : LevelFileKeys::FogStart;
    EditHistory::PersonAction action(isDensity ? ui::Captions::textFor("StepFogDensity", "Fog density")
                                               : ui::Captions::textFor("StepFogStart", "Fog start"));
    files::replaceEntries(files::currentLevelFileName(),
                          {.removeContaining = {std::string(key)}, .add = {std::string(key) + std::to_string(value)}});
    // Reads the new entry back instead of using the value directly, so the fog is set the same way
    // as when the level is opened.
    restoreFogLook(files::currentLevelFileName());
}

// Fog has no on or off value in the file: the entry is there or it is not, which is how
// setColorsAtStart reads it back. The density and start entries are left alone, so they still
// apply when fog is turned on again.
void MainGameController::onTogleSkyWantFog(engine::GameObject* toggleObject) {
    engine::Toggle* sw = controls::toggleOf(toggleObject);
    if (!sw) return;
    const std::string levelFile = files::currentLevelFileName();
    const bool on = controls::isOn(sw);
    EditHistory::PersonAction action(on ? ui::Captions::textFor("StepFogOn", "Fog on")
                                        : ui::Captions::textFor("StepFogOff", "Fog off"));
    setFog(on);
    workingGameLevelData.wantUseFog = on;
    if (on)
        files::insertEntry(levelFile, std::string(LevelFileKeys::FogOn));
    else
        files::deleteEntry(levelFile, std::string(LevelFileKeys::FogOn));
}

}  // namespace forgeon::editor
