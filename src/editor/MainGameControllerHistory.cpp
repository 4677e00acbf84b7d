// MainGameController, undo and redo, the saved light and saving while staying in the editor.
#include "editor/MainGameController.h"

#include "ui/Captions.h"

#include <string>

#include "editor/EditHistory.h"
#include "editor/EditorControls.h"
#include "editor/EditorFiles.h"
#include "editor/KelGameSavedDataController.h"
#include "editor/SpawnMarkerLabels.h"
#include "engine/ui/Toggle.h"
#include "storage/GameData.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"

namespace forgeon::editor {

using namespace forgeon::storage;

namespace {

// How long a notice stays up. hideEditorNoticeLater waits this long, and each newer notice starts
// the wait afresh.
constexpr float kNoticeSeconds = 3.0f;

// Narrows the view from both ends and copies only what is left, so " 3\r\n" becomes "3" and a text
// of blanks alone becomes empty. Icon codes pass through here before they are compared, because a
// line break at the end of the file would make them differ.
std::string trimmedText(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// The extras' switches of the player panel and the entry each one stands for.
struct ExtraSwitch {
    std::string_view name;
    std::string_view entry;
};
// refreshFromFiles looks up each name below PanelPlayerCharacterChoice and sets the switch by
// whether the level file holds the entry; a name without a toggle is passed over.
constexpr ExtraSwitch kExtraSwitches[] = {
    {"Toggle_Game_Add_Mines", LevelFileKeys::ExtraMines},
    {"Toggle_Game_Add_Explosive_barrels", LevelFileKeys::ExtraBarrels},
    {"Toggle_Game_ModeSurviver", LevelFileKeys::ExtraSurvivor},
};

}  // namespace

void MainGameController::onButtonUndo() { undoLastChange(); }
void MainGameController::onButtonRedo() { redoLastChange(); }

// Does nothing outside create mode or while no history is open. An empty history gets its own
// notice here, so reportHistoryOutcome only has to word outcomes that belong to a step.
void MainGameController::undoLastChange() {
    if (!isCreateGameMode || !EditHistory::isOpen()) return;
    const EditJournal::Outcome outcome = EditHistory::undo();
    if (outcome.result == EditJournal::Result::NothingToDo) {
        showEditorNotice(ui::Captions::textFor("NoticeNothingToUndo", "Nothing to undo"));
        return;
    }
    reportHistoryOutcome(false, outcome);
}

// The mirror of undoLastChange; the true passed on picks the "Redone" wording.
void MainGameController::redoLastChange() {
    if (!isCreateGameMode || !EditHistory::isOpen()) return;
    const EditJournal::Outcome outcome = EditHistory::redo();
    if (outcome.result == EditJournal::Result::NothingToDo) {
        showEditorNotice(ui::Captions::textFor("NoticeNothingToRedo", "Nothing to redo"));
        return;
    }
    reportHistoryOutcome(true, outcome);
}

// Tells the person how a step went. Done and FilesDiffer first bring the panels in line with the
// files; Failed leaves the panels as they are and only gives the reason.
void MainGameController::reportHistoryOutcome(bool redone, const EditJournal::Outcome& outcome) {
    switch (outcome.result) {
        case EditJournal::Result::Done:
            refreshFromFiles();
            // With the label "Game icon" and no message, an undo reads "Undone: Game icon" in the
            // fallback wording; a message is added in brackets.
            showEditorNotice((redone ? ui::Captions::formatted("NoticeRedone", "Redone: {0}", {outcome.label})
                                     : ui::Captions::formatted("NoticeUndone", "Undone: {0}", {outcome.label})) +
                             (outcome.message.empty() ? "" : " (" + outcome.message + ")"));
            break;
        case EditJournal::Result::FilesDiffer:
            // The step was refused, but the panels are still reread so that they show what the
            // files hold now.
            refreshFromFiles();
            showEditorNotice(ui::Captions::formatted("NoticeCannotGoBack", "Cannot go back to \"{0}\": {1}",
                                                     {outcome.label, outcome.message}));
            break;
        case EditJournal::Result::Failed:
            showEditorNotice(ui::Captions::formatted("NoticeNotWrittenBack", "\"{0}\" could not be written back: {1}",
                                                     {outcome.label, outcome.message}));
            break;
        // undoLastChange and redoLastChange answer this result themselves before they call here.
        case EditJournal::Result::NothingToDo:
            break;
    }
}

// Sets the editor's controls from the files after a step back or forward. Data flows one way, from
// files to controls, and the read-only guard must be in place before the first switch is set.
void MainGameController::refreshFromFiles() {
    // Setting switches fires their change events; nothing they would write may reach the files.
    EditHistory::ReadOnlyRefresh readOnly;
    // Remembered here and put back near the end. An early return added between the two would leave
    // the question switched off.
    const bool cartridgeQuestion = activatePanleCartrige;
    activatePanleCartrige = false;  // and no cartridge question opens on a weapon switch set here

    const std::string levelFile = files::currentLevelFileName();
    SpawnMarkerLabels::refreshFromLevelFile(levelFile);
    setColorsAtStart(false);
    executePanelSetSkyBox();
    if (auto* saved = savedData()) saved->setToggleEnemiesPositionValues(positionSwitches(), GameData::workingOnLevelNumber);

    for (engine::Toggle* sw : weaponSwitches()) {
        // The code is field 4 of the object's name, counted from 0 between underscores:
        // "Toggle_Player_Stuff_weapon_7" gives 7. A name without a whole number there leaves its
        // switch untouched; the others go on or off with their entry in the level file.
        int code = -1;
        if (!NameFields::wholeNumber(NameFields::field(objectName(&sw->gameObject()), '_', 4), code)) continue;
        controls::setOn(sw, files::hasEntry(levelFile, LevelFileKeys::playerStuff(code)));
    }
    for (const ExtraSwitch& extra : kExtraSwitches)
        if (engine::Toggle* sw = controls::toggleOf(childNamed(PanelPlayerCharacterChoice.get(), extra.name)))
            controls::setOn(sw, files::hasEntry(levelFile, std::string(extra.entry)));

    // A missing file gives an empty text, so undoing the first text of a field empties the field
    // again. setToggleGameIcon differs: it leaves such a field alone.
    engine::GameObject* general = PanelGeneralSettings.get();
    for (const GameTextField& field : gameTextFields())
        controls::setText(childNamed(general, field.fieldName), files::readText(files::gameFileName(field.file)).value_or(""));
    const std::string introFile = files::gameFileName(files::GameWide::LevelsIntro);
    controls::setText(childNamed(general, "InputFieldLevelDescription"),
                      NameFields::valueAfterFirst(files::firstEntryContaining(
                          introFile, LevelFileKeys::introKey(GameData::workingOnLevelNumber))));
    // The code picks its switch by name: "3" turns on "Toggle_3". Both sides are trimmed before
    // the comparison, and without a readable icon file no switch is touched.
    if (auto code = files::readText(files::gameFileName(files::GameWide::IconCode))) {
        const std::string wanted = "Toggle_" + trimmedText(*code);
        for (engine::Toggle* t : togglesBelow(PanelGeneralSettingsIconContainerRoot.get()))
            if (trimmedText(objectName(&t->gameObject())) == wanted) controls::setOn(t, true);
    }

    // Put back only after the last switch has been set, since setting a switch fires its change
    // event.
    activatePanleCartrige = cartridgeQuestion;
    refreshHeaderIcon();
    refreshSavedLight();
}

// Shows whether the saved package still matches the files, as a colour and as words from the same
// answer. The undo and redo buttons are brought up to date here too, so one call after a change
// covers both.
void MainGameController::refreshSavedLight() {
    const bool current = files::packageMatchesFiles();
    controls::setColor(findActive("ImageIsSceneSavedOnTopViewPanel"),
                       current ? engine::Color::green() : engine::Color::red());
    controls::setText(findActive("TextIsSceneSaved"), current ? ui::Captions::textFor("TextIsSceneSaved", "Game saved")
                                                              : ui::Captions::textFor("TextIsSceneNotSaved", "Not saved"));
    engine::GameObject* canvas = CanvasCreateEditGameLevel.get();
    controls::setUsable(childNamed(canvas, "PanelTopView/ButtonUndo"), EditHistory::canUndo());
    controls::setUsable(childNamed(canvas, "PanelTopView/ButtonRedo"), EditHistory::canRedo());
}

void MainGameController::refreshHeaderIcon() {
    engine::GameObject* image = childNamed(CanvasCreateEditGameLevel.get(), "PanelTopView/RawImageHeaderGameIcon");
    if (!image) return;
    // An icon file that cannot be read counts as code 0.
    const std::string code =
        trimmedText(files::readText(files::gameFileName(files::GameWide::IconCode)).value_or("0"));
    // Code 100 takes its picture from kCustomIconFile. Any other whole number is an index for
    // builtInIcon, and a code that is no number passes nullptr on as the picture.
    if (code == "100") {
        controls::setPicture(image, files::readPicture(files::kCustomIconFile));
        return;
    }
    int index = 0;
    controls::setPicture(image, NameFields::wholeNumber(code, index) ? builtInIcon(index) : nullptr);
}

// Writes the package without leaving the scene. The order matters: the summary runs first because
// it settles canSaveTheGame, and the level count must be fresh because writeGamePackage hands it
// to collectGamePackage.
void MainGameController::saveAndStay() {
    // The history is open exactly while the scene edits (not in play mode, not on a visit).
    if (!isCreateGameMode || !EditHistory::isOpen()) return;
    {
        // The summary completes the level file (its icon entry); that is no step of the person's.
        EditHistory::AutomaticWrites automatic;
        popolateGameSaveScrollView();
    }
    GameData::TotalLevelNumber = files::levelFileCount();
    // A refused game opens the save panel instead, where saveScene builds the summary again so
    // that its rows can be read.
    if (!GameData::canSaveTheGame) {
        saveScene(false);
        showEditorNotice(ui::Captions::textFor("NoticeCannotSaveYet", "The game cannot be saved yet: the red rows say why"));
        return;
    }
    // A failed write has already been reported by writeGamePackage, so only success is told here.
    if (writeGamePackage()) showEditorNotice(ui::Captions::textFor("TextIsSceneSaved", "Game saved"));
}

void MainGameController::showEditorNotice(const std::string& text) {
    engine::GameObject* panel = childNamed(CanvasCreateEditGameLevel.get(), "PanelEditorNotice");
    if (!panel) return;
    controls::setText(childNamed(panel, "TextEditorNotice"), text);
    controls::show(panel, true);
    // The earlier notice's wait must stop, or it would hide this text too soon: with notices at 0
    // s and 2 s, the second would vanish at 3 s instead of 5 s.
    if (noticeTask_) stopCoroutine(noticeTask_);
    noticeTask_ = startCoroutine(hideEditorNoticeLater());
}

// The panel is looked up after the wait, so no pointer to it is held while the task is suspended.
engine::Task MainGameController::hideEditorNoticeLater() {
    co_await engine::waitSeconds(kNoticeSeconds);
    controls::show(childNamed(CanvasCreateEditGameLevel.get(), "PanelEditorNotice"), false);
}

}  // namespace forgeon::editor
