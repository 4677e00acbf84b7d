#include "scenes/environment/EnvironmentWorld.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/OrbitCamera.h"
#include "engine/render/RenderSettings.h"
#include "engine/world/SpawnPoint.h"
#include "engine/world/WorldPick.h"
#include "editor/SpawnPositionPicker.h"
#include "editor/SpawnMarkerLabels.h"
#include "scenes/environment/EditorEnemyFigures.h"
#include "scenes/environment/EditorPlayerStart.h"
#include "scenes/play/PlayContent.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/environment/EnvironmentGround.h"
#include "scenes/environment/EnvironmentProps.h"

namespace forgeon::scenes {
namespace {

constexpr int kNavCellsPerSide = 512;

// Offsets of the five slots of a spawn group around its centre.
constexpr std::array<engine::Vec3, 5> kSlotOffsets = {
    engine::Vec3{0, 0, 0}, engine::Vec3{1.6f, 0, 0}, engine::Vec3{-1.6f, 0, 0}, engine::Vec3{0, 0, 1.6f},
    engine::Vec3{0, 0, -1.6f}};

// Group k on a grid over the play area in front of the start point, nearer rows first.
engine::Vec3 groupPosition(int k, int count) {
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 1.6))));
    const int rows = (count + columns - 1) / columns;
    const float width = 72.0f, depth = 56.0f;
    const float dx = columns > 1 ? width / static_cast<float>(columns - 1) : 0.0f;
    const float dz = rows > 1 ? depth / static_cast<float>(rows - 1) : 0.0f;
    const int col = k % columns, row = k / columns;
    return {-width / 2 + dx * static_cast<float>(col), 0.0f, 8.0f - dz * static_cast<float>(row)};
}

}  // namespace

EnvironmentWorld buildEnvironmentWorld(const EnvironmentLook& look, const std::array<std::string_view, 7>&) {
    engine::Runtime& rt = engine::Runtime::current();
    EnvironmentWorld world;

    engine::RenderSettings& render = engine::renderSettings();
    render.skyMaterial = std::string(look.startSky);
    render.ambientColor = look.ambient;
    render.fog = false;
    render.fogColor = look.fog;
    render.fogDensity = 0.02f;

    engine::GameObject& light = rt.createObject("MainLight");
    light.transform.rotation = engine::Quat::euler(50, -30, 0);
    auto& l = light.addComponent<engine::Light>();
    l.kind = engine::LightKind::Directional;
    l.color = look.light;
    world.mainLight = &l;

    engine::GameObject& camera = rt.createObject("EditorCamera");
    camera.addComponent<engine::Camera>().farClipPlane = 500.0f;
    // Behind the nearest spawn row, looking over the play area with some sky above it; the person
    // orbits, pans and zooms it from there.
    auto& orbit = camera.addComponent<engine::OrbitCamera>();
    orbit.target = {0, 0, -30};
    orbit.distance = 78.0f;
    orbit.yawDegrees = 180.0f;
    orbit.pitchDegrees = 15.0f;
    orbit.maxDistance = 220.0f;
    orbit.place();

    if (auto kind = worldKindFor(look.sceneType)) {
        engine::GameObject& environment = rt.createObject("Environment");
        buildGround(environment, *kind);
        buildProps(environment, *kind);
        // The world is 480 m across and its mesh is built at every opening of the scene: cells of
        // about a metre keep that build short, and still leave every gap between props passable.
        if (auto* navigation = rt.system<engine::NavigationWorld>()) navigation->settings.maxCellsPerSide = kNavCellsPerSide;
    }

    // Group k is spawn position k; each of its slots is marked with the group's number.
    engine::GameObject& spawns = rt.createObject("_EnemiesSpawnPositions");
    spawns.addComponent<EditorEnemyFigures>();
    for (int k = 0; k < look.positions; ++k) {
        engine::GameObject& group = spawns.createChild("enemyGroup_" + std::to_string(k));
        group.transform.position = groupPosition(k, look.positions);
        // A click on the group's marker in the editor's view chooses its position.
        auto& pick = group.addComponent<engine::WorldPickable>();
        pick.centre = {0, 1.2f, 0};
        pick.radius = 1.8f;
        group.addComponent<editor::SpawnPositionPicker>().position = k;
        for (std::size_t i = 0; i < kSlotOffsets.size(); ++i) {
            engine::GameObject& slot = group.createChild("instatiatePos_" + std::to_string(i));
            slot.transform.position = kSlotOffsets[i];
            auto& point = slot.addComponent<engine::SpawnPoint>();
            point.number = k;
            point.slot = static_cast<int>(i);
        }
    }
    // Where the player will appear, with its own marker and the chosen character's figure.
    engine::GameObject& start = rt.createObject("EditorPlayerStart");
    start.transform.position = playerStartPosition();
    start.addComponent<engine::SpawnPoint>().number = editor::SpawnMarkerLabels::kPlayerStartGroup;
    start.addComponent<EditorPlayerStart>();
    return world;
}

}  // namespace forgeon::scenes
