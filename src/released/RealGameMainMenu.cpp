// Sections: scene start; showing the game; the buttons; messages and the delivered game.
#include "released/RealGameMainMenu.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Controls.h"
#include "kit/KitRig.h"
#include "net/LinkOpener.h"
#include "net/NetCommon.h"
#include "released/DeliveredGame.h"
#include "released/GameDataOnRealGame.h"
#include "released/GameIconChoice.h"
#include "storage/CatalogueLoader.h"
#include "storage/GameData.h"
#include "storage/GameFileNames.h"
#include "storage/IdentityCommon.h"
#include "storage/PlayContext.h"
#include "storage/PreferenceKeys.h"
#include "storage/StorageCommon.h"
#include "storage/flow/ReleasedMode.h"
#include "storage/flow/SceneChange.h"
#include "ui/Captions.h"
#include "ui/ModalPanelController.h"

namespace forgeon::released {

namespace {

using Keys = storage::PreferenceKeys;
using storage::GameFileNames;
using storage::ReleasedMode;
using storage::SceneNames;
using storage::StorageCommon;

engine::Preferences& prefs() { return engine::Preferences::shared(); }

// Returns a copy without the blanks and line ends at both ends; text made of blanks alone becomes
// empty, which is what the callers test before they show a button or open a link.
std::string trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

using engine::controls::descendant;

// The failures the page tells: {0} is why.
constexpr ui::Caption kNotRead{"MessageGameNotRead", "The Game Cannot Be Read: {0}"};
constexpr ui::Caption kNotInstalled{"MessageGameNotInstalled", "The Game Cannot Be Installed: {0}"};
// Put in place of {0} in kNotInstalled as the reason, hence no capital letter and no full stop.
constexpr ui::Caption kCatalogueMissing{"MessageCatalogueMissing", "the catalogue is missing"};
constexpr ui::Caption kErrorTitle{"DialogErrorTitle", "Error!"};

}  // namespace

// Pairs each operation's text name with its method. The names are plain strings, so renaming a
// method does not change them, and a control that names an operation must use the same spelling.
// The table is built on the first call and shared by all menus.
const engine::OperationTable& RealGameMainMenu::operationTable() {
    static const auto table = engine::OperationTable::of<RealGameMainMenu>({
        {"ButtonClickManagement", &RealGameMainMenu::ButtonClickManagement},
        {"ButtonsClickManagementPlayLevel", &RealGameMainMenu::ButtonsClickManagementPlayLevel},
        {"popolateLevelsList", &RealGameMainMenu::popolateLevelsList},
    });
    return table;
}

// ---- scene start -------------------------------------------------------------------------------

void RealGameMainMenu::awake() {
    // The maker's application always shows its own game here; only a released run keeps the flag.
    ReleasedMode::clearUnlessReleasedRun();
    // A catalogue set with the scene is kept. The pointer can still be null after the load, so
    // identifyGame, unpackDeliveredGame and the level list test it before use.
    if (!gameDataScriptable) {
        gameDataScriptable =
            runtime().resources().getAsset<storage::GameDataScriptable>(storage::kCatalogueResourceName);
    }
}

// Runs as a coroutine because the path for a game that is not found waits some seconds before it
// leaves the page.
void RealGameMainMenu::start() { startCoroutine(startMenu()); }

RealGameMainMenu::GameIdentity RealGameMainMenu::identifyGame() {
    if (ReleasedMode::isRelesedGame) {
        engine::controls::show(ButtonBackMainMenu.get(), false);
        // An empty identity makes startMenu skip the file check and go on to unpackDeliveredGame,
        // which then tells the player that the catalogue is missing.
        if (!gameDataScriptable) return {};
        const auto& delivered = gameDataScriptable->downloadedGameData;
        return {delivered.uniqueId, delivered.gameName};
    }
    return {storage::IdentityCommon::getSetRandUniqueIdentifier(), prefs().getString(Keys::GAME_NAME)};
}

// The start, the reading of the package and the play button all take the path from here, so they
// look at the same file.
std::string RealGameMainMenu::packageFileOf(const GameIdentity& game) const {
    return GameFileNames::gameWideFile(GameFileNames::GameWide::Package, game.uniqueId, game.gameName);
}

// Chooses one of three ways. With a package file the game is shown; without one, test mode tells
// the maker and leaves, while released mode unpacks the delivered game and loads this scene again,
// so that the second start takes the first way.
engine::Task RealGameMainMenu::startMenu() {
    const GameIdentity game = identifyGame();
    if (!game.gameName.empty() && StorageCommon::fileExists(packageFileOf(game))) {
        showGame(game);
        co_return;
    }
    if (!ReleasedMode::isRelesedGame) {
        co_await tellGameNotFoundAndLeave();
        co_return;
    }
    unpackDeliveredGame();
}

// ---- showing the game --------------------------------------------------------------------------

void RealGameMainMenu::showGame(const GameIdentity& game) {
    // The time scale is not this scene's own, so it is set back to normal in case the scene before
    // left another value.
    engine::Time::setTimeScale(1.0f);
    if (ReleasedMode::isRelesedGame) {
        // Play mode and the files it reads go by the profile's identity: in a released game that
        // is the game's own, even when the preferences were lost since the first start.
        if (prefs().getString(Keys::GAME_NAME) != game.gameName) prefs().setString(Keys::GAME_NAME, game.gameName);
        // Each preference is written only when it differs. Both must be in place before the lines
        // below, since the title and the fallback of getGameDescription read GAME_NAME.
        if (prefs().getString(Keys::UNIQUE_IDENTIFIER) != game.uniqueId)
            prefs().setString(Keys::UNIQUE_IDENTIFIER, game.uniqueId);
    }
    auto dictionary = StorageCommon::ReadDictionaryFromFile(packageFileOf(game));
    if (!dictionary) {
        // The page still shows what it can; the player learns why there are no levels.
        dictionaryGameData.clear();
        // The page goes on with an empty dictionary: the contact buttons are hidden below, while
        // the name, description and icon do not come from the package.
        tellFailure(ui::Captions::formatted(kNotRead, {dictionary.error()}));
    } else {
        dictionaryGameData = std::move(*dictionary);
    }
    for (const auto& [key, value] : dictionaryGameData) spdlog::info("GameData : {} : {}", key, value);

    // Kept class-wide because ButtonsClickManagementPlayLevel later copies it into
    // PlayContext::GameName when a level starts.
    storage::GameData::gameName = prefs().getString(Keys::GAME_NAME);
    engine::controls::setText(TextGameName.get(), storage::GameData::gameName);

    const std::string description = GameDataOnRealGame::getGameDescription();
    // A missing file falls back to the game's name, so the text is empty only when the file holds
    // none or no name is stored either. The label lies inside the picture and is hidden with it.
    if (description.empty()) {
        engine::controls::show(ImageGameDescription.get(), false);
    } else {
        engine::controls::setText(descendant(ImageGameDescription.get(), "TextGameDescription"), description);
    }
    showContacts();
    showIcon();
    popolateLevelsList();
}

// Each row ties a getter to the button it controls and to the string that ButtonClickManagement
// opens later. dictionaryGameData must be loaded before this runs.
void RealGameMainMenu::showContacts() {
    const struct {
        std::string (*read)(const storage::OrderedDictionary&);
        engine::ObjectHandle* button;
        std::string* target;
    } contacts[] = {
        {&GameDataOnRealGame::getWebPage, &ButtonDeveloperWebSite, &DeveloperWebSite},
        {&GameDataOnRealGame::getFacebookPage, &ButtonDeveloperFacebook, &DeveloperFacebook},
        {&GameDataOnRealGame::getTwitterPage, &ButtonDeveloperTwitter, &DeveloperTwitter},
        {&GameDataOnRealGame::getDevEMail, &ButtonDeveloperMail, &DeveloperMail},
    };
    for (const auto& c : contacts) {
        const std::string value = c.read(dictionaryGameData);
        // A button is never shown with an empty target: blanks alone count as empty.
        if (trimmed(value).empty()) {
            engine::controls::show(c.button->get(), false);
        } else {
            *c.target = value;
        }
    }
}

void RealGameMainMenu::showIcon() {
    engine::controls::setPicture(gameIconImage.get(), GameIconChoice::picture(gameDataScriptable.get(), runtime().resources()));
}

// ---- the buttons -------------------------------------------------------------------------------

void RealGameMainMenu::ButtonClickManagement(engine::GameObject* pressed) {
    using Fn = std::function<void(RealGameMainMenu&)>;
    // Keyed by the name of the pressed object. The table is static and shared by all menus, so the
    // cases take the menu as an argument; capturing this would tie them to the first menu that
    // handled a press.
    static const std::unordered_map<std::string, Fn> cases = {
        {"ButtonPlayGame", [](RealGameMainMenu& m) { m.playGame(); }},
        {"ButtonDeveloperMail",
         [](RealGameMainMenu& m) {
             const std::string address = trimmed(m.DeveloperMail);
             if (address.empty()) return;
             net::NetCommon::SendEmailByOpenURL(address, "From : " + prefs().getString(Keys::GAME_NAME), "Your Question");
         }},
        {"ButtonGameSite", [](RealGameMainMenu& m) { m.openTrimmed(m.DeveloperWebSite); }},
        {"ButtonMainFacebook", [](RealGameMainMenu& m) { m.openTrimmed(m.DeveloperFacebook); }},
        {"ButtonMainTwitter", [](RealGameMainMenu& m) { m.openTrimmed(m.DeveloperTwitter); }},
        {"ButtonBackFromGoToLevels", [](RealGameMainMenu& m) { engine::controls::show(m.PanelGoToLevels.get(), false); }},
        {"ButtonBackMainMenu", [](RealGameMainMenu& m) { m.backToMakersMenu(); }},
        {"ButtonViewCommands", [](RealGameMainMenu& m) { m.showCommandsHelp(); }},
        {"ButtonExitFromCommandInfo",
         [](RealGameMainMenu& m) { engine::controls::show(m.PanelCommandsStandAlone.get(), false); }},
        {"ButtonExitFromCommandInfoMobile",
         [](RealGameMainMenu& m) { engine::controls::show(m.PanelCommandsMobile.get(), false); }},
    };
    // A press without an object, or with a name not in the table, does nothing.
    if (pressed == nullptr) return;
    if (auto it = cases.find(pressed->name()); it != cases.end()) it->second(*this);
}

// Tests for the package again at the press, as startMenu does, so the level panel opens only while
// the file is there. The tiles are not rebuilt here; they are those showGame made.
void RealGameMainMenu::playGame() {
    const GameIdentity game = identifyGame();
    if (!game.gameName.empty() && StorageCommon::fileExists(packageFileOf(game))) {
        engine::controls::show(PanelGoToLevels.get(), true);
        return;
    }
    if (ui::ModalPanelController* panel = modalPanelController.get())
        panel->showModalPanel(panel->ErrorIcon, ui::Captions::text(kGameNotFoundTitle), ui::Captions::text(kGameNotFoundText),
                              ui::ModalPanelShowMode::Ok, false, "");
}

void RealGameMainMenu::openTrimmed(const std::string& address) const {
    const std::string target = trimmed(address);
    if (target.empty()) return;
    net::openLink(target);
}

void RealGameMainMenu::showCommandsHelp() {
    // The help that fits the device: touch controls on a phone, keyboard and mouse on a desktop.
    if (kit::KitRig::platformHasTouch()) {
        engine::controls::show(PanelCommandsMobile.get(), true);
    } else {
        engine::controls::show(PanelCommandsStandAlone.get(), true);
    }
}

// Undoes what starting a level from this page sets: PlayContext::returnScene is class-wide and
// would outlive the scene, still naming this page.
void RealGameMainMenu::backToMakersMenu() {
    // The maker's own level list plays back into the maker's menu again.
    storage::PlayContext::returnScene.clear();
    storage::SceneChange::loadThroughLoadingScene(SceneNames::MainMenu);
}

// ---- messages and the delivered game -----------------------------------------------------------

engine::Task RealGameMainMenu::tellGameNotFoundAndLeave() {
    if (ui::ModalPanelController* panel = modalPanelController.get())
        panel->showModalPanel(panel->ErrorIcon, ui::Captions::text(kGameNotFoundTitle), ui::Captions::text(kGameNotFoundText),
                              ui::ModalPanelShowMode::Ok, false, "");
    // Nothing here listens for the Ok button: the page leaves after 6 seconds whether or not the
    // message was answered.
    co_await engine::waitSeconds(kBackAfterNotFoundSeconds);
    // The first scene forwards to the maker's main menu.
    engine::loadScene(0);
}

// Reached only in released mode when the package file is not found. A successful unpack must leave
// the file that packageFileOf names for the delivered identity; otherwise every start would unpack
// and load this scene again without end.
void RealGameMainMenu::unpackDeliveredGame() {
    if (!gameDataScriptable) {
        tellFailure(ui::Captions::formatted(kNotInstalled, {ui::Captions::text(kCatalogueMissing)}));
        return;
    }
    // The catalogue is shared by the scenes; its delivered game is the one part filled at run time.
    auto unpacked = DeliveredGame::unpack(gameDataScriptable->downloadedGameData, runtime().resources());
    // On failure the scene is not loaded again, so the message stays and the unpacking is not
    // repeated in a circle.
    if (!unpacked) {
        tellFailure(ui::Captions::formatted(kNotInstalled, {unpacked.error()}));
        return;
    }
    // The next start finds the package and shows the game.
    engine::loadScene(SceneNames::ReleasedGameMenu);
}

// Logs first, so the reason is kept even when the scene has no modal panel. The message comes in
// already worded in the player's language.
void RealGameMainMenu::tellFailure(const std::string& message) {
    spdlog::error("released game: {}", message);
    if (ui::ModalPanelController* panel = modalPanelController.get())
        panel->showModalPanel(panel->ErrorIcon, ui::Captions::text(kErrorTitle), message, ui::ModalPanelShowMode::Ok, false, "");
}

}  // namespace forgeon::released
