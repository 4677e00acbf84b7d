/*
 * Supplies the fixed look of an environment: its colours, starting sky and number of positions.
 * The constant table here holds the hand-set values, and the names from storage are joined to them
 * once, on the first lookup. Later lookups only search the joined array.
 */
#include "scenes/environment/EnvironmentLooks.h"

#include <array>

namespace forgeon::scenes {
namespace {

using storage::Environment;

struct Look {
    Environment environment;
    int positions;
    std::string_view startSky;
    engine::Color light, ambient, fog;
};

// Rows are matched by their environment, so their order matters only for the fallback, which takes
// the first. Leaving a row out still compiles and yields a zeroed entry.
constexpr std::array<Look, 7> kLooks = {{
    {Environment::Desert, 12, "MEP_Sky_01", {1.0f, 0.93f, 0.78f, 1}, {0.78f, 0.70f, 0.55f, 1}, {0.90f, 0.82f, 0.65f, 1}},
    {Environment::Forest, 20, "MEP_Sky_02", {0.92f, 0.96f, 0.85f, 1}, {0.42f, 0.52f, 0.40f, 1}, {0.55f, 0.62f, 0.55f, 1}},
    // Under the rock only a little light comes from above; the torches light the floor.
    {Environment::Cave, 8, "MEP_MoonShine", {0.34f, 0.32f, 0.36f, 1}, {0.13f, 0.12f, 0.14f, 1}, {0.12f, 0.12f, 0.14f, 1}},
    {Environment::Village, 30, "MEP_Sky_03", {1.0f, 0.96f, 0.90f, 1}, {0.55f, 0.55f, 0.52f, 1}, {0.70f, 0.70f, 0.72f, 1}},
    {Environment::Mountain, 50, "AEP_Skybox_01", {0.95f, 0.97f, 1.0f, 1}, {0.60f, 0.65f, 0.72f, 1},
     {0.80f, 0.84f, 0.90f, 1}},
    {Environment::Swamp, 16, "AEP_Skybox_02", {0.80f, 0.88f, 0.70f, 1}, {0.35f, 0.42f, 0.32f, 1}, {0.42f, 0.50f, 0.40f, 1}},
    {Environment::Volcano, 100, "MEP_MS", {1.0f, 0.70f, 0.50f, 1}, {0.45f, 0.22f, 0.15f, 1}, {0.40f, 0.25f, 0.20f, 1}},
}};

std::array<EnvironmentLook, 7> buildLooks() {
    std::array<EnvironmentLook, 7> looks{};
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
        const Look& l = kLooks[i];
        // Values go in by member order, so swapping two of the same type, such as light and
        // ambient, compiles unnoticed.
        const auto& names = storage::namesOf(l.environment);
        looks[i] = {l.environment, names.code, names.sceneName, l.positions, l.startSky, l.light, l.ambient, l.fog};
    }
    return looks;
}

}  // namespace

const EnvironmentLook& lookOf(Environment environment) {
    // Static, so the returned references stay valid after the call.
    static const std::array<EnvironmentLook, 7> looks = buildLooks();
    for (const EnvironmentLook& look : looks)
        if (look.environment == environment) return look;
    return looks.front();  // unreachable: every environment has a look
}

}  // namespace forgeon::scenes
