#include "scenes/check/EnvironmentFacts.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/world/SpawnPoint.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/environment/EnvironmentWorld.h"
#include "scenes/play/PlayContent.h"
#include "storage/CatalogueLoader.h"

namespace forgeon::scenes::check {
namespace {

constexpr const char* kProbeScene = "GameCheckEnvironment";

// Makes the runtime that was current before the probe current again, whatever happens inside.
class CurrentRuntimeKeeper {
public:
    CurrentRuntimeKeeper() : saved_(engine::Runtime::currentOrNull()) {}
    ~CurrentRuntimeKeeper() {
        if (saved_) saved_->makeCurrent();
    }
    CurrentRuntimeKeeper(const CurrentRuntimeKeeper&) = delete;
    CurrentRuntimeKeeper& operator=(const CurrentRuntimeKeeper&) = delete;

private:
    engine::Runtime* saved_;
};

}  // namespace

// Counts up from slot 0 and stops at the first gap: with slots 0, 1 and 3 present the result is 2.
int EnvironmentFacts::slotsOf(int number) const {
    int slots = 0;
    while (hasPoint(number, slots)) ++slots;
    return slots;
}

std::optional<EnvironmentFacts> EnvironmentProbe::probe(std::string_view sceneType) {
    const EnvironmentLook* look = EnvironmentSceneBuilder::lookFor(sceneType);
    if (!look) return std::nullopt;
    EnvironmentFacts facts;
    facts.sceneName = std::string(look->sceneName);
    facts.positions = look->positions;

    CurrentRuntimeKeeper keeper;
    engine::RuntimeOptions options;
    options.headless = true;
    options.sound = false;
    options.assetFolder = storage::assetFolder();
    // No data or configuration folder: the probe builds a world and never touches the player's files.
    engine::Runtime probe(options);
    std::array<std::string_view, 7> skies{};
    const std::string_view* names = EnvironmentSceneBuilder::skyMaterialNames();
    for (std::size_t i = 0; i < skies.size(); ++i) skies[i] = names[i];
    probe.scenes().registerScene(kProbeScene, -1, [look, &skies](engine::Scene&) { buildEnvironmentWorld(*look, skies); });
    // Loading builds the navigation mesh from the world (or takes it from the disk cache).
    probe.loadSceneNow(kProbeScene);

    const engine::Vec3 start = playerStartPosition();
    probe.forEachObject(
        [&](engine::GameObject& object) {
            const auto* point = object.getComponent<engine::SpawnPoint>();
            // The player's own marker is where the paths start, no enemy position.
            if (point && point->number >= 0) {
                engine::NavMeshPath path;
                const bool walks = engine::NavMesh::calculatePath(start, object.worldPosition(), path) &&
                                   path.status == engine::NavMeshPathStatus::Complete;
                facts.reachable[{point->number, point->slot}] = walks;
            }
            return true;
        },
        engine::IncludeInactive::Yes);
    return facts;
}

}  // namespace forgeon::scenes::check
