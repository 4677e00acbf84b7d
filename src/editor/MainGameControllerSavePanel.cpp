// MainGameController, general settings and save panel: the game-wide texts and icon, the save summary and the package.
#include "editor/MainGameController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "editor/EditHistory.h"
#include "editor/EditorColorText.h"
#include "editor/SummaryRowText.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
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
#include "ui/Captions.h"

namespace forgeon::editor {

using namespace forgeon::storage;

namespace {

// fitSummaryRow looks for this text to colour a row red, so the three refusal rows below must keep
// containing it exactly.
constexpr std::string_view kNotSaved = "NOT SAVED";
constexpr std::string_view kNoLevelRow = "*** Game General Settings NOT SAVED ***";
constexpr std::string_view kNoEnemyRow = "*** Not Enemies Found NOT SAVED ***";
constexpr std::string_view kLevelGapRow = "*** Level Numbers Have A Gap NOT SAVED ***";

// Sets a label's text and its box's height to what the wrapped text needs; returns that height.
float fitLabel(engine::GameObject* label, const std::string& text, float top) {
    auto* rt = label ? label->getComponent<engine::RectTransform>() : nullptr;
    auto* l = label ? label->getComponent<engine::Label>() : nullptr;
    // A missing label takes up no height, so what follows moves up into its place.
    if (!rt || !l) return 0;
    controls::setText(label, text);
    // Rounded up so that lines are not cut: font size 14 gives 18.2 and so 19 for each line. Three
    // lines then need 3 * 19 + 4 = 61.
    const float lineHeight = std::ceil(static_cast<float>(l->fontSize) * 1.3f);
    const float height = static_cast<float>(wrappedLineCount(text, rt->sizeDelta.x, l->fontSize)) * lineHeight + 4;
    // Offsets downwards are negative here, so a label that starts 61 below the top gets -61.
    rt->anchoredPosition.y = -top;
    rt->sizeDelta.y = height;
    return height;
}

// One summary row as tall as its text: the sentence that says what the entry means and, with the
// details shown, the stored entry itself below it. Hidden, the entry's text is not even kept.
void fitSummaryRow(engine::GameObject* item, const std::string& row, bool details) {
    engine::GameObject* sentence = childNamed(item, "TextDataMeaning");
    float height = fitLabel(sentence, summarySentence(row, catalogue()), 0);
    // The stored row is searched and not the sentence shown, since the sentence need not contain
    // the marker.
    if (row.find(kNotSaved) != std::string::npos) controls::setColor(sentence, engine::Color::red());
    engine::GameObject* entry = childNamed(item, "TextData");
    controls::show(entry, details);
    // The entry starts where the sentence ends. A sentence of height 61 with an entry of 23 makes
    // 84, and the row becomes 88 with the margin added below.
    if (details)
        height += fitLabel(entry, row, height);
    else
        controls::setText(entry, "");
    if (auto* rt = item->getComponent<engine::RectTransform>()) rt->sizeDelta.y = height + 4;
}

// Needed because icon codes and switch names are compared exactly, and a line end in the icon file
// would spoil the match. Text of nothing but blanks becomes empty. The result is a string of its
// own, so the argument may be a temporary.
std::string trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

// ===================================================================== general settings and save

void MainGameController::setToggleGameIcon() {
    // Fills the general settings panel from the game's files: first the icon switch, then the text
    // fields, then the intro of the level being edited. A text file that does not exist leaves its
    // field as it is.
    const std::string iconFile = files::gameFileName(files::GameWide::IconCode);
    if (files::exists(iconFile)) {
        const std::string code = trimmed(files::readText(iconFile).value_or(""));
        for (engine::Toggle* t : togglesBelow(PanelGeneralSettingsIconContainerRoot.get())) {
            if (trimmed(objectName(&t->gameObject())) != "Toggle_" + code) continue;
            controls::setOn(t, true);
            // The custom picture is loaded when code 100 is chosen, and also when another icon is
            // chosen but a custom file exists, so that it can be seen as a choice.
            if (code == "100" || files::exists(files::kCustomIconFile))
                controls::setPicture(childNamed(PanelGeneralSettingsIconContainerRoot.get(), "RawImageIcon_100"),
                           files::readPicture(files::kCustomIconFile));
            break;
        }
    } else {
        // A game without an icon file gets code 0, so that later readers find a value.
        files::saveText(iconFile, "0");
    }

    engine::GameObject* panel = PanelGeneralSettings.get();
    for (const GameTextField& field : gameTextFields()) {
        const std::string fileName = files::gameFileName(field.file);
        if (files::exists(fileName)) controls::setText(childNamed(panel, field.fieldName), files::readText(fileName).value_or(""));
    }
    const std::string introFile = files::gameFileName(files::GameWide::LevelsIntro);
    if (files::exists(introFile)) {
        // One file holds the intros of the levels, so the entry is picked by the level number.
        // Without one for this level, the field is set from an empty line.
        const std::string line = files::firstEntryContaining(
            introFile, LevelFileKeys::introKey(GameData::workingOnLevelNumber));
        controls::setText(childNamed(panel, "InputFieldLevelDescription"), NameFields::valueAfterFirst(line));
    }
}

void MainGameController::onToggleGameIconChange(engine::GameObject* toggleObject) {
    engine::Toggle* sw = controls::toggleOf(toggleObject);
    if (!sw) return;
    EditHistory::PersonAction action(ui::Captions::textFor("StepGameIcon", "Game icon"));
    // The code is the part after the first underscore: "Toggle_100" gives "100". The text itself
    // is saved, while its number goes into workingGameIconIdx.
    const std::string code = NameFields::field(objectName(toggleObject), '_', 1);
    int value = 0;
    if (!NameFields::wholeNumber(code, value)) return;
    GameData::workingGameIconIdx = value;
    // Choosing another icon also changes the switch that goes off, and that one must not write its
    // own code over the new one.
    if (controls::isOn(sw)) files::saveText(files::gameFileName(files::GameWide::IconCode), code);
    refreshHeaderIcon();
}

// Shows the save panel in place of the other panels and fills it. It writes no package; that is
// done by writeGamePackage when the save is confirmed. With thenExit set it does nothing at all.
void MainGameController::saveScene(bool thenExit) {
    if (thenExit) return;
    // The summary completes the level file and the icon file; no step of the person's.
    EditHistory::AutomaticWrites automatic;
    hide(PanelSceneSettings);
    hide(PanelPlayerCharacterChoice);
    hide(BasicGameCharacterPositions);
    hide(PanelGeneralSettings);
    show(PanelSaveGame);

    // Must run before the save button is set below, because it works out canSaveTheGame.
    popolateGameSaveScrollView();

    engine::GameObject* panel = PanelSaveGame.get();
    const int levels = files::levelFileCount();
    // writeGamePackage later collects this many levels, so the count has to be taken here before a
    // package is written.
    GameData::TotalLevelNumber = levels;
    controls::setText(childNamed(panel, "TextLevelsNumberValue"), std::to_string(levels));

    const std::string iconFile = files::gameFileName(files::GameWide::IconCode);
    engine::GameObject* iconImage = childNamed(panel, "TextGameIcon/RawImageGameIcon");
    std::string code = "0";
    if (files::exists(iconFile))
        code = trimmed(files::readText(iconFile).value_or("0"));
    else
        files::saveText(iconFile, "0");
    // Code 100 stands for the custom picture file; other numbers are an index into the built-in
    // icons. A code that is not a number leaves the picture unchanged.
    if (code == "100") {
        controls::setPicture(iconImage, files::readPicture(files::kCustomIconFile));
    } else {
        int index = 0;
        if (NameFields::wholeNumber(code, index)) controls::setPicture(iconImage, builtInIcon(index));
    }

    const std::pair<const char*, files::GameWide> shown[] = {
        {"TextGameDescription", files::GameWide::Description},
        {"TextGameWebSite", files::GameWide::WebUrl},
        {"TextGameSupportURL", files::GameWide::SupportMail},
    };
    for (const auto& [label, middle] : shown) {
        const std::string fileName = files::gameFileName(middle);
        if (files::exists(fileName)) controls::setText(childNamed(panel, label), files::readText(fileName).value_or(""));
    }

    // The colour, the button and its router follow the same flag. The router is switched along
    // with the button so that a refused game does not start a save by a click.
    const bool savable = GameData::canSaveTheGame;
    controls::setColor(childNamed(panel, "ImageCanSaveTheGame"), savable ? engine::Color::green() : engine::Color::red());
    engine::GameObject* saveButton = childNamed(panel, "ButtonSaveGameLevelPanelSaveGame");
    controls::setUsable(saveButton, savable);
    setRouterEnabled(saveButton, savable);
}

void MainGameController::onToggleSummaryDetails(engine::GameObject*) {
    // The rows the summary was made of, now with or without their entries; nothing is read again.
    const bool details = controls::isOn(childNamed(PanelSaveGame.get(), "ToggleSummaryDetails"));
    engine::GameObject* root = PanelSaveGameScrollViewRoot.get();
    if (!root) return;
    std::size_t row = 0;
    // Rows and children are paired by order alone. Children already marked as destroyed can still
    // be in the list; they are passed over without using up a row, or the later texts would land
    // one item off.
    for (std::size_t i = 0; i < root->childCount() && row < summaryRows_.size(); ++i) {
        engine::GameObject& item = root->child(i);
        if (!item.isDestroyed()) fitSummaryRow(&item, summaryRows_[row++], details);
    }
}

// Builds the summary and decides on the way whether the game can be saved. A missing level file, a
// level without enemies or a gap in the level numbers each adds a row of its own and refuses the
// save, so the person sees all the reasons at once.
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
    // This row exists only in the summary and is not written to the level file.
    rows.push_back(std::string(LevelFileKeys::CustomIconSummary) + (files::exists(files::kCustomIconFile) ? "True" : "False"));
    // The rows were copied above, so a default icon entry added here does not show in this
    // summary, only in one built later.
    if (!files::hasEntryContaining(levelFile, std::string(LevelFileKeys::IconMarker)))
        files::insertEntry(levelFile, std::string(LevelFileKeys::IconDefault));
    if (!files::hasEntryContaining(levelFile, std::string(kEnemyRecordMarker))) {
        rows.emplace_back(kNoEnemyRow);
        savable = false;
    }
    // The package walks levels 0..count-1; a hole in the numbering would silently drop a level.
    const std::vector<int> numbers = files::levelNumbers();
    const int count = static_cast<int>(numbers.size());
    // Levels 0, 1 and 2 have the highest number 2 and a count of 3, which fits. Levels 0, 1 and 3
    // have the same count but the highest number 3, so one is missing. The test for empty comes
    // first because there is no largest element to read in an empty list.
    if (!numbers.empty() && *std::max_element(numbers.begin(), numbers.end()) != count - 1) {
        rows.emplace_back(kLevelGapRow);
        savable = false;
    }
    const bool details = controls::isOn(childNamed(PanelSaveGame.get(), "ToggleSummaryDetails"));
    for (const std::string& row : rows) {
        engine::GameObject* item = instantiateTemplate("ItemGameDataSummary", root);
        if (!item) break;
        fitSummaryRow(item, row, details);
    }
    // Kept so that onToggleSummaryDetails can lay the rows out again without reading files. The
    // move has to wait until the loop above has finished with them.
    summaryRows_ = std::move(rows);
    // Set once at the end from all checks; saveScene uses it for the button and writeGamePackage
    // tests it again.
    GameData::canSaveTheGame = savable;
}

// ===================================================================== package writing

std::string MainGameController::getSceneTypeFromLevelFile(const std::string& fileName) {
    auto lines = files::lines(fileName);
    // A file that cannot be read gives an empty scene type.
    return lines ? sceneTypeOfEntries(*lines) : std::string();
}

void MainGameController::executeSaveGameDataToFile() {
    // The editor is left only after the package was written; after a failure the person stays here
    // with the notice.
    if (!writeGamePackage()) return;
    sceneToLoad(std::string(SceneNames::MainMenu));
}

// Runs in a fixed order: test the flag, let the equipment switches be brought up to date, collect
// and write the package, then refresh the saved light. It returns true only when the package was
// written. The summary must have been shown before, as it sets both the flag and the level count
// used here.
bool MainGameController::writeGamePackage() {
    // The button is disabled when the summary refused the game; a direct call is refused too.
    if (!GameData::canSaveTheGame) return false;
    {
        // The block ends the automatic writes before the package is collected. Whatever is changed
        // inside it has to come first, since the package is made from what is stored at that
        // moment.
        EditHistory::AutomaticWrites automatic;
        if (auto* saved = savedData())
            saved->setTogglePlayerStuffAndWeaponsValues(weaponSwitches(), GameData::workingOnLevelNumber);
    }
    // A package that could not be written is no save: the player stays in the editor and is told,
    // and the earlier package (if any) is still the one on disk.
    const engine::Status written =
        files::writePackage(files::packageFileName(), files::collectGamePackage(GameData::TotalLevelNumber));
    if (!written) {
        spdlog::error("editor: the game package could not be written: {}", written.error());
        showNotice(ui::Captions::textFor("DialogSaveFailedTitle", "Save Failed"),
                   ui::Captions::formatted("DialogSaveFailedMessage", "The Game Could Not Be Saved: {0}", {written.error()}),
                   NoticeIcon::Error);
        return false;
    }
    // Reached only after a successful write, so a failed save does not refresh the light.
    refreshSavedLight();
    return true;
}

}  // namespace forgeon::editor
