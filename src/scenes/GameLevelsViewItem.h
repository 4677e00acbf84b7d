#pragma once
// The row of the main menu's level list: environment picture, level number, environment code,
// game name and the open, play and delete buttons, which the list renames after their level.

namespace engine {
class Resources;
}

namespace forgeon::scenes {

// Registers the template "GameLevelsViewItemOnMainmenu" (again, when it is there already).
void registerGameLevelsViewItemTemplate(engine::Resources& resources);

}  // namespace forgeon::scenes
