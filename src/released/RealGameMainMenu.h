#pragma once
// The front page of a finished game ("RealGameMainmenu"): its name, icon and description, the
// developer's links, the controls help, and the level list in which only unlocked levels start.
// It runs in released mode (a stand-alone released game, which unpacks its delivered game on the
// first start) or in test mode (the maker's own saved game, opened from the maker's main menu),
// chosen by storage::ReleasedMode::isRelesedGame when the scene starts.
//
// Sections of the implementation: RealGameMainMenu.cpp (start, buttons, links, messages),
// RealGameLevelList.cpp (the level list and starting a level).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "storage/GameDataScriptable.h"
#include "storage/OrderedDictionary.h"
#include "ui/Captions.h"

namespace forgeon::ui {
class ModalPanelController;
}

namespace forgeon::released {

class RealGameMainMenu : public engine::Component {
public:
    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

    static constexpr const char* kLevelTileTemplate = "MapButtonItemLeveOnRealgame";
    static constexpr ui::Caption kGameNotFoundTitle{"DialogGameNotFoundTitle", "Info!"};
    static constexpr ui::Caption kGameNotFoundText{"MessageGameNotFound",
                                                   "Game To Play Not Found, Before Test Complete Game You Must Save It..."};
    static constexpr float kBackAfterNotFoundSeconds = 6.0f;
    // More tiles than any game has levels: a damaged level count cannot make the list endless.
    static constexpr int kMostLevelsListed = 1000;

    // ---- authored with the scene ----
    engine::ObjectHandle PanelCommandsStandAlone;  // keyboard and mouse help
    std::string StandAloneCommandsInfo;            // not used by the logic
    engine::ObjectHandle PanelCommandsMobile;      // touch-control help
    engine::ObjectHandle ButtonBackMainMenu;       // hidden in released mode
    engine::ObjectHandle PanelGoToLevels;
    engine::ObjectHandle gameIconImage;
    engine::ObjectHandle ImageGameDescription;  // holds the label "TextGameDescription"
    engine::ObjectHandle TextGameName;
    engine::ObjectHandle popolateLevelsRoot;
    std::shared_ptr<storage::GameDataScriptable> gameDataScriptable;
    engine::Handle<forgeon::ui::ModalPanelController> modalPanelController;
    engine::ObjectHandle ButtonDeveloperMail;     // "ButtonDeveloperMail"
    engine::ObjectHandle ButtonDeveloperWebSite;  // "ButtonGameSite"
    engine::ObjectHandle ButtonDeveloperTwitter;  // "ButtonMainTwitter"
    engine::ObjectHandle ButtonDeveloperFacebook; // "ButtonMainFacebook"

    // ---- state ----
    storage::OrderedDictionary dictionaryGameData;
    std::string DeveloperMail, DeveloperWebSite, DeveloperTwitter, DeveloperFacebook;

    void awake() override;
    void start() override;

    // ---- dispatch operations (the pressed control) ----
    void ButtonClickManagement(engine::GameObject* pressed);
    // Starts the level a tile shows.
    void ButtonsClickManagementPlayLevel(engine::GameObject* tile);

    // Rebuilds the level tiles from the package and the race-done list.
    void popolateLevelsList();

private:
    struct GameIdentity {
        std::string uniqueId;
        std::string gameName;
    };
    // Released mode: the delivered game's identity (and the back button hidden); test mode: the
    // profile's identifier and "GAME_NAME".
    GameIdentity identifyGame();
    std::string packageFileOf(const GameIdentity& game) const;

    engine::Task startMenu();
    void showGame(const GameIdentity& game);
    void showContacts();
    void showIcon();
    engine::Task tellGameNotFoundAndLeave();
    void unpackDeliveredGame();
    void tellFailure(const std::string& message);
    void openTrimmed(const std::string& address) const;
    void showCommandsHelp();
    void playGame();
    void backToMakersMenu();
    engine::GameObject* tileFor(engine::GameObject* pressed) const;
};

}  // namespace forgeon::released
