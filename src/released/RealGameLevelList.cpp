// The front page's level list: one tile per level of the package, locked, playable or won,
// pressable when unlocked; and starting the level a tile shows.
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RawImage.h"
#include "released/GameDataOnRealGame.h"
#include "released/RealGameMainMenu.h"
#include "storage/GameData.h"
#include "storage/IdentityCommon.h"
#include "storage/PlayContext.h"
#include "storage/PreferenceKeys.h"
#include "storage/flow/SceneChange.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/NameFields.h"
#include "ui/ButtonMessageForUI.h"
#include "ui/LevelProgressLook.h"

namespace forgeon::released {

namespace {

// Path below PanelGoToLevels, where the number of listed levels is shown.
constexpr const char* kLevelCountField = "ChooseMapUICreateLevel/InputFieldCreateLevelNumber";

engine::GameObject* child(engine::GameObject& tile, std::string_view name) { return tile.find(name); }

// A tile that must not start its level: the button is unusable and its router off, so neither a
// press nor a stray pointer event reaches the menu.
// Its picture is greyed so a player sees at a glance which levels are still locked.
void lockTile(engine::GameObject& tile) {
    // Both switches are needed: the first makes the button unusable, which
    // ButtonsClickManagementPlayLevel also tests, and the second stops the router from passing
    // events on.
    engine::controls::setUsable(&tile, false);
    if (auto* router = tile.getComponent<forgeon::ui::ButtonMessageForUI>()) router->setEnabled(false);
    if (engine::GameObject* picture = child(tile, "MapImage"))
        if (auto* image = picture->getComponent<engine::RawImage>()) image->color = engine::Color{0.32f, 0.32f, 0.36f, 1};
}

}  // namespace

void RealGameMainMenu::popolateLevelsList() {
    engine::GameObject* root = popolateLevelsRoot.get();
    if (root != nullptr) {
        for (std::size_t i = 0; i < root->childCount(); ++i)
            if (!root->child(i).isDestroyed()) engine::destroy(root->child(i));
    }
    if (const std::string* total = dictionaryGameData.find(storage::GamePackageKeys::TotalLevels)) {
        if (const auto n = storage::NameFields::wholeNumber(*total); n && *n >= 0) {
            GameDataOnRealGame::totalLevelsInGame = *n;
        } else {
            spdlog::warn("released game: the level count \"{}\" is no number; {} kept", *total,
                         GameDataOnRealGame::totalLevelsInGame);
        }
    }
    if (GameDataOnRealGame::totalLevelsInGame > kMostLevelsListed) {
        spdlog::warn("released game: the level count {} is past any game's; {} listed",
                     GameDataOnRealGame::totalLevelsInGame, kMostLevelsListed);
    }
    const int total = std::min(GameDataOnRealGame::totalLevelsInGame, kMostLevelsListed);
    if (engine::GameObject* panel = PanelGoToLevels.get())
        engine::controls::setText(panel->find(kLevelCountField), std::to_string(total));

    auto& levels = GameDataOnRealGame::gameLevelsDataList;
    levels.clear();
    const bool canBuildTiles = root != nullptr && runtime().resources().findTemplate(kLevelTileTemplate) != nullptr;
    if (!canBuildTiles) spdlog::error("released game: no level tiles can be built");
    for (int i = 0; i < total; ++i) {
        const std::string code = GameDataOnRealGame::getSceneNameForLevel(dictionaryGameData, i);
        levels.push_back({i, code});
        if (!canBuildTiles) continue;
        engine::GameObject& tile = runtime().instantiate(kLevelTileTemplate, root);
        const storage::LevelsData* environment = gameDataScriptable ? gameDataScriptable->findLevelsData(code) : nullptr;
        if (environment != nullptr) {
            engine::controls::setPictureNamed(child(tile, "MapImage"), environment->levelImage);
            engine::controls::setText(child(tile, "mapIDSceneName"), environment->sceneName);
        }
        // Players count levels from 1; the files and the race-done list count from 0.
        engine::controls::setText(child(tile, "TextLevelNumber"), std::to_string(i + 1));
        engine::controls::setText(child(tile, "TextMAPInfoOnChooselevelButton"), code);
        // Level 0 is always open; a level without a known environment has no scene to open.
        storage::LevelProgress progress = GameDataOnRealGame::levelProgress(i);
        if (environment == nullptr) progress = storage::LevelProgress::Locked;
        forgeon::ui::LevelProgressLook::show(tile, progress);
        if (progress == storage::LevelProgress::Locked) lockTile(tile);
    }
}

// Climbs from the pressed object to the nearest ancestor bearing the template's name, so a press
// on the tile or on something inside it finds the same tile. This depends on tiles keeping that
// name; null means the press was outside them.
engine::GameObject* RealGameMainMenu::tileFor(engine::GameObject* pressed) const {
    for (engine::GameObject* o = pressed; o != nullptr; o = o->parent())
        if (o->name() == kLevelTileTemplate) return o;
    return nullptr;
}

void RealGameMainMenu::ButtonsClickManagementPlayLevel(engine::GameObject* pressed) {
    engine::GameObject* tile = tileFor(pressed);
    if (tile == nullptr || !engine::controls::usable(tile)) return;
    const std::string number = engine::controls::text(child(*tile, "TextLevelNumber"));
    const std::string code = engine::controls::text(child(*tile, "TextMAPInfoOnChooselevelButton"));
    const std::string sceneName = engine::controls::text(child(*tile, "mapIDSceneName"));
    // The tile shows the level counting from 1.
    auto level = storage::NameFields::wholeNumber(number);
    if (level) --*level;
    if (!level || *level < 0 || sceneName.empty()) {
        spdlog::warn("released game: the tile \"{}\" names no level to play", number);
        return;
    }
    using storage::GameData;
    using storage::PlayContext;
    GameData::isGameInPlayMode = true;
    GameData::workingOnLevelNumber = *level;
    GameData::workingOnLevelSceneType = code;
    GameData::PlayerName = engine::Preferences::shared().getString(storage::PreferenceKeys::PLAYER_NICK);
    PlayContext::GameName = GameData::gameName;
    PlayContext::GameUniqueIdentifier = storage::IdentityCommon::getSetRandUniqueIdentifier();
    PlayContext::CurrentGameLevelCode = *level;
    PlayContext::CurrentGameTypeCode = code;
    // A won or lost level comes back to this front page, where the next level is then open.
    PlayContext::returnScene = std::string(storage::SceneNames::ReleasedGameMenu);
    storage::SceneChange::loadThroughLoadingScene(sceneName);
}

}  // namespace forgeon::released
