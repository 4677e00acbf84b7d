#pragma once
// Everything the application registers with a fresh runtime: its scenes (by name, with build
// indices) and its built-in resources (the catalogue, pictures, templates).

#include <string_view>

#include "storage/flow/SceneNames.h"

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace forgeon::scenes {

// The scenes in build order: the first-run form (index 0), the loading scene, the main menu,
// the released game's menu and the seven environment scenes.
inline constexpr auto kSceneNames = forgeon::storage::SceneNames::BuildOrder;

// One builder per menu scene, each in its own file; the environment scenes share
// EnvironmentSceneBuilder.
void buildStartScene(engine::Scene& scene);
void buildLoadingScene(engine::Scene& scene);
void buildMainMenuAnimated(engine::Scene& scene);
void buildRealGameMainmenu(engine::Scene& scene);

void registerScenes(engine::Runtime& runtime);
// The catalogue "GameDataScriptableDefault" (a catalogue that cannot be read is logged and
// replaced by an empty one, so the scenes still open), the pictures of the asset folder's
// "pictures" folder by file stem, and the templates.
void registerResources(engine::Runtime& runtime);
// Both.
void registerAll(engine::Runtime& runtime);

}  // namespace forgeon::scenes
