#pragma once
// The released game's level tile "MapButtonItemLeveOnRealgame": the environment's picture, the
// level number, the environment code, the won mark and the (hidden) scene name the tile opens.
// The whole tile is the button; its router calls the menu's ButtonsClickManagementPlayLevel.

namespace engine {
class Resources;
}

namespace forgeon::scenes {

inline constexpr float kRealGameTileWidth = 260;
inline constexpr float kRealGameTileHeight = 214;

// Registers the template (again, when it is there already).
void registerRealGameLevelTileTemplate(engine::Resources& resources);

}  // namespace forgeon::scenes
