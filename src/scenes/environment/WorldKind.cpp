/*
 * Pairs each stored environment with its world by name, so the numbers of the two enums need not
 * agree; a scene-type code is first turned into an environment and then takes the same path.
 */
#include "scenes/environment/WorldKind.h"

#include "storage/Environment.h"

namespace forgeon::scenes {

WorldKind worldKindOf(storage::Environment environment) {
    using storage::Environment;
    // Without a default case, compilers that check enum switches can warn when an environment is
    // added.
    switch (environment) {
        case Environment::Desert: return WorldKind::Desert;
        case Environment::Forest: return WorldKind::Forest;
        case Environment::Cave: return WorldKind::Cave;
        case Environment::Village: return WorldKind::Village;
        case Environment::Mountain: return WorldKind::Mountain;
        case Environment::Swamp: return WorldKind::Swamp;
        case Environment::Volcano: return WorldKind::Volcano;
    }
    return WorldKind::Desert;  // unreachable: the switch names every environment
}

std::optional<WorldKind> worldKindFor(std::string_view sceneType) {
    if (const auto environment = storage::environmentOfCode(sceneType)) return worldKindOf(*environment);
    return std::nullopt;
}

}  // namespace forgeon::scenes
