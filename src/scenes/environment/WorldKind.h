#pragma once
// The seven environments' worlds. The numbers seed each world's generator, so they never change.
#include <cstdint>
#include <optional>
#include <string_view>

namespace forgeon::storage {
enum class Environment;
}  // namespace forgeon::storage

namespace forgeon::scenes {

enum class WorldKind : std::uint32_t { Desert = 1, Forest, Cave, Village, Mountain, Swamp, Volcano };

// The world of an environment, and of a scene-type code (nullopt for any other code).
WorldKind worldKindOf(storage::Environment environment);
std::optional<WorldKind> worldKindFor(std::string_view sceneType);

// Play area: a level disc around the origin holding every spawn group and the start point.
inline constexpr float kPlayAreaRadius = 66.0f;
// The world is a square of this half size around the origin.
inline constexpr float kWorldHalfSize = 240.0f;

}  // namespace forgeon::scenes
