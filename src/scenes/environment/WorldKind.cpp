/*
 * Maps a scene's type code to its world kind through a fixed table.
 */
#include "scenes/environment/WorldKind.h"

#include <array>
#include <utility>

namespace forgeon::scenes {

std::optional<WorldKind> worldKindFor(std::string_view sceneType) {
    static constexpr std::array<std::pair<std::string_view, WorldKind>, 7> kTable = {{
        {"DESERT", WorldKind::Desert},
        {"FOREST", WorldKind::Forest},
        {"CAVE", WorldKind::Cave},
        {"VILLAGE", WorldKind::Village},
        {"MOUNTAIN", WorldKind::Mountain},
        {"SWAMP", WorldKind::Swamp},
        {"VOLCANO", WorldKind::Volcano},
    }};
    // The match is exact and case-sensitive, so "forest" finds nothing; buildEnvironmentWorld then
    // adds no ground or props.
    for (const auto& [code, kind] : kTable)
        if (code == sceneType) return kind;
    return std::nullopt;
}

}  // namespace forgeon::scenes
