// Sections: scene start; main buttons; questions; level list; answers; view-only visits, basic
// information, tutorials; language and request-panel switches.
#include "shell/MainMenuController.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneRegistry.h"
#include "kit/KitRig.h"
#include "net/DataBackup.h"
#include "net/NetCommon.h"
#include "net/Settings.h"
#include "shell/LanguageCodes.h"
#include "shell/MainMenuTexts.h"
#include "storage/flow/ReleasedMode.h"
#include "storage/flow/SceneChange.h"
#include "engine/ui/Controls.h"
#include "shell/TranslateUI.h"
#include "storage/CatalogueLoader.h"
#include "storage/Environment.h"
#include "storage/GameData.h"
#include "storage/GameFileNames.h"
#include "storage/IdentityCommon.h"
#include "storage/PlayContext.h"
#include "storage/PreferenceKeys.h"
#include "storage/RaceDoneList.h"
#include "storage/StorageCommon.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/LevelControlName.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"
#include "ui/ModalPanelController.h"
#include "ui/Captions.h"
#include "ui/LevelProgressLook.h"

using forgeon::net::NetCommon;

namespace forgeon::shell {

using namespace forgeon::ui;

namespace {

using Keys = forgeon::storage::PreferenceKeys;
using forgeon::storage::GameData;
using forgeon::storage::GameFileNames;
using forgeon::storage::GamePackage;
using forgeon::storage::IdentityCommon;
using forgeon::storage::LevelControlName;
using forgeon::storage::LevelFileKeys;
using forgeon::storage::SceneNames;
using forgeon::storage::PlayContext;
using forgeon::storage::StorageCommon;
using forgeon::storage::TranslateManualIDX;

// The two states of the ready-to-publish mark in the level list: green only when no level file is
// damaged and a game package exists.
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

engine::Preferences& prefs() { return engine::Preferences::shared(); }

using engine::controls::descendant;

// Maps the name of a pressed object to its case, so renaming a button in a scene breaks the link
// unless its key here changes too.
template <class Case>
using CaseTable = std::unordered_map<std::string, Case>;

// Gives a pointer into the table, or null for a null object or a name without a case; the handlers
// then do nothing. The pointer stays good after the call because the tables passed in are static
// and never altered.
template <class Case>
const Case* lookUp(const CaseTable<Case>& table, const engine::GameObject* pressed) {
    if (pressed == nullptr) return nullptr;
    const auto it = table.find(pressed->name());
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

// Ties operation names to the handlers. The table is built on the first call and shared by all
// later ones; a handler that is renamed here but not where its name is used can no longer be found
// by that name.
const engine::OperationTable& MainMenuController::operationTable() {
    static const auto table = engine::OperationTable::of<MainMenuController>({
        {"ButtonsClickManagement", &MainMenuController::ButtonsClickManagement},
        {"ButtonsClickManagementCreateLevel", &MainMenuController::ButtonsClickManagementCreateLevel},
        {"ButtonsClickOnViewCreatedlevels", &MainMenuController::ButtonsClickOnViewCreatedlevels},
        {"gotJustViewLevel", &MainMenuController::gotJustViewLevel},
        {"gotBasicInfoClick", &MainMenuController::gotBasicInfoClick},
        {"gotTutorialRequest", &MainMenuController::gotTutorialRequest},
        {"GotResponseFromModalPanel", &MainMenuController::GotResponseFromModalPanel},
        {"gotChangeLanguageDropDown", &MainMenuController::gotChangeLanguageDropDown},
        {"OnGenericToggleChange", &MainMenuController::OnGenericToggleChange},
        {"popolateGameLevelsView", &MainMenuController::popolateGameLevelsView},
    });
    return table;
}

// ---- scene start -------------------------------------------------------------------------------

void MainMenuController::awake() {
    // Game time is put back to normal speed, whatever scale the scene before this one left behind.
    engine::Time::setTimeScale(1.0f);
    // Ends a view-only visit: gotJustViewLevel raises this flag, and without the reset here a
    // level opened later for editing or playing would still count as a mere visit.
    PlayContext::loadSceneJustForView = false;
    // An already assigned catalogue is kept. The fetch may also leave the handle empty, so every
    // use in this class tests it again before reading from it.
    if (!gameDataScriptable) {
        gameDataScriptable = runtime().resources().getAsset<forgeon::storage::GameDataScriptable>(
            forgeon::storage::kCatalogueResourceName);
    }
    // Without a stored nick there is nobody to show the menu for, so scene 0 is loaded instead.
    // `leaving_` makes start() return at once, which keeps it from filling in a header and marking
    // the basic information as shown while the scene is on its way out.
    if (!prefs().hasKey(Keys::PLAYER_NICK)) {
        leaving_ = true;
        engine::loadScene(0);
    }
}

void MainMenuController::start() {
    if (leaving_) return;
    // The presence of the key counts, not its value, so the panel opens by itself once only.
    // Logging out deletes all preferences, this one included, and the next person sees the
    // information again.
    if (!prefs().hasKey(Keys::NOTSHOW_BASIC_INFO)) {
        showBasicInfo();
        prefs().setInt(Keys::NOTSHOW_BASIC_INFO, 1);
    }
    // The stored code is checked at both ends before it indexes the list: a negative one would
    // turn into a huge index by the cast. A code out of range, or a missing catalogue, leaves the
    // picture name empty.
    const int avatar = prefs().getInt(Keys::AVATAR_CODE);
    std::string avatarPicture;
    if (gameDataScriptable && avatar >= 0 && static_cast<std::size_t>(avatar) < gameDataScriptable->defaulAvatarList.size())
        avatarPicture = gameDataScriptable->defaulAvatarList[static_cast<std::size_t>(avatar)];
    engine::controls::setPictureNamed(ImagePlayer.get(), avatarPicture);
    engine::controls::setText(TextPlayerName.get(), prefs().getString(Keys::PLAYER_NICK));
    engine::controls::setPictureNamed(ImagePlayerPlatform.get(),
                              std::string(IdentityCommon::platfomImageName(prefs().getInt(Keys::PLAYER_PLATFORM))));
    engine::controls::setText(TextGameName.get(), prefs().getString(Keys::GAME_NAME));
    // The lookup goes over the network, so it is started only while no country code is stored, and
    // as a coroutine so that the menu does not wait for it.
    if (!prefs().hasKey(Keys::countryCode)) startCoroutine(NetCommon::GetCountryCodeViaIP());
}

// ---- main buttons ------------------------------------------------------------------------------

void MainMenuController::ButtonsClickManagement(engine::GameObject* pressed) {
    using Fn = std::function<void(MainMenuController&)>;
    // Built at the first press and kept for the whole run. The cases capture nothing and receive
    // the controller as an argument, because a captured `this` would point to a destroyed menu
    // after the first change of scene.
    static const CaseTable<Fn> cases = {
        {"ButtonStartCreateGame", [](MainMenuController& m) { m.openCreatePanel(); }},
        {"ButtonBackToMainFromPlayLocal", [](MainMenuController& m) { engine::controls::show(m.PanelEnvironmentChoice.get(), false); }},
        {"ButtonViewGameLevels",
         [](MainMenuController& m) {
             // The rows are rebuilt at each opening, so the list shows the level files as they are
             // on disk now, not as they were at the last visit.
             engine::controls::show(m.PanelViewGamelevels.get(), true);
             m.popolateGameLevelsView();
         }},
        {"ButtonBackToMainFromViewLevels", [](MainMenuController& m) { engine::controls::show(m.PanelViewGamelevels.get(), false); }},
        {"ButtonMainMenuSettings", [](MainMenuController& m) { m.openSettingsPanel(); }},
        {"ButtonBackToMainFromSettings",
         [](MainMenuController& m) {
             engine::controls::show(m.PanelMainSettings.get(), false);
             m.requestFromPanelSettingsDone = false;
         }},
        {"ButtonLogoutFromSettings", [](MainMenuController& m) { m.askLogout(); }},
        {"ButtonTutorial", [](MainMenuController& m) { engine::controls::show(m.PanelVideoTutorials.get(), true); }},
        {"ButtonBackToMainFromTutorials", [](MainMenuController& m) { engine::controls::show(m.PanelVideoTutorials.get(), false); }},
        {"ButtonKelForum", [](MainMenuController& m) { engine::controls::show(m.PanelKelForum.get(), true); }},
        {"ButtonRequestCompiledGame", [](MainMenuController& m) { m.openCompiledRequestPanel(); }},
        {"ButtonExitFromRequestCompiled", [](MainMenuController& m) { engine::controls::show(m.PagelRequestCompiled.get(), false); }},
        {"ButtonRequestCompiled", [](MainMenuController& m) { m.startCompiledRequest(); }},
        {"ButtonExitFromMacExtraInfo",
         [](MainMenuController& m) { engine::controls::show(m.compiledRequestData.MACExtraInfoPanel.get(), false); }},
        {"ButtonExitFromAndroidExtraInfo",
         [](MainMenuController& m) { engine::controls::show(m.compiledRequestData.PanelANDROIDExtraInfo.get(), false); }},
        // The maker's own saved game, as a player of the released game will see it.
        {"ButtonTestComplete",
         [](MainMenuController&) {
             // Lowered before the change of scene is asked for, so the next scene finds it already
             // false.
             forgeon::storage::ReleasedMode::isRelesedGame = false;
             forgeon::storage::SceneChange::loadThroughLoadingScene(SceneNames::ReleasedGameMenu);
         }},
        {"ButtonMainFacebook", [](MainMenuController& m) { m.openPage("pages.social"); }},
        {"ButtonMainGooglePlus", [](MainMenuController& m) { m.openPage("pages.second_social"); }},
        {"ButtonGoToSite", [](MainMenuController& m) { m.openPage("pages.web_site"); }},
        {"ButtonSupportRequest", [](MainMenuController& m) { m.openPage("pages.contact"); }},
        {"ButtonMainSendEmail",
         [](MainMenuController&) {
             NetCommon::SendEmailByOpenURL(forgeon::net::Settings::shared().get("maker.support_mail"), "Forgeon New",
                                           "Project Request To Insert In Next release :");
         }},
        {"ButtonDevelopment", [](MainMenuController& m) { m.logPackage(); }},
    };
    if (const Fn* fn = lookUp(cases, pressed)) (*fn)(*this);
}

// The caller passes the name of a setting, not an address, so pages can be changed without
// touching the buttons. Each way out writes the header's message line: the reason when there is no
// address or no browser answered, an empty text when the page opened.
void MainMenuController::openPage(const char* settingKey) {
    const std::string address = forgeon::net::Settings::shared().get(settingKey);
    // A page that does not open is said on the header's message line, where the person looks.
    auto sayNotOpened = [&](const std::string& why) {
        // The log also names the setting, which the person at the screen is not shown but a
        // maintainer needs to find the missing or wrong entry.
        spdlog::warn("main menu: {} ({})", why, settingKey);
        engine::controls::setText(TextDebug.get(), why);
        engine::controls::setColor(TextDebug.get(), engine::Color{1, 0.45f, 0.4f, 1});
    };
    if (address.empty()) {
        sayNotOpened(TranslateUI::textFor("NoticeNoAddress", "No address is set for this page"));
        return;
    }
    if (!runtime().platform().openUrl(address)) {
        sayNotOpened(forgeon::ui::Captions::formatted(
            "NoticePageNotOpened", "The page could not be opened: no web browser answered for {0}", {address}));
        return;
    }
    // Wipes the reason that an earlier failed press may have left on the line.
    engine::controls::setText(TextDebug.get(), "");
}

// Changes nothing: it writes every entry of the game package to the log, or one line with the
// reason when the package cannot be read.
void MainMenuController::logPackage() const {
    const std::string package = GameFileNames::gamePackageFile();
    auto dictionary = StorageCommon::ReadDictionaryFromFile(package);
    if (!dictionary) {
        spdlog::info("GameData : no game package ({})", dictionary.error());
        return;
    }
    for (const auto& [key, value] : *dictionary) spdlog::info("GameData : {} : {}", key, value);
}

// Prepares the panel afresh at each opening. The number proposed comes from the same
// getFirtsFreeLevelToCreate that createProblem later checks against, so the proposal and the check
// cannot follow different rules. The message of an earlier refused attempt is cleared.
void MainMenuController::openCreatePanel() {
    engine::controls::show(PanelEnvironmentChoice.get(), true);
    engine::controls::setText(InputFieldCreateLevelNumber.get(), std::to_string(StorageCommon::getFirtsFreeLevelToCreate()));
    engine::controls::setText(TextCreateLevelMessage.get(), "");
    for (const auto& env : MainMenuTexts::environments()) {
        engine::GameObject* tile = descendant(PanelEnvironmentChoice.get(), env.tileName);
        // A tile that the panel lacks is passed over, so an environment can be listed before its
        // tile is authored.
        if (tile == nullptr) continue;
        // The tiles' routers are switched on here; a disabled router gets no presses.
        for (std::size_t i = 0; i < tile->componentCount(); ++i) tile->component(i).setEnabled(true);
    }
}

// The login line is put together again at each opening, from the translated caption and the stored
// nick, so it follows a change of language. The drop-down is then brought in line with the stored
// choice.
void MainMenuController::openSettingsPanel() {
    engine::controls::show(PanelMainSettings.get(), true);
    engine::controls::setText(descendant(PanelMainSettings.get(), "TextLoginName"),
                           TranslateUI::textFor("TextLoginName", "Logged As : ") + prefs().getString(Keys::PLAYER_NICK));
    requestFromPanelSettingsDone = true;
    spdlog::debug("main menu: settings panel open");
    setCurrentLanguageOnDropDown();
}

// ---- questions ---------------------------------------------------------------------------------

std::string MainMenuController::manual(TranslateManualIDX index) const {
    // Gives an empty text without a catalogue or without a matching fragment, so a question may
    // come out shorter but is still asked. It reads LANGUAGE_CODE directly and does not look at
    // whether translation is wanted; the callers test that first and use the English texts
    // otherwise.
    if (!gameDataScriptable) return {};
    return LanguageCodes::getTranslateValueFromManualIdx(prefs().getString(Keys::LANGUAGE_CODE), index,
                                                         gameDataScriptable->translateOriginalEnDataAddManual);
}

// Only shows the question and returns; the answer comes later through GotResponseFromModalPanel.
// That call carries no hint of what was asked, so each caller sets `waitingForMessageType` to tell
// what a Yes will set off.
void MainMenuController::askQuestion(const std::string& question) {
    ModalPanelController* panel = modalPanelController.get();
    if (panel == nullptr) {
        spdlog::error("main menu: no message panel to ask \"{}\"", question);
        return;
    }
    panel->showModalPanel(panel->QuestionIcon, Captions::text(MainMenuTexts::kConfirmTitle), question, ModalPanelShowMode::YesNo, false, "");
}

void MainMenuController::tellSaveFirst() {
    ModalPanelController* panel = modalPanelController.get();
    if (panel == nullptr) return;
    // The notice's Ok goes through the same handler as a Yes. If somebody answers No to deleting a
    // level and then presses play, the type is still WaitingForDeletelevel; without this reset,
    // the Ok of this notice would delete that level.
    waitingForMessageType = WaitingForMessageType::None;
    panel->showModalPanel(panel->InformationIcon, Captions::text(MainMenuTexts::kInfoTitle),
                          Captions::text(MainMenuTexts::kSaveBeforePlay), ModalPanelShowMode::Ok, false, "");
}

// Nothing is removed here: the work is done in answerLogout once Yes arrives. The backup note is
// added to the question in either language.
void MainMenuController::askLogout() {
    std::string question;
    if (prefs().hasKey(Keys::USE_LANGUAGE_CODE) && LanguageCodes::getIfWantTranslate()) {
        question = manual(TranslateManualIDX::LogoutFromCurrentName) + " " + manual(TranslateManualIDX::DoYouConfirm);
    } else {
        question = MainMenuTexts::kLogoutQuestionEnglish;
    }
    askQuestion(question + Captions::text(MainMenuTexts::kBackupNote));
    waitingForMessageType = WaitingForMessageType::logoutFromCurrentName;
}

// First half of creating a level: the tile's name gives the environment, the typed number is
// checked, and the question is asked. A press on an object that is no environment tile is ignored.
// answerCreate does the second half.
void MainMenuController::ButtonsClickManagementCreateLevel(engine::GameObject* pressed) {
    if (pressed == nullptr) return;
    const auto* env = MainMenuTexts::environmentByTile(pressed->name());
    if (env == nullptr) return;
    const std::string number = engine::controls::text(InputFieldCreateLevelNumber.get());
    // A number past the first free one would leave a gap, and the game package is written for
    // the levels 0 to count - 1 only: such a level would silently be left out.
    const std::string code(env->code);
    // Checked before asking, so nobody confirms a number that is then refused. answerCreate
    // repeats the check, since the field and the files may have changed by the time the answer
    // comes.
    if (const auto problem = createProblem(number, code)) {
        engine::controls::setText(TextCreateLevelMessage.get(), *problem);
        return;
    }
    engine::controls::setText(TextCreateLevelMessage.get(), "");
    std::string question;
    if (LanguageCodes::getIfWantTranslate()) {
        question = manual(TranslateManualIDX::YouAreCreatingANew) + " " + code + " " +
                   manual(TranslateManualIDX::GameLevelCode) + number + manual(TranslateManualIDX::OnScene) + " " +
                   code + " " + manual(TranslateManualIDX::DoYouConfirm);
    } else {
        question = MainMenuTexts::createQuestionEnglish(env->shownName, number, code);
    }
    askQuestion(question);
    // The answer does not say which tile was pressed, so the environment's code is kept here for
    // answerCreate. The number is not kept; it is read from the input field again.
    tempCreatingSceneType = code;
    waitingForMessageType = WaitingForMessageType::WaitingForCreateNewLevel;
}

// ---- level list --------------------------------------------------------------------------------

engine::GameObject* MainMenuController::levelPanelPart(const char* name) const {
    return descendant(PanelViewGamelevels.get(), name);
}

// Rebuilds the list from the files on disk: old rows out, a row for each file whose name can be
// read, then the count of damaged files and the ready mark. Besides the opening of the list,
// answerDelete calls it to show what is left.
void MainMenuController::popolateGameLevelsView() {
    engine::GameObject* root = GameLevelsViewContentItemsRoot.get();
    if (root != nullptr) {
        // Counting upwards relies on a destroyed row keeping its place among the children for the
        // moment; if it dropped out at once, every second row would be missed. The isDestroyed
        // test passes over rows that an earlier rebuild has already marked.
        for (std::size_t i = 0; i < root->childCount(); ++i)
            if (!root->child(i).isDestroyed()) engine::destroy(root->child(i));
    }
    engine::GameObject* caption = levelPanelPart("TextGameName");
    // The authored caption is read once, before the first overwrite. Read again at each rebuild,
    // it would already hold the game's name: with a caption "Game" and a game "Demo", the second
    // pass would turn "Game Demo" into "Game Demo Demo".
    if (!listCaptionTaken_) {
        listCaption_ = engine::controls::text(caption);
        listCaptionTaken_ = true;
    }
    // The caption's own name is the header's too, so its translation has a name of its own.
    engine::controls::setText(caption, TranslateUI::textFor("TextViewLevelsGameName", listCaption_) + " " +
                                           prefs().getString(Keys::GAME_NAME));

    const auto files = StorageCommon::getAllSavedGameLevelFiles();
    // Without any level the mark is red at once, even if a game package exists, and the list of
    // won levels is not read.
    if (files.empty()) {
        engine::controls::setText(levelPanelPart("TextLoadind"), TranslateUI::textFor("TextLoadindNoData", "No Data Found"));
        engine::controls::setColor(levelPanelPart("ImageIsTheGameReadyToPublish"), kRed);
        return;
    }
    // A level file that cannot be used is counted and the count shown: nothing vanishes unsaid.
    int damaged = 0;
    // How a player will find each level; the menu only reads the list of won levels.
    auto won = forgeon::storage::RaceDoneList::readWithoutCreating();
    if (!won) spdlog::warn("main menu: the list of won levels cannot be read: {}", won.error());
    // An unreadable list counts as an empty one: the levels are still listed, only with the
    // progress that an empty list gives.
    const forgeon::storage::StringList wonEntries = won ? *won : forgeon::storage::StringList{};
    for (const std::string& path : files) {
        const std::string fileName = std::filesystem::path(path).filename().string();
        const auto parsed = GameFileNames::parseLevelFile(fileName);
        // The level number and the game name come from the file name alone, so without them there
        // is nothing to put on the row or into its buttons. The file still counts as damaged.
        if (!parsed) {
            // Its buttons could not say which level they act on.
            spdlog::warn("main menu: {} is no level file name; not listed", fileName);
            ++damaged;
            continue;
        }
        std::string code;
        // The result has two layers: the outer one tells whether the read failed, the inner one
        // whether it gave a list. Only a failed read is logged here, but in both cases `code`
        // stays empty and the next test counts the file as damaged.
        if (auto lines = StorageCommon::getStringList(path, false); lines && lines->has_value()) {
            code = StorageCommon::getSplittedAfterFirstValueFromLine(
                StorageCommon::getCompleteLineInStringListByFilter(**lines, LevelFileKeys::SceneType), '=');
        } else if (!lines) {
            spdlog::warn("main menu: level file {} cannot be read: {}", fileName, lines.error());
        }
        // Such a file is counted but not skipped: its name told the level, so it gets a row and
        // can be deleted from there. Without a catalogue there is nothing to compare the code
        // with, and only an empty code counts as damaged.
        if (code.empty() || (gameDataScriptable && gameDataScriptable->findLevelsData(code) == nullptr)) {
            spdlog::warn("main menu: level file {} names no known environment", fileName);
            ++damaged;
        }
        // Tested inside the loop, after the counting, so the damage count and the ready mark stay
        // right even when no row can be built.
        if (root == nullptr || !runtime().resources().findTemplate(kLevelItemTemplate)) continue;
        engine::GameObject& item = runtime().instantiate(kLevelItemTemplate, root);
        // Stays empty when the code belongs to no known environment; the row is shown all the
        // same.
        std::string picture;
        if (gameDataScriptable) {
            if (const auto* env = gameDataScriptable->findLevelsData(code)) picture = env->levelImage;
        }
        engine::controls::setPictureNamed(descendant(&item, "ImageLevel"), picture);
        engine::controls::setText(descendant(&item, "TextLevelCode"), std::to_string(parsed->level));
        engine::controls::setText(descendant(&item, "TextLevelTypeName"), code);
        engine::controls::setText(descendant(&item, "TextGameName"), parsed->gameName);
        forgeon::ui::LevelProgressLook::show(item, forgeon::storage::RaceDoneList::progressOf(wonEntries, parsed->level));
        // Each button is renamed to carry its kind, environment code, level and game name, which
        // ButtonsClickOnViewCreatedlevels parses back out of the pressed object's name. The plain
        // names listed here must match both the template's buttons and the kinds compared there.
        for (const char* button : {"ButtonDeleteLevell", "ButtonOpenLevel", "ButtonPlayLeve"}) {
            if (engine::GameObject* b = descendant(&item, button))
                b->setName(LevelControlName{button, code, parsed->level, parsed->gameName}.build());
        }
    }
    // With no damage the line is set to an empty text, which also removes the notice of an earlier
    // rebuild.
    engine::controls::setText(levelPanelPart("TextLoadind"),
                              damaged == 0 ? std::string()
                                          : Captions::formatted(MainMenuTexts::kDamagedLevelFiles, {std::to_string(damaged)}));
    // A game with a damaged level is not ready, whatever package lies beside it.
    const bool packaged = damaged == 0 && StorageCommon::fileExists(GameFileNames::gamePackageFile());
    engine::controls::setColor(levelPanelPart("ImageIsTheGameReadyToPublish"), packaged ? kGreen : kRed);
}

// The pressed button's name tells everything: what to do, and with which level of which game.
// popolateGameLevelsView built that name, so no row number or selection has to be kept in step
// with the list. A name that does not parse is logged and ignored.
void MainMenuController::ButtonsClickOnViewCreatedlevels(engine::GameObject* pressed) {
    if (pressed == nullptr) return;
    const auto parsed = LevelControlName::parse(pressed->name());
    if (!parsed) {
        spdlog::warn("main menu: {} names no level; ignored", pressed->name());
        return;
    }
    const LevelControlName& b = *parsed;
    const auto* env = MainMenuTexts::environmentByCode(b.sceneType);
    const int level = b.level;
    if (b.kind == "ButtonOpenLevel" || b.kind == "ButtonPlayLeve") {
        const bool play = b.kind == "ButtonPlayLeve";
        // Opening for editing needs the environment's scene, so a level with an unknown code stops
        // here, before any shared state is changed.
        if (!play && env == nullptr) return;
        // Playing needs a game package that agrees with the level files. The test comes before the
        // assignments below, so a refused play leaves GameData and PlayContext as they were.
        if (play && !GamePackage::isCurrentWithLevelFiles(GameFileNames::gamePackageFile())) {
            tellSaveFirst();
            return;
        }
        // These shared values are how the next scene learns what to work on, so they must be
        // complete before the change of scene is asked for. `isGameInPlayMode` tells playing from
        // editing the same level.
        GameData::isGameInPlayMode = play;
        GameData::gameName = b.gameName;
        GameData::workingOnLevelNumber = level;
        GameData::workingOnLevelSceneType = b.sceneType;
        GameData::PlayerName = prefs().getString(Keys::PLAYER_NICK);
        if (play) {
            // A play from this list comes back to this menu, whatever the released game's list set.
            PlayContext::returnScene.clear();
            // PlayContext is filled for a play only; opening a level for editing leaves it alone.
            PlayContext::GameName = b.gameName;
            PlayContext::GameUniqueIdentifier = IdentityCommon::getSetRandUniqueIdentifier();
            PlayContext::CurrentGameLevelCode = level;
            PlayContext::CurrentGameTypeCode = b.sceneType;
        }
        if (env != nullptr) forgeon::storage::SceneChange::loadThroughLoadingScene(env->sceneName);
    } else if (b.kind == "ButtonDeleteLevell") {
        std::string question;
        if (LanguageCodes::getIfWantTranslate()) {
            question = manual(TranslateManualIDX::YouAreDeletingGameLevel) + std::to_string(b.level) +
                       manual(TranslateManualIDX::ANDFOLLOWINGStartingType) + b.sceneType + " " +
                       manual(TranslateManualIDX::DoYouConfirm);
        } else {
            question = MainMenuTexts::deleteQuestionEnglish(std::to_string(b.level), b.sceneType);
        }
        // The question names the chosen level and says that those following it go as well, which
        // is what answerDelete does.
        askQuestion(question + Captions::text(MainMenuTexts::kBackupNote));
        // The answer does not say which level was meant, so the game name and the number wait in
        // GameData until answerDelete reads them.
        GameData::gameName = b.gameName;
        GameData::workingOnLevelNumber = level;
        waitingForMessageType = WaitingForMessageType::WaitingForDeletelevel;
    }
}

// ---- answers -----------------------------------------------------------------------------------

void MainMenuController::GotResponseFromModalPanel(ModalPanelShowModeMessage response) {
    // Any other answer does nothing and also leaves `waitingForMessageType` as it is. This is why
    // a notice that offers only Ok has to set the type to None before it is shown.
    if (response != ModalPanelShowModeMessage::Yes && response != ModalPanelShowModeMessage::Ok) return;
    switch (waitingForMessageType) {
        case WaitingForMessageType::WaitingForCreateNewLevel: answerCreate(); break;
        case WaitingForMessageType::WaitingForDeletelevel: answerDelete(); break;
        case WaitingForMessageType::logoutFromCurrentName: answerLogout(); break;
        case WaitingForMessageType::None: break;
    }
}

// Gives the message to show, or nothing when the level may be made. newLevelNumberProblem has to
// come first: the lines after it dereference the parsed number, which is allowed only once text
// that is no whole number has been turned away. It only reads, so it can run both before the
// question and after the answer.
std::optional<std::string> MainMenuController::createProblem(const std::string& number, std::string_view code) const {
    if (auto problem = MainMenuTexts::newLevelNumberProblem(number, StorageCommon::getFirtsFreeLevelToCreate()))
        return problem;
    // The number is taken: re-making it is editing that level, which only its own scene may do.
    const int level = *forgeon::storage::NameFields::wholeNumber(number);
    const std::string existing = GameFileNames::levelFile(level);
    // A free number has no file yet, and with it no environment to clash with.
    if (!StorageCommon::fileExists(existing)) return std::nullopt;
    const std::string existingCode = StorageCommon::getSplittedAfterFirstValueFromLine(
        StorageCommon::getCompleteLineInStringListByFilter(std::string_view(existing), LevelFileKeys::SceneType), '=');
    // A saved level may be entered again through its own environment. If level 2 is saved as
    // DESERT, the DESERT tile with number 2 passes, while another tile with the same number gets
    // the message below. A file without a readable code does not block either.
    if (existingCode.empty() || existingCode == code) return std::nullopt;
    return MainMenuTexts::levelExistsOnOtherSceneMessage(level, existingCode);
}

// Second half of creating a level, run on Yes. The number comes from the input field as it stands
// now, so it has to pass createProblem again before it is dereferenced below. No level file is
// written here; the method fills GameData and changes to the environment's scene.
void MainMenuController::answerCreate() {
    const std::string number = engine::controls::text(InputFieldCreateLevelNumber.get());
    const auto problem = createProblem(number, tempCreatingSceneType);
    const auto* env = MainMenuTexts::environmentByCode(tempCreatingSceneType);
    // Both conditions end the attempt with GameData untouched, but only a problem has a text for
    // the panel; an unknown environment is seen in the log alone.
    if (problem || env == nullptr) {
        if (problem) engine::controls::setText(TextCreateLevelMessage.get(), *problem);
        spdlog::info("main menu: level creation abandoned");
        return;
    }
    // Marks the coming scene as editing. A play started earlier from the level list leaves this
    // true.
    GameData::isGameInPlayMode = false;
    GameData::gameName = prefs().getString(Keys::GAME_NAME);
    GameData::PlayerName = prefs().getString(Keys::PLAYER_NICK);
    GameData::workingOnLevelNumber = *forgeon::storage::NameFields::wholeNumber(number);
    GameData::workingOnLevelSceneType = tempCreatingSceneType;
    forgeon::storage::SceneChange::loadThroughLoadingScene(env->sceneName);
}

// Both destructive answers call this first and must stop when it gives false. Since nothing has
// been deleted by then, a failed backup costs the person no data.
bool MainMenuController::backupBeforeDeleting() {
    const auto backup = forgeon::net::DataBackup::backupDataFolder();
    if (backup) return true;
    spdlog::error("main menu: no backup of the data folder: {}; nothing deleted", backup.error());
    waitingForMessageType = WaitingForMessageType::None;  // the notice's Ok must not delete after all
    // Shown a frame later: the panel is still closing the question this answers.
    startCoroutine(showBackupFailure());
    return false;
}

// Runs as a coroutine because a notice shown straight away would meet the panel while it is still
// closing.
engine::Task MainMenuController::showBackupFailure() {
    co_await engine::nextFrame();
    // The panel is looked up after the wait, not before it, as it may have gone in the frame
    // between.
    if (ModalPanelController* panel = modalPanelController.get())
        panel->showModalPanel(panel->ErrorIcon, Captions::text(MainMenuTexts::kConfirmTitle),
                              Captions::text(MainMenuTexts::kBackupFailed), ModalPanelShowMode::Ok, false,
                              "");
}

// Removes the chosen level and all that follow it, so the rest still runs from 0 without a gap:
// with levels 0 to 4 saved, deleting 2 removes 2, 3 and 4 and keeps 0 and 1. The package goes too,
// as it was made from the longer game.
void MainMenuController::answerDelete() {
    if (!backupBeforeDeleting()) return;
    const std::string uid = IdentityCommon::getSetRandUniqueIdentifier();
    for (const std::string& path : StorageCommon::getAllSavedGameLevelFiles()) {
        const auto number = StorageCommon::levelNumberOfFileName(std::filesystem::path(path).filename().string());
        if (!number || *number < GameData::workingOnLevelNumber) continue;
        // The path is built anew from the identifier, the number and the game's name instead of
        // taking the listed one. A listed file that has the same number but belongs to another
        // game gives a different path and so is not deleted on its account.
        const std::string victim = GameFileNames::levelFile(uid, *number, GameData::gameName);
        if (!StorageCommon::fileExists(victim)) continue;
        // A file that cannot be deleted is logged and the loop goes on, so one locked file does
        // not keep the others from being removed.
        if (auto st = StorageCommon::deleteFile(victim); !st) spdlog::warn("main menu: {} not deleted: {}", victim, st.error());
    }
    // The game is no longer complete.
    if (auto st = StorageCommon::deleteFile(GameFileNames::gamePackageFile()); !st)
        spdlog::warn("main menu: game package not deleted: {}", st.error());
    // Shows the levels that are left; with the package gone, the ready mark turns red.
    popolateGameLevelsView();
}

// The backup has to come first, while the data folder is still whole. Clearing the preferences
// removes the nick, so a menu opened without a new login would send the person back to scene 0
// from awake().
void MainMenuController::answerLogout() {
    if (!backupBeforeDeleting()) return;
    prefs().deleteAll();
    if (auto st = StorageCommon::DeleteAllFileInFolder(engine::Folders::dataFolder()); !st)
        spdlog::warn("main menu: logout left files behind: {}", st.error());
    // Reached even when some files could not be deleted: the preferences are already gone, so
    // staying in this menu would show a person who is no longer logged in.
    engine::loadScene(0);
}

// ---- view-only visits, basic information, tutorials --------------------------------------------

void MainMenuController::gotJustViewLevel(engine::GameObject* pressed) {
    // The button of an environment is named after its scene-type code ("ButtonJustViewLevelDESERT").
    constexpr std::string_view kPrefix = "ButtonJustViewLevel";
    // Filled only when the name starts with the prefix and the rest is a known code:
    // "ButtonJustViewLevelDESERT" leaves "DESERT". The prefix test also guarantees that the name
    // is long enough for the cut. In all other cases it stays empty and the branch below names no
    // scene.
    std::optional<forgeon::storage::Environment> environment;
    if (pressed && std::string_view(pressed->name()).starts_with(kPrefix))
        environment = forgeon::storage::environmentOfCode(std::string_view(pressed->name()).substr(kPrefix.size()));
    // Raised before the scene change, so the visited scene can tell a visit from editing; awake()
    // lowers it when this menu is back.
    PlayContext::loadSceneJustForView = true;
    if (environment) {
        forgeon::storage::SceneChange::loadThroughLoadingScene(std::string(forgeon::storage::namesOf(*environment).sceneName));
    } else {
        forgeon::storage::SceneChange::reloadThroughLoadingScene();
    }
}

// Used both by the first start and by the button. A missing catalogue leaves the label's text
// alone, but the panel opens in any case.
void MainMenuController::showBasicInfo() {
    if (gameDataScriptable) {
        const auto& info = gameDataScriptable->basicInfoAtStart;
        if (!LanguageCodes::getIfWantTranslate()) {
            engine::controls::setText(TextGameIntroductionAtStart.get(), info.EN_info);
        } else {
            // The members carry their own prefixes, which often differ from the language codes
            // ("zh" is CI_info, "ja" is JP_info, "es" is SP_info), so a table pairs them. A new
            // language needs an entry here as well as its member.
            static const std::unordered_map<std::string, std::string forgeon::storage::BasicInfoAtStart::*> texts = {
                {"en", &forgeon::storage::BasicInfoAtStart::EN_info}, {"it", &forgeon::storage::BasicInfoAtStart::IT_info},
                {"zh", &forgeon::storage::BasicInfoAtStart::CI_info}, {"ru", &forgeon::storage::BasicInfoAtStart::RU_info},
                {"fr", &forgeon::storage::BasicInfoAtStart::FR_info}, {"ja", &forgeon::storage::BasicInfoAtStart::JP_info},
                {"pt", &forgeon::storage::BasicInfoAtStart::PR_info}, {"de", &forgeon::storage::BasicInfoAtStart::DE_info},
                {"es", &forgeon::storage::BasicInfoAtStart::SP_info},
            };
            const auto it = texts.find(prefs().getString(Keys::LANGUAGE_CODE));
            // A code without an entry leaves the text that the label already holds.
            if (it != texts.end()) engine::controls::setText(TextGameIntroductionAtStart.get(), info.*(it->second));
        }
    }
    engine::controls::show(PanelBasicInfo.get(), true);
}

void MainMenuController::gotBasicInfoClick(engine::GameObject* pressed) {
    using Fn = std::function<void(MainMenuController&)>;
    // Kept for the whole run like the table of the main buttons, so these cases take the
    // controller as an argument too and capture nothing.
    static const CaseTable<Fn> cases = {
        {"ButtonShowBasicInfo", [](MainMenuController& m) { m.showBasicInfo(); }},
        {"ButtonExitFromBasicInfo",
         [](MainMenuController& m) {
             engine::controls::show(m.PanelBasicInfo.get(), false);
             // Both command pictures are hidden along with the panel; otherwise one left open
             // would be there again at the next opening.
             engine::controls::show(m.ImagePanelMobileCommands.get(), false);
             engine::controls::show(m.ImagePanelStandAloneCommands.get(), false);
         }},
        {"ButtonViewCommandInfo",
         [](MainMenuController& m) {
             // The controls of the device in hand: the touch pads on a touch screen, the keyboard,
             // mouse and editor shortcuts on a desktop.
             engine::GameObject* help = ::kit::KitRig::platformHasTouch() ? m.ImagePanelMobileCommands.get()
                                                                                 : m.ImagePanelStandAloneCommands.get();
             // The same button opens and closes the picture, going by whether it is shown at this
             // moment, so no separate flag has to be kept in step.
             engine::controls::show(help, !engine::controls::shown(help));
         }},
        {"ButtonLinkToAppleDeveloperProgram", [](MainMenuController& m) { m.openPage("pages.apple_developer"); }},
        {"ButtonLinkToGoogleDeveloperProgram", [](MainMenuController& m) { m.openPage("pages.google_developer"); }},
    };
    if (const Fn* fn = lookUp(cases, pressed)) (*fn)(*this);
}

void MainMenuController::gotTutorialRequest(engine::GameObject* pressed) {
    static const CaseTable<const char*> pages = {
        {"ButtonTutorialBasicVideo", "pages.tutorial_basic"},
        {"ButtonTutorialPlayGameVideo", "pages.tutorial_play"},
    };
    // Two levels of pointer: lookUp gives the place in the table, or null, and what lies there is
    // itself the setting's name.
    if (const char* const* key = lookUp(pages, pressed)) {
        // The panel closes whether or not the page then opens; openPage reports a failure on the
        // header's message line.
        engine::controls::show(PanelVideoTutorials.get(), false);
        openPage(*key);
    }
}

// ---- language and request-panel switches -------------------------------------------------------

void MainMenuController::gotChangeLanguageDropDown(engine::GameObject* dropDown) {
    // Position 0 is English and means no translation: it stores "en" and "false". Position 3
    // stores "ru" and "true". Both preferences are written before translateScene, so that the
    // labels are redone from the new choice.
    const int index = engine::controls::dropdownValue(dropDown);
    prefs().setString(Keys::LANGUAGE_CODE, LanguageCodes::getLanguageCode(index));
    prefs().setString(Keys::USE_LANGUAGE_CODE, index != 0 ? "true" : "false");
    requestFromPanelSettingsDone = false;
    translateScene();
}

void MainMenuController::setCurrentLanguageOnDropDown() {
    // Compares with exactly the text that gotChangeLanguageDropDown writes. With any other value
    // the drop-down is left at the position it has.
    if (prefs().getString(Keys::USE_LANGUAGE_CODE) == "true") {
        // Showing the stored choice is no new choice: nothing is stored again.
        engine::controls::setDropdownValue(descendant(PanelMainSettings.get(), "Dropdownlanguage"),
                                        LanguageCodes::getLanguageIdxFromLanguageCode(prefs().getString(Keys::LANGUAGE_CODE)),
                                        engine::controls::Notify::Quietly);
    }
    requestFromPanelSettingsDone = false;
}

void MainMenuController::translateScene() {
    TranslateUI::translateAll();
}

// Each extra-information panel follows its switch both ways: on shows it, off hides it. Other
// switches of the request panel may be bound here as well; they match neither name and change
// nothing.
void MainMenuController::OnGenericToggleChange(engine::GameObject* toggle) {
    if (toggle == nullptr) return;
    if (toggle->name() == "ToggleCompiledMac") {
        engine::controls::show(compiledRequestData.MACExtraInfoPanel.get(), engine::controls::isOn(toggle));
    } else if (toggle->name() == "ToggleCompiledAndroid") {
        engine::controls::show(compiledRequestData.PanelANDROIDExtraInfo.get(), engine::controls::isOn(toggle));
    }
}

}  // namespace forgeon::shell
