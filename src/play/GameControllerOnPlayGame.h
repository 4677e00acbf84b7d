#pragma once
// Runs the play of one stored level, beside the editor controller on the environment scene's
// object tagged "GameController": reads the game package, applies the level's sky, colours and
// fog, fills the intro panel, and on "ButtonStartGame" places the player and the equipment the
// level allows, hands the enemy records to the spawner, adds the minimap, and later shows the
// level as won (recording it) or lost, with the fight's counts and the ways on: the next level's
// introduction, the same level again, or back to the menu.
//
// Sections: fields · scene start · buttons · start sequence · equipment · fire toggle · end

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/render/Light.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "play/PlayGameData.h"
#include "storage/GameDataScriptable.h"
#include "storage/OrderedDictionary.h"

namespace forgeon::play {

class GameControllerOnPlayGame : public engine::Component {
public:
    // ---- test values used when the play context is empty (scene opened directly) ----
    std::string fakeUniqueId;
    std::string fakeGameName;
    int fakeCurrentLevelCode = 0;
    std::string fakeGameTypeCode;

    // ---- authored scene references ----
    engine::ObjectHandle PanelGameEndsLose;
    engine::ObjectHandle PanelGameEndsWon;
    engine::ObjectHandle PanelTopView;
    engine::ObjectHandle PanelGameStartedInfo;
    engine::ObjectHandle CameraEndGame;
    engine::Handle<engine::RawImage> RawImageLevelImage;
    engine::ObjectHandle minesToActivateRoot;
    engine::ObjectHandle explosiveBarrelsRoot;  // shown when the level asks for explosive barrels
    std::vector<PlayerStuffData> playerStuffDataList;
    engine::ObjectHandle CanvasPlayGame;
    std::shared_ptr<const storage::GameDataScriptable> gameDataScriptable;
    std::string thePlayerTemplate;
    engine::ObjectHandle thePlayerInstantiatePos;
    engine::ObjectHandle animatedStartingCamera;
    // Shared with the editor controller of the same scene (set by the scene builder).
    std::vector<std::string> SkyBoxes;
    engine::Handle<engine::Light> mainLight;
    engine::ObjectHandle MobileCommands;  // the touch controls, where the platform has them

    // ---- state ----
    storage::OrderedDictionary dictionaryGameData;
    PlayGameData playGameData;
    engine::ObjectHandle thePlayer;
    engine::Handle<engine::Label> playScene_TextGameIntroValue;
    engine::Handle<engine::Label> playScene_TextGamelevelValue;
    engine::Handle<engine::Label> playScene_TextGameNameValue;
    engine::Handle<engine::UiImage> mobileFireButton;

    static constexpr const char* kStartHint = "To Select Weapons Aim It Then Press Get Weapon Button(Hand)";
    // The same on a desktop, which has no hand button: it names the keys there.
    static constexpr const char* kDesktopStartHint = "To Select Weapons Aim At It Then Press E. The Left Mouse Button Fires";
    static constexpr float kEndDelaySeconds = 5;
    static constexpr float kHintSeconds = 6;

    void start() override;
    void update() override;
    void onDisable() override;

    void popolateGameData();
    void setSceneStuff();
    void setUIAndOtherAtStart();
    void ButtonsClickOnPlayGameManagement(engine::GameObject* pressed);
    void startGame();
    // The play's end: won (true, recorded) or lost; later calls after the first change nothing.
    void gotLevelEnds(bool playerWon);
    void hideMobileImages();
    void GotGamePaused(bool paused);

    bool levelEnded() const { return ended_; }
    // The game has a level after this one.
    bool hasNextLevel() const;
    // "Level 1   Time 01:05   Enemies beaten 4   Hits 9 / 12" in the chosen language: the level as
    // players count it (from 1; `levelCode` counts from 0), its play time and the fight's counts.
    static std::string levelStatsText(int levelCode, double seconds, int enemiesBeaten, int shotsHit, int shotsFired);
    bool started() const { return started_; }

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    engine::Task startGameSequence();
    engine::Task activatePlayerStuff();
    engine::Task ie_gotLevelEnds(bool playerWon);
    void leaveToMenu();
    // The same level from its introduction; or the next level's, in its own environment.
    void playAgain();
    void openNextLevel();
    void showEndPanel(engine::GameObject* panel);
    void setShown(engine::ObjectHandle object, bool shown);
    void removeSupplies(int code);

    bool started_ = false;
    bool ended_ = false;
    double startedAt_ = 0;
    std::string statsText_;
};

}  // namespace forgeon::play
