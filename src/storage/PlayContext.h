#pragma once
// What the menus hand to an environment scene beside GameData: the play context that play mode
// reads (the class-wide values of its controller) and the view-only flag of a short visit. They
// live here, below every scene layer, so the menus can set them and the scenes read them.

#include "engine/core/ClassWideState.h"

#include <string>
#include <string_view>

#include "storage/flow/SceneNames.h"

namespace forgeon::storage {

struct PlayContext {
    static engine::ClassWide<std::string> GameUniqueIdentifier;
    static engine::ClassWide<std::string> GameName;
    static engine::ClassWide<int> CurrentGameLevelCode;  // level number, from 0
    static engine::ClassWide<std::string> CurrentGameTypeCode;
    // The environment scene is opened only to be looked at, and returns by itself.
    static engine::ClassWide<bool> loadSceneJustForView;
    // The menu a play returns to when it ends or is left: the maker's level list by default, the
    // released game's level list when it started the play. Empty = the maker's menu.
    static engine::ClassWide<std::string> returnScene;

    static std::string_view sceneToReturnTo() {
        return returnScene.empty() ? SceneNames::MainMenu : std::string_view(returnScene);
    }
};

}  // namespace forgeon::storage
