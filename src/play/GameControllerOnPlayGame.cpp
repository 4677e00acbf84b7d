/*
 * Carries one level from its intro screen to its end panel. Scene start reads the package into
 * dictionaryGameData, and the sky, the labels and the later equipment checks work from that copy.
 * The start button launches a coroutine that sets the level up over several frames; a second
 * coroutine, begun by the first end report, closes it after a delay. The flags started_ and ended_
 * let each run once per scene. The ways on write PlayContext where the level changes and load a
 * scene, whose own start reads the context again.
 */
#include "play/GameControllerOnPlayGame.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "kit/EnemyAI.h"
#include "kit/FightTally.h"
#include "kit/FpsInput.h"
#include "kit/FpsPlayer.h"
#include "kit/KitNames.h"
#include "kit/KitRig.h"
#include "kit/WeaponList.h"
#include "play/LevelPlaySettings.h"
#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "storage/RaceDoneList.h"
#include "storage/flow/SceneChange.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"
#include "ui/Captions.h"

namespace forgeon::play {

namespace {

using storage::PlayContext;

constexpr const char* kMiniMapTemplate = "MiniMap";
// The end panels' line of counts, in the chosen language.
constexpr ui::Caption kStatsLine{"TextLevelStatsLine", "Level {0}   Time {1}   Enemies beaten {2}   Hits {3} / {4}"};
// Offset from the minimap's anchor, set after it is created under CanvasPlayGame.
constexpr engine::Vec2 kMiniMapPosition{-105, -177};
// These two codes are matched against codeIfApplicanle in playerStuffDataList, so they must agree
// with the authored list.
constexpr int kSurvivorWaterCode = 10;
constexpr int kSurvivorFoodCode = 9;

// A null object is ignored, so a scene may leave out an optional panel or root.
void showObject(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

// Maps the strings used for calls by name to methods. The delayed call to hideMobileImages goes by
// such a string, so renaming an entry means changing its callers too. The table is built once and
// shared by all instances.
const engine::OperationTable& GameControllerOnPlayGame::operationTable() {
    static const auto table = engine::OperationTable::of<GameControllerOnPlayGame>({
        {"ButtonsClickOnPlayGameManagement", &GameControllerOnPlayGame::ButtonsClickOnPlayGameManagement},
        {"gotLevelEnds", &GameControllerOnPlayGame::gotLevelEnds},
        {"hideMobileImages", &GameControllerOnPlayGame::hideMobileImages},
        {"GotGamePaused", &GameControllerOnPlayGame::GotGamePaused},
        {"startGame", &GameControllerOnPlayGame::startGame},
    });
    return table;
}

void GameControllerOnPlayGame::setShown(engine::ObjectHandle object, bool shown) { showObject(object.get(), shown); }

// ===================================================================== scene start

void GameControllerOnPlayGame::start() {
    // A scene loaded just to be looked at gets no play setup; onDisable clears the flag again.
    if (PlayContext::loadSceneJustForView) return;
    // With the play canvas missing or inactive, nothing is read and the scene's look is left as it
    // was.
    if (!CanvasPlayGame || !CanvasPlayGame->activeInHierarchy()) return;
    // The fire switch is class-wide: every play starts with it off.
    kit::FpsInput::canFire = false;
    // This has to come first: the next two steps read the dictionary and playGameData that it
    // fills.
    popolateGameData();
    setSceneStuff();
    setUIAndOtherAtStart();
}

// The flag is static and outlives the scene, so it is cleared here; otherwise the next scene's
// start would also return early.
void GameControllerOnPlayGame::onDisable() { PlayContext::loadSceneJustForView = false; }

void GameControllerOnPlayGame::popolateGameData() {
    // An empty identifier means that no game was chosen before the scene opened, so the test
    // values fill the whole context together.
    if (PlayContext::GameUniqueIdentifier.empty()) {
        PlayContext::GameUniqueIdentifier = fakeUniqueId;
        PlayContext::GameName = fakeGameName;
        PlayContext::CurrentGameLevelCode = fakeCurrentLevelCode;
        PlayContext::CurrentGameTypeCode = fakeGameTypeCode;
    }
    // A package that cannot be read is logged and leaves an empty dictionary. The scene still
    // starts, and later lookups simply find no entries.
    auto package = storage::GamePackage::readGame(PlayContext::GameUniqueIdentifier, PlayContext::GameName);
    if (package.ok()) {
        dictionaryGameData = package->entries();
    } else {
        spdlog::error("The game package could not be read: {}", package.error());
        dictionaryGameData.clear();
    }
    for (const auto& [key, value] : dictionaryGameData) spdlog::debug("{} : {}", key, value);
    if (const std::string* total = dictionaryGameData.find(storage::GamePackageKeys::TotalLevels))
        playGameData.totalGamelevel = storage::NameFields::wholeNumber(*total).value_or(0);
    // Level codes count from 0: code 0 looks up the intro prefix followed by 0, while the label on
    // screen shows 1.
    playGameData.gameLevelCode = PlayContext::CurrentGameLevelCode;
    const std::string introKey =
        std::string(storage::GamePackageKeys::IntroPrefix) + std::to_string(playGameData.gameLevelCode);
    if (const std::string* intro = dictionaryGameData.find(introKey)) playGameData.gameIntro = *intro;
}

void GameControllerOnPlayGame::setSceneStuff() {
    // The number of skies is passed in because the returned skyIndex is used below without a range
    // check: it must lie from 0 to SkyBoxes.size() - 1. With no skies the index is not used, but
    // light, ambient colour and fog are still applied.
    const LevelLook look = resolveLevelLook(dictionaryGameData, PlayContext::CurrentGameTypeCode,
                                            PlayContext::CurrentGameLevelCode, static_cast<int>(SkyBoxes.size()));
    engine::RenderSettings& render = runtime().renderSettings();
    if (!SkyBoxes.empty()) render.skyMaterial = SkyBoxes[static_cast<std::size_t>(look.skyIndex)];
    if (engine::Light* light = mainLight.get()) light->color = look.lightColor;
    render.ambientColor = look.ambientColor;
    render.fog = look.fog;
    render.fogDensity = look.fogDensity;
    render.fogStart = look.fogStart;
}

void GameControllerOnPlayGame::setUIAndOtherAtStart() {
    // Gives null when the object or its Label is missing; the matching text is then skipped.
    auto labelNamed = [](const char* name) -> engine::Label* {
        engine::GameObject* o = engine::find(name);
        return o ? o->getComponent<engine::Label>() : nullptr;
    };
    playScene_TextGameIntroValue = labelNamed("playScene_TextGameIntroValue");
    playScene_TextGamelevelValue = labelNamed("playScene_TextGamelevelValue");
    playScene_TextGameNameValue = labelNamed("playScene_TextGameNameValue");
    if (auto* intro = playScene_TextGameIntroValue.get()) intro->setText(playGameData.gameIntro);
    if (auto* level = playScene_TextGamelevelValue.get())
        level->setText(std::to_string(playGameData.gameLevelCode + 1) + " / " + std::to_string(playGameData.totalGamelevel));
    if (auto* name = playScene_TextGameNameValue.get()) name->setText(PlayContext::GameName);
    // The picture of the level's own environment (the environment's code is no level number).
    if (gameDataScriptable && RawImageLevelImage)
        if (const storage::LevelsData* environment = gameDataScriptable->findLevelsData(PlayContext::CurrentGameTypeCode))
            if (auto picture = runtime().resources().picture(environment->levelImage))
                RawImageLevelImage->texture = std::move(picture);
}

// ===================================================================== buttons

void GameControllerOnPlayGame::ButtonsClickOnPlayGameManagement(engine::GameObject* pressed) {
    // Buttons are told apart by their object names, so renaming one in the scene cuts it off from
    // its action. An unknown name does nothing.
    if (!pressed || pressed->name().empty()) return;
    const std::string& name = pressed->name();
    if (name == "ButtonStartGame") {
        startGame();
        setShown(PanelTopView, false);
        // The touch pads only where the platform has touch: on a desktop they would cover the view.
        engine::GameObject* touch = kit::KitRig::platformHasTouch() ? MobileCommands.get() : nullptr;
        if (touch) {
            touch->setActive(true);
            if (engine::GameObject* shoot = touch->find(kit::names::kShootButton))
                mobileFireButton = shoot->getComponent<engine::UiImage>();
            // Leaves the pads visible for ten seconds so that the player can see where they are,
            // then fades them by a delayed call by name.
            invoke("hideMobileImages", 10.0f);
        }
    } else if (name == "ButtonBackFromWinnerPanel" || name == "ButtonBackFromLosePanel" ||
               name == "ButtonExitOnPausedPanel") {
        leaveToMenu();
    } else if (name == "ButtonPlayAgain" || name == "ButtonTryAgain") {
        playAgain();
    } else if (name == "ButtonNextLevel") {
        openNextLevel();
    }
}

bool GameControllerOnPlayGame::hasNextLevel() const {
    const int next = PlayContext::CurrentGameLevelCode + 1;
    // Codes run from 0 to the total minus 1. With a total of 3, code 1 gives next = 2 and passes,
    // while code 2 gives 3 and stops. An unreadable total counts as 0, so there is no next level.
    if (next >= playGameData.totalGamelevel || !gameDataScriptable) return false;
    // The next level must also have an environment known to gameDataScriptable, as openNextLevel
    // takes its scene name from there.
    return gameDataScriptable->findLevelsData(storage::GamePackageKeys::sceneTypeOfLevel(dictionaryGameData, next)) != nullptr;
}

// PlayContext is left as it is, so the reloaded scene reads the same level again.
void GameControllerOnPlayGame::playAgain() {
    // The time scale is not tied to this scene, so it is put back to normal before loading; a
    // paused or slowed scale could otherwise carry over.
    engine::Time::setTimeScale(1.0f);
    storage::SceneChange::loadThroughLoadingScene(runtime().scenes().activeSceneName());
}

void GameControllerOnPlayGame::openNextLevel() {
    // This check also covers the pointer below: it has already found an environment for the same
    // type, so the lookup gives no null.
    if (!hasNextLevel()) return;
    const int next = PlayContext::CurrentGameLevelCode + 1;
    const std::string type = storage::GamePackageKeys::sceneTypeOfLevel(dictionaryGameData, next);
    const storage::LevelsData* environment = gameDataScriptable->findLevelsData(type);
    // The level and its type are stored before the load, because the next scene's start reads them
    // from PlayContext. The GameData copies are kept in step with them.
    PlayContext::CurrentGameLevelCode = next;
    PlayContext::CurrentGameTypeCode = type;
    storage::GameData::workingOnLevelNumber = next;
    storage::GameData::workingOnLevelSceneType = type;
    engine::Time::setTimeScale(1.0f);
    storage::SceneChange::loadThroughLoadingScene(environment->sceneName);
}

void GameControllerOnPlayGame::leaveToMenu() {
    engine::Time::setTimeScale(1.0f);
    storage::SceneChange::loadThroughLoadingScene(PlayContext::sceneToReturnTo());
}

void GameControllerOnPlayGame::GotGamePaused(bool paused) { spdlog::info("Game paused: {}", paused); }

// ===================================================================== start sequence

void GameControllerOnPlayGame::startGame() {
    if (started_) return;  // a second press of the start button starts nothing more
    started_ = true;
    // The tally is shared, so counts from an earlier play are cleared before the clock and the
    // sequence start.
    kit::FightTally::reset();
    startedAt_ = engine::Time::timeAsDouble();
    startCoroutine(startGameSequence());
}

// Runs in four steps with waits between them. The player is created before the equipment is
// settled, and the enemies are started after both.
engine::Task GameControllerOnPlayGame::startGameSequence() {
    // 1. hint, survivor mode, the player.
    setShown(PanelGameStartedInfo, true);
    if (engine::GameObject* panel = PanelGameStartedInfo.get())
        if (engine::GameObject* hint = panel->find("TextStandAloneInfo"))
            if (auto* label = hint->getComponent<engine::Label>())
                label->setText(kit::KitRig::platformHasTouch() ? ui::Captions::textFor("HintTakeWeapon", kStartHint)
                                                               : ui::Captions::textFor("HintTakeWeaponDesktop", kDesktopStartHint));
    const std::string& type = PlayContext::CurrentGameTypeCode;
    const int level = PlayContext::CurrentGameLevelCode;
    // Survivor mode switches on thirst and hunger below, and in step 3 decides whether the water
    // and food pickups stay.
    const bool survivor = levelHasExactValue(dictionaryGameData, type, level, storage::LevelFileKeys::ExtraSurvivor);
    if (engine::GameObject* intro = animatedStartingCamera.get()) runtime().destroy(*intro);
    // The player stands at the authored point, or at the origin without rotation if there is none.
    // A missing template is logged and the sequence goes on without a player.
    if (const engine::Template* t = runtime().resources().findTemplate(thePlayerTemplate)) {
        engine::GameObject* at = thePlayerInstantiatePos.get();
        thePlayer = &runtime().instantiate(*t, at ? at->worldPosition() : engine::Vec3{},
                                           at ? at->worldRotation() : engine::Quat{});
    } else {
        spdlog::error("The player template '{}' is missing", thePlayerTemplate);
    }
    if (kit::FpsPlayer* player = kit::FpsPlayer::find()) {
        player->useThirst = survivor;
        player->useHunger = survivor;
    }
    co_await engine::nextFrame();

    // 2. the equipment the level allows.
    for (PlayerStuffData& entry : playerStuffDataList) {
        // The package decides for each entry whether the level allows it; activatePlayerStuff acts
        // on the result afterwards.
        entry.canUseIt = getDictioraryKeyForItem(type, std::to_string(level), entry.codeToFindWeapon, dictionaryGameData, false);
        // The package tells which cartridge lines are chosen, but the amount is read from the
        // authored line itself. If several lines match, the last one wins; a value that is not a
        // whole number counts as 0.
        for (const std::string& line : entry.codeToFindCartrige)
            if (getDictioraryKeyForItem(type, std::to_string(level), line, dictionaryGameData, false))
                entry.cartrigeToEnableNumber =
                    storage::NameFields::wholeNumber(storage::NameFields::valueAfterFirst(line)).value_or(0);
    }
    // Awaited, so pickups and cartridges are settled before the mines, supplies and enemies are
    // handled.
    co_await startCoroutine(activatePlayerStuff());

    // 3. mines, supplies, enemies, minimap.
    const bool mines = levelHasExactValue(dictionaryGameData, type, level, storage::LevelFileKeys::ExtraMines);
    setShown(minesToActivateRoot, mines);
    setShown(explosiveBarrelsRoot,
             levelHasExactValue(dictionaryGameData, type, level, storage::LevelFileKeys::ExtraBarrels));
    if (!survivor) {
        removeSupplies(kSurvivorWaterCode);
        removeSupplies(kSurvivorFoodCode);
    }
    // Sets off the spawner by message, at a point where the player and the equipment are already
    // in place.
    if (engine::GameObject* respawn = engine::findWithTag(kit::names::kRespawnTag))
        respawn->sendMessage("StartOnRealGame");
    if (const engine::Template* map = runtime().resources().findTemplate(kMiniMapTemplate); map && CanvasPlayGame) {
        engine::GameObject& minimap = runtime().instantiate(*map, CanvasPlayGame.get());
        if (auto* rect = minimap.getComponent<engine::RectTransform>()) rect->anchoredPosition = kMiniMapPosition;
    }
    // The hint's time counts from the end of the setup, not from when the panel was first shown.
    co_await engine::waitSeconds(kHintSeconds);

    // 4.
    setShown(PanelGameStartedInfo, false);
}

void GameControllerOnPlayGame::removeSupplies(int code) {
    // Stops at the first entry with the code, so each supply code should appear in one entry.
    // Pickups already gone are skipped.
    for (PlayerStuffData& entry : playerStuffDataList)
        if (entry.codeIfApplicanle == code) {
            for (engine::ObjectHandle& pickup : entry.weponOnSceneMain)
                if (engine::GameObject* o = pickup.get()) runtime().destroy(*o);
            return;
        }
}

// ===================================================================== equipment

engine::Task GameControllerOnPlayGame::activatePlayerStuff() {
    co_await engine::endOfFrame();
    kit::WeaponList* weapons = nullptr;
    // Without a tagged gun or its WeaponList, unlimited ammunition is not added, but the pickups
    // are still shown.
    if (engine::GameObject* gun = engine::findWithTag(kit::names::kGunTag)) weapons = gun->getComponent<kit::WeaponList>();
    for (PlayerStuffData& entry : playerStuffDataList) {
        const bool grenade = entry.playerStuffTypeOnScene == PlayerStuffTypeOnScene::Grenade;
        const bool weapon = entry.playerStuffTypeOnScene == PlayerStuffTypeOnScene::weapon;
        // Other kinds of entry, such as the survivor supplies, keep the state the scene gave them
        // unless they are grenades or weapons.
        if (!grenade && !weapon) continue;
        if (!entry.canUseIt) {
            if (weapon) setShown(entry.cartrigeContainerIfApplicable, false);
            for (auto& pickup : entry.weponOnSceneMain) setShown(pickup, false);
            continue;
        }
        // The cartridge handling sits inside this loop, so an entry without pickups changes no
        // cartridges, and one with two pickups goes through it twice.
        for (auto& pickup : entry.weponOnSceneMain) {
            setShown(pickup, true);
            if (grenade) continue;
            // Below 1 means a weapon without spare cartridges. This test comes before the one for
            // kUnlimitedCartridges, so that marker must be at least 1 to be reached.
            if (entry.cartrigeToEnableNumber < 1) {
                setShown(entry.cartrigeContainerIfApplicable, false);
            } else if (entry.cartrigeToEnableNumber == PlayerStuffData::kUnlimitedCartridges) {
                setShown(entry.cartrigeContainerIfApplicable, false);
                // Unlimited ammunition goes straight to the weapon list under the entry's _name,
                // and the boxes in the scene are hidden as not needed.
                if (weapons) weapons->addAmmunition(entry._name, PlayerStuffData::kUnlimitedCartridges);
            } else {
                const auto count = static_cast<std::size_t>(entry.cartrigeToEnableNumber);
                // Shows the first boxes up to the count: 3 out of 5 shows indexes 0 to 2, and 3
                // out of 2 shows both. Boxes past the count are not hidden here, so they keep
                // their authored state.
                for (std::size_t i = 0; i < entry.cartrigeIsApplicable.size() && i < count; ++i)
                    setShown(entry.cartrigeIsApplicable[i], true);
            }
        }
    }
}

// ===================================================================== fire toggle

void GameControllerOnPlayGame::update() {
    // One press flips the switch and holding the button does not flip it again. Green on the touch
    // button means that fire is on, red that it is off.
    if (!runtime().input().getButtonDown(kit::kFireButton)) return;
    kit::FpsInput::canFire = !kit::FpsInput::canFire;
    // The on-screen button exists only once the game has started on a touch platform.
    if (auto* button = mobileFireButton.get())
        button->color = kit::FpsInput::canFire ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
}

void GameControllerOnPlayGame::hideMobileImages() {
    engine::GameObject* touch = MobileCommands.get();
    if (!touch) return;
    for (const char* pad : {kit::names::kMoveTouchpad, kit::names::kTurnAndLookTouchpad}) {
        engine::GameObject* padObject = touch->find(pad);
        if (!padObject) continue;
        // The pad objects stay active; only the picture's alpha and the caption are switched off.
        if (auto* image = padObject->getComponent<engine::UiImage>()) image->color.a = 0;
        if (engine::GameObject* text = padObject->find("Text"))
            if (auto* label = text->getComponent<engine::Label>()) label->setEnabled(false);
    }
}

// ===================================================================== end

void GameControllerOnPlayGame::gotLevelEnds(bool playerWon) {
    // A level ends once: a death after the last enemy fell (or the reverse) changes nothing.
    if (ended_) return;
    ended_ = true;
    // The counts stand as the level ended; the end panel shows them a few seconds later.
    const kit::FightTally& tally = kit::FightTally::current();
    // A level that ends before the start button was pressed has no start time and counts as 0
    // seconds.
    const double seconds = started_ ? engine::Time::timeAsDouble() - startedAt_ : 0.0;
    statsText_ = levelStatsText(PlayContext::CurrentGameLevelCode, seconds, tally.enemiesBeaten, tally.shotsHit, tally.shotsFired);
    startCoroutine(ie_gotLevelEnds(playerWon));
}

std::string GameControllerOnPlayGame::levelStatsText(int levelCode, double seconds, int enemiesBeaten, int shotsHit,
                                                     int shotsFired) {
    // Negative times become 0 and fractions are dropped: 65.9 gives 01:05. From one hour on the
    // hours are added, so 3725 gives 1:02:05.
    const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
    const std::string time = whole >= 3600 ? fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60)
                                           : fmt::format("{:02}:{:02}", whole / 60, whole % 60);
    return ui::Captions::formatted(kStatsLine, {std::to_string(levelCode + 1), time, std::to_string(enemiesBeaten),
                                                std::to_string(shotsHit), std::to_string(shotsFired)});
}

// Uses statsText_, which gotLevelEnds fills before it starts the end coroutine. A panel without
// the label is still shown.
void GameControllerOnPlayGame::showEndPanel(engine::GameObject* panel) {
    if (panel == nullptr) return;
    panel->setActive(true);
    if (engine::GameObject* stats = panel->find("TextLevelStats"))
        if (auto* label = stats->getComponent<engine::Label>()) label->setText(statsText_);
}

engine::Task GameControllerOnPlayGame::ie_gotLevelEnds(bool playerWon) {
    co_await engine::waitSeconds(kEndDelaySeconds);
    // The enemies are switched off first, so they do not act behind the end panel.
    for (kit::EnemyAI* ai : engine::findObjectsOfType<kit::EnemyAI>()) ai->gameObject().setActive(false);
    // The end camera comes on before the player's camera is destroyed below, so there is still a
    // view.
    setShown(CameraEndGame, true);
    if (playerWon) {
        // Failing to record the win is logged and does not keep the player from the winner panel.
        if (auto recorded = storage::RaceDoneList::setRaceDone(PlayContext::CurrentGameLevelCode); !recorded)
            spdlog::error("The won level could not be recorded: {}", recorded.error());
        // The next-level button is shown or hidden before the panel appears, so it is not offered
        // after the last level.
        if (engine::GameObject* panel = PanelGameEndsWon.get())
            showObject(panel->find("ButtonNextLevel"), hasNextLevel());
        showEndPanel(PanelGameEndsWon.get());
    } else {
        showEndPanel(PanelGameEndsLose.get());
    }
    // The end panel is worked with the pointer, so it is released and made visible.
    runtime().platform().setPointerLocked(false);
    runtime().platform().setPointerVisible(true);
    // Removal comes last: if it throws, the panel is already up and the pointer free, so the
    // player can still leave the level.
    try {
        for (const char* name : {kit::names::kUiCanvas, kit::names::kFpsCamera})
            if (engine::GameObject* o = engine::find(name)) runtime().destroy(*o);
        for (const char* tag : {kit::names::kPlayerTag, kit::names::kGunTag})
            for (engine::GameObject* o : engine::findAllWithTag(tag)) runtime().destroy(*o);
    } catch (const std::exception& e) {
        spdlog::warn("Removing the player at the level's end: {}", e.what());
    }
}

}  // namespace forgeon::play
