#pragma once
// The names of the application's scenes, in build order (index 0 opens first). The scene
// registration builds them under these names; everything else changes scene through them.

#include <array>
#include <string_view>

#include "storage/Environment.h"

namespace forgeon::storage {

struct SceneNames {
    static constexpr std::string_view First = "StartScene";  // the first-run form
    static constexpr std::string_view Loading = "LoadingScene";
    static constexpr std::string_view MainMenu = "MainMenuAnimated";
    static constexpr std::string_view ReleasedGameMenu = "RealGameMainmenu";
    // The seven environments, each hosting the editor and play mode.
    static constexpr std::string_view Desert = namesOf(Environment::Desert).sceneName;
    static constexpr std::string_view Forest = namesOf(Environment::Forest).sceneName;
    static constexpr std::string_view Cave = namesOf(Environment::Cave).sceneName;
    static constexpr std::string_view Village = namesOf(Environment::Village).sceneName;
    static constexpr std::string_view Mountain = namesOf(Environment::Mountain).sceneName;
    static constexpr std::string_view Swamp = namesOf(Environment::Swamp).sceneName;
    static constexpr std::string_view Volcano = namesOf(Environment::Volcano).sceneName;

    static constexpr std::array<std::string_view, 11> BuildOrder = {
        First, Loading, MainMenu, ReleasedGameMenu, Desert, Forest, Cave, Village, Mountain, Swamp, Volcano};
};

}  // namespace forgeon::storage
