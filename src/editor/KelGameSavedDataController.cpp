/*
 * Moves enemy placements, player equipment and game texts between the editor's controls and the
 * game's files. The files hold the truth: switch panels are filled from them, and spawn markers
 * are refreshed after a placement has been written or deleted. Object names carry data, since
 * positions and equipment codes are cut out of them, and enemyRecordFilter() turns a position into
 * the text that finds its record. Deleting a placement takes two steps: the button press remembers
 * the position and asks, and deleteEnemyPositionSettings() later acts on what was remembered.
 * Messages leave through the callbacks showNotice, askQuestion and showLine, which are skipped
 * when unset.
 */
#include "editor/KelGameSavedDataController.h"

#include <spdlog/spdlog.h>

#include "editor/AddressCheck.h"
#include "engine/core/GameObject.h"
#include "editor/EditHistory.h"
#include "editor/EditorControls.h"
#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "engine/ui/Toggle.h"
#include "editor/EditorFiles.h"
#include "editor/SpawnMarkerLabels.h"
#include "editor/SummaryRowText.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"
#include "ui/Captions.h"

namespace forgeon::editor {

using namespace forgeon::storage;

namespace {

// Text as a single-text file stores it: without the line terminators a field filled from that
// file carries, so every save leaves exactly one terminator behind.
std::string withoutTrailingTerminators(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Only the end is trimmed, so line breaks inside a description survive. A text made of breaks
    // alone comes back empty, which the save methods treat as nothing to store.
    return text;
}

// A line-list entry cannot hold a line break; the introduction is one line.
// The colour of a general-settings caption that has nothing to report.
constexpr engine::Color kCaptionColor{0.95f, 0.95f, 0.95f, 1};

// The name of a game text as the person knows it, for the undo notice.
std::string gameTextLabel(GameFileNames::GameWide file) {
    switch (file) {
        case GameFileNames::GameWide::Description: return ui::Captions::textFor("StepGameDescription", "Game description");
        case GameFileNames::GameWide::WebUrl: return ui::Captions::textFor("StepWebSite", "Web site");
        case GameFileNames::GameWide::SupportMail: return ui::Captions::textFor("StepSupportMail", "Support e-mail");
        case GameFileNames::GameWide::FacebookPage: return ui::Captions::textFor("StepFacebookPage", "Facebook page");
        case GameFileNames::GameWide::TwitterPage: return ui::Captions::textFor("StepTwitterPage", "Twitter page");
        // The level introduction has no case because onGameLevelIntroEndEdit() labels its own undo
        // step.
        default: return ui::Captions::textFor("StepGameText", "Game text");
    }
}

std::string asOneLine(std::string text) {
    // Trimming comes first, or the closing breaks would turn into trailing spaces. Inside the text
    // CR and LF are replaced one by one, so a CR LF pair becomes two spaces.
    text = withoutTrailingTerminators(std::move(text));
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

const engine::OperationTable& KelGameSavedDataController::operationTable() {
    // The table is built once, on the first call. The quoted names are plain text: renaming a
    // method does not rename its entry, and whatever looks it up by name depends on that text.
    static const auto table = engine::OperationTable::of<KelGameSavedDataController>({
        {"ButtonsClickShowEnemyPositionInfo", &KelGameSavedDataController::ButtonsClickShowEnemyPositionInfo},
        {"onGameDescriptionEndEdit", &KelGameSavedDataController::onGameDescriptionEndEdit},
        {"onGameGameWebSiteEndEdit", &KelGameSavedDataController::onGameGameWebSiteEndEdit},
        {"onGameSupportEMailEndEdit", &KelGameSavedDataController::onGameSupportEMailEndEdit},
        {"onGameFacebookPageEndEdit", &KelGameSavedDataController::onGameFacebookPageEndEdit},
        {"onGameTwitterPageEndEdit", &KelGameSavedDataController::onGameTwitterPageEndEdit},
        {"onGameLevelIntroEndEdit", &KelGameSavedDataController::onGameLevelIntroEndEdit},
    });
    return table;
}

// ---------------------------------------------------------------- enemy placement

void KelGameSavedDataController::setToggleEnemiesPositionValues(const std::vector<engine::Toggle*>& switches,
                                                                 int level) {
    const std::string levelFile = files::levelFileName(level);
    auto lines = files::lines(levelFile);
    // Without a level file the switches keep the state they had; they are not reset to free.
    if (!lines) return;
    for (engine::Toggle* sw : switches) {
        // Fields count from 0: "Toggle_Enemy_7" splits into "Toggle", "Enemy" and "7", so field 2
        // is the position.
        const std::string position = NameFields::field(objectName(&sw->gameObject()), '_', 2);
        const std::string filter = enemyRecordFilter(position);
        bool stored = false;
        for (const std::string& line : *lines)
            if (line.find(filter) != std::string::npos) stored = true;
        controls::setOn(sw, stored);
        showPositionStored(childNamed(&sw->gameObject(), "TextSaved"), stored);
        // A stored position is locked here, so its record is removed through the delete button
        // instead. The refill after that deletion makes the switch usable again.
        controls::setUsable(&sw->gameObject(), !stored);
    }
}

// Answers from the level file, not from the switch's own state; a null switch counts as not
// stored.
bool KelGameSavedDataController::isToggleEnemiesPositionValuesSetted(engine::Toggle* sw, int level) {
    if (!sw) return false;
    const std::string position = NameFields::field(objectName(&sw->gameObject()), '_', 2);
    return files::hasEntryContaining(files::levelFileName(level), enemyRecordFilter(position));
}

void KelGameSavedDataController::saveEnemyGameItem(const std::string& /*identifier*/,
                                                   const EnemySpawnValues& values) {
    const std::string levelFile = files::levelFileName(values.level);
    // A missing level file starts as an empty list, so the first placement creates it. The level
    // comes from the values, not from the working state.
    std::vector<std::string> lines = files::lines(levelFile).value_or(std::vector<std::string>{});
    const std::string filter = enemyRecordFilter(values.position);
    // Removing the old records before adding the new one keeps one record per position: saving
    // position 3 twice leaves only the second, at the end of the list. This holds only while the
    // filter matches what buildEnemyRecord() writes.
    std::erase_if(lines, [&](const std::string& line) { return line.find(filter) != std::string::npos; });
    lines.push_back(buildEnemyRecord(values));
    // Removal and addition reach the file in one write, so the file is not left between them
    // without the position's record. The markers read the file, hence their refresh comes
    // afterwards.
    files::writeLines(levelFile, lines);
    SpawnMarkerLabels::refreshFromLevelFile(levelFile);
}

void KelGameSavedDataController::deleteEnemyPositionSettings() {
    // An empty code means that no deletion is pending, so a repeated call does nothing.
    if (waitingForDeleteEnemySettingCode.empty()) return;
    // The level is the one being worked on when the answer arrives; only the position was
    // remembered at the button press.
    const std::string levelFile = files::currentLevelFileName();
    if (files::exists(levelFile))
        files::deleteEntriesContaining(levelFile, enemyRecordFilter(waitingForDeleteEnemySettingCode));
    // Cleared only after the filter above has used it, and also when the file is missing, so an
    // old answer cannot delete again later.
    waitingForDeleteEnemySettingCode.clear();
    SpawnMarkerLabels::refreshFromLevelFile(levelFile);
    if (engine::GameObject* panel = positionsPanel.get())
        setToggleEnemiesPositionValues(numberedSwitches(panel, kPositionSwitchPrefix), GameData::workingOnLevelNumber);
}

// The object's name goes into the conversion together with the index, so a drop-down's name is
// part of the data. A missing drop-down gives 0.
int KelGameSavedDataController::getValueFromDropdownIdx(engine::GameObject* dropdown) {
    if (!dropdown) return 0;
    return valueFromDropdownIndex(objectName(dropdown), controls::dropdownValue(dropdown));
}

void KelGameSavedDataController::ButtonsClickShowEnemyPositionInfo(engine::GameObject* pressed) {
    if (!pressed) return;
    const std::string& name = objectName(pressed);
    const std::string position = NameFields::field(name, '_', 1);
    int number = 0;
    // Only checks that the name carries a number, as in "ButtonInfo_12"; the text "12", not the
    // parsed value, is used below.
    if (!NameFields::wholeNumber(position, number)) return;
    if (name.find("ButtonInfo_") != std::string::npos) {
        const std::string record =
            files::firstEntryContaining(files::currentLevelFileName(), enemyRecordFilter(position));
        // A position without a record shows no notice.
        if (record.empty()) return;
        if (showNotice)
            showNotice(ui::Captions::textFor("DialogInfoDetailTitle", "Info Detail!"), enemySentence(record, catalogue()),
                       NoticeIcon::Information);
    } else if (name.find("ButtonDelete_") != std::string::npos) {
        // Remembered before asking, because deleteEnemyPositionSettings() takes no argument and
        // reads the position from here. Pressing another delete button replaces it.
        waitingForDeleteEnemySettingCode = position;
        if (askQuestion)
            askQuestion(WaitingForMessageType::WaitingForDeleteEnemyPosition,
                        ui::Captions::textFor("DialogDeletingSettingsTitle", "Deleting Settings"),
                        ui::Captions::textFor("DialogDeleteSettingsQuestion", "Do You Confirm Delete Current Settings ?"));
    }
}

// ---------------------------------------------------------------- player equipment

void KelGameSavedDataController::setTogglePlayerStuffAndWeaponsValues(const std::vector<engine::Toggle*>& switches,
                                                                      int level) {
    // The switches show what the file holds; their change events must not write it back.
    EditHistory::ReadOnlyRefresh restoring;
    const std::string levelFile = files::levelFileName(level);
    bool sawMinesWeapon = false;
    bool sawBarrelWeapon = false;
    for (engine::Toggle* sw : switches) {
        int code = -1;
        // Field 4 is the fifth part of the name, so a name of the form "A_B_C_D_11" gives code 11.
        // A switch without a number there is skipped and stays untouched.
        if (!NameFields::wholeNumber(NameFields::field(objectName(&sw->gameObject()), '_', 4), code)) continue;
        controls::setUsable(&sw->gameObject(), true);
        // The whole entry is compared, so code 1 does not match the entry of code 11. This only
        // turns switches on; one without an entry keeps its state.
        if (files::hasEntry(levelFile, LevelFileKeys::playerStuff(code))) controls::setOn(sw, true);
        // Records that the list contains a switch with this code, whether it is on or off. That
        // alone decides whether the matching extra switch below becomes usable.
        if (code == 11) sawMinesWeapon = true;
        if (code == 12) sawBarrelWeapon = true;
    }
    engine::GameObject* panel = equipmentPanel.get();
    const bool fileExists = files::exists(levelFile);
    const std::pair<const char*, bool> gated[] = {{"Toggle_Game_Add_Mines", sawMinesWeapon},
                                                  {"Toggle_Game_Add_Explosive_barrels", sawBarrelWeapon}};
    // Runs parallel to `gated`: index 0 is mines and index 1 is barrels, so both arrays must keep
    // the same order.
    const std::string_view entries[] = {LevelFileKeys::ExtraMines, LevelFileKeys::ExtraBarrels};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* obj = childNamed(panel, gated[i].first);
        engine::Toggle* sw = controls::toggleOf(obj);
        if (!sw) continue;
        controls::setUsable(obj, gated[i].second);
        // Unlike the switches above, these are set both ways, on or off. Without the weapon's
        // switch or a level file the state stays as it was.
        if (gated[i].second && fileExists) controls::setOn(sw, files::hasEntry(levelFile, std::string(entries[i])));
    }
    if (engine::Toggle* survivor = controls::toggleOf(childNamed(panel, "Toggle_Game_ModeSurviver"))) {
        // Survivor mode depends on no weapon switch, and a missing entry does not turn it off.
        if (fileExists && files::hasEntry(levelFile, std::string(LevelFileKeys::ExtraSurvivor)))
            controls::setOn(survivor, true);
    }
}

// ---------------------------------------------------------------- game texts

void KelGameSavedDataController::saveGameText(engine::GameObject* field, forgeon::storage::GameFileNames::GameWide file) {
    if (!field) return;
    const std::string text = withoutTrailingTerminators(controls::text(field));
    if (text.empty()) return;  // an emptied field keeps the stored text
    {
        // The braces end the action right after the write, so the undo step holds the stored text
        // and nothing from the address check below.
        EditHistory::PersonAction action(gameTextLabel(file));
        files::saveText(files::gameFileName(file), text);
    }
    // The text is stored as typed; an address the released game could not open is said at once,
    // and the field's caption stays red until it is one.
    std::string problem;
    // Checking follows saving, so a faulty address is still kept in the file. The description has
    // no check and leaves `problem` empty.
    if (file == GameFileNames::GameWide::SupportMail)
        problem = mailAddressProblem(text);
    else if (file == GameFileNames::GameWide::WebUrl || file == GameFileNames::GameWide::FacebookPage ||
             file == GameFileNames::GameWide::TwitterPage)
        problem = webAddressProblem(text);
    // The caption is a sibling named after the field: "InputFieldGameSite" has
    // "TextInputFieldGameSite". A valid text puts the normal colour back after an earlier red.
    controls::setColor(childNamed(field->parent(), "Text" + objectName(field)),
                       problem.empty() ? kCaptionColor : engine::Color::red());
    if (!problem.empty() && showLine) showLine(problem);
}

// This handler and the four below only choose the file. The field's object name affects the
// caption lookup, not where the text goes.
void KelGameSavedDataController::onGameDescriptionEndEdit(engine::GameObject* field) {
    saveGameText(field, files::GameWide::Description);
}
void KelGameSavedDataController::onGameGameWebSiteEndEdit(engine::GameObject* field) {
    saveGameText(field, files::GameWide::WebUrl);
}
void KelGameSavedDataController::onGameSupportEMailEndEdit(engine::GameObject* field) {
    saveGameText(field, files::GameWide::SupportMail);
}
void KelGameSavedDataController::onGameFacebookPageEndEdit(engine::GameObject* field) {
    saveGameText(field, files::GameWide::FacebookPage);
}
void KelGameSavedDataController::onGameTwitterPageEndEdit(engine::GameObject* field) {
    saveGameText(field, files::GameWide::TwitterPage);
}

void KelGameSavedDataController::onGameLevelIntroEndEdit(engine::GameObject* field) {
    if (!field) return;
    const std::string text = asOneLine(controls::text(field));
    if (text.empty()) return;
    const std::string introFile = files::gameFileName(files::GameWide::LevelsIntro);
    // All levels share one introduction file, and the key at the start of the entry tells them
    // apart.
    const std::string key = LevelFileKeys::introKey(GameData::workingOnLevelNumber);
    // Opened after the early returns, so an emptied field makes no undo step, and kept open until
    // the write below is done.
    EditHistory::PersonAction action(ui::Captions::textFor("StepLevelIntroduction", "Level introduction"));
    files::EntryChange change{.add = {key + text}};
    // The lookup goes by key but the removal by the whole old entry, so only that entry is
    // dropped. With unchanged text the old and new entries are equal; as removals run first, one
    // copy remains.
    if (std::string existing = files::firstEntryContaining(introFile, key); !existing.empty())
        change.removeEqual.push_back(std::move(existing));
    files::replaceEntries(introFile, change);
}

}  // namespace forgeon::editor
