#pragma once
// The main menu: the profile header, creating, listing, opening, playing and deleting the levels
// of the profile's game, language, logout, tutorials, basic information, the view-only visits,
// the message board and the maker's pages. Every scene change goes through the loading scene.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "shell/CompiledRequestForm.h"
#include "storage/GameDataScriptable.h"
#include "ui/ModalPanelTypes.h"

namespace forgeon::ui {
class ModalPanelController;
}

namespace forgeon::shell {

// Which question the message panel is answering.
enum class WaitingForMessageType { WaitingForCreateNewLevel = 0, WaitingForDeletelevel = 1, logoutFromCurrentName = 2, None = 3 };

class MainMenuController : public engine::Component {
public:
    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

    // Controls of the compiled-game request panel (MainMenuControllerRequestPanel.cpp).
    struct CompiledRequestData {
        engine::ObjectHandle PlatformToggleRoot;
        engine::ObjectHandle InputFieldFirstMail;
        engine::ObjectHandle InputFieldSecondMail;
        engine::ObjectHandle ButtonRequestCompiled;
        engine::ObjectHandle TextMessageInfo;
        engine::ObjectHandle MACExtraInfoPanel;
        engine::ObjectHandle MACWantStoreVersion;
        engine::ObjectHandle PanelANDROIDExtraInfo;
        engine::ObjectHandle ToggleExtraInfoANDROID;
        engine::ObjectHandle InputBuildNumber;
        engine::ObjectHandle InputVersion;
        engine::ObjectHandle InputFieldBundle;
        // Packing and upload progress: a bar (a slider that is not usable) and its bytes line.
        engine::ObjectHandle SliderRequestProgress;
        engine::ObjectHandle TextRequestProgress;
    };

    // ---- authored with the scene ----
    engine::ObjectHandle TextDebug;
    CompiledRequestData compiledRequestData;
    engine::ObjectHandle ImagePlayer;
    engine::ObjectHandle TextPlayerName;
    engine::ObjectHandle ImagePlayerPlatform;
    engine::ObjectHandle TextGameName;
    engine::Handle<forgeon::ui::ModalPanelController> modalPanelController;
    engine::ObjectHandle PanelEnvironmentChoice;
    engine::ObjectHandle InputFieldCreateLevelNumber;
    engine::ObjectHandle TextCreateLevelMessage;  // the create panel's message line
    engine::ObjectHandle PanelViewGamelevels;
    std::string GameLevelsViewItemOnMainmenuPrefab;  // not used: items come from the template resource
    engine::ObjectHandle GameLevelsViewContentItemsRoot;
    engine::ObjectHandle PanelMainSettings;
    engine::ObjectHandle PagelRequestCompiled;
    std::shared_ptr<const forgeon::storage::GameDataScriptable> gameDataScriptable;
    engine::ObjectHandle PanelVideoTutorials;
    engine::ObjectHandle PanelBasicInfo;
    engine::ObjectHandle TextGameIntroductionAtStart;
    engine::ObjectHandle PanelKelForum;
    engine::ObjectHandle ImagePanelMobileCommands;
    engine::ObjectHandle ImagePanelStandAloneCommands;

    // ---- state ----
    WaitingForMessageType waitingForMessageType = WaitingForMessageType::WaitingForCreateNewLevel;
    std::string tempCreatingSceneType;
    bool requestFromPanelSettingsDone = false;

    static constexpr const char* kLevelItemTemplate = "GameLevelsViewItemOnMainmenu";

    void awake() override;
    void start() override;

    // ---- dispatch operations (the pressed control) ----
    void ButtonsClickManagement(engine::GameObject* pressed);
    void ButtonsClickManagementCreateLevel(engine::GameObject* pressed);
    void ButtonsClickOnViewCreatedlevels(engine::GameObject* pressed);
    void gotJustViewLevel(engine::GameObject* pressed);
    void gotBasicInfoClick(engine::GameObject* pressed);
    void gotTutorialRequest(engine::GameObject* pressed);
    void GotResponseFromModalPanel(forgeon::ui::ModalPanelShowModeMessage response);

    // The settings panel's language drop-down.
    void gotChangeLanguageDropDown(engine::GameObject* dropDown);
    void setCurrentLanguageOnDropDown();
    // Platform switches of the request panel.
    void OnGenericToggleChange(engine::GameObject* toggle);

    // ---- compiled-game request (MainMenuControllerRequestPanel.cpp) ----
    // The six-hour check before a request, with its messages; true when the six hours have passed.
    // It stores nothing: the request's moment is stored once the service has recorded it.
    bool checkIfCanRequestCompiledGame();
    // The request, stepped once per frame: checks, pack, upload, record, confirmation mail.
    engine::Task executeCompiledRequest();
    // True while a request task runs.
    bool compiledRequestRunning() const;

    // Rebuilds the stored-levels list.
    void popolateGameLevelsView();
    // Shows the basic-information panel in the chosen language.
    void showBasicInfo();

private:
    void openCreatePanel();
    void openSettingsPanel();
    void askLogout();
    // The package is missing or older than a level: playing would show an old or empty level.
    void tellSaveFirst();
    void answerCreate();
    // Why level `number` cannot be created on scene type `code`, or nothing.
    std::optional<std::string> createProblem(const std::string& number, std::string_view code) const;
    void answerDelete();
    // Backs the data folder up before a deletion; false (and the player told) when it failed.
    bool backupBeforeDeleting();
    engine::Task showBackupFailure();
    void answerLogout();
    void askQuestion(const std::string& question);
    std::string manual(forgeon::storage::TranslateManualIDX index) const;
    void openPage(const char* settingKey);
    void logPackage() const;
    void translateScene();
    engine::GameObject* levelPanelPart(const char* name) const;

    // Request panel.
    void openCompiledRequestPanel();
    void startCompiledRequest();
    void setRequestMessage(std::string_view text);
    // Ends a request on a failure the player can mend: the message, and the button usable again.
    void failCompiledRequest(std::string_view text);
    // The first failing check of the form and the game before anything is recorded, or nothing.
    std::optional<std::string> compiledRequestProblem() const;
    CompiledRequestPlatform chosenPlatform() const;
    std::string compiledRequestDescription(CompiledRequestPlatform platform) const;
    void showRequestProgress(CompiledRequestTexts::Phase phase, std::uint64_t done, std::uint64_t total);
    engine::Task sendCompiledRequestMail(CompiledRequestPlatform platform, std::string mailTo);

    bool leaving_ = false;            // the scene is being left at wake (no profile)
    engine::TaskHandle compiledRequestTask_;  // the request under way, if any
    bool listCaptionTaken_ = false;   // the list's game-name caption was read once
    std::string listCaption_;         // the caption the list's game-name label was authored with
};

}  // namespace forgeon::shell
