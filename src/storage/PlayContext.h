#pragma once
// What the menus hand to an environment scene beside GameData: the play context that play mode
// reads (the class-wide values of its controller) and the view-only flag of a short visit. They
// live here, below every scene layer, so the menus can set them and the scenes read them.

#include <string>

namespace forgeon::storage {

struct PlayContext {
    static std::string GameUniqueIdentifier;
    static std::string GameName;
    static int CurrentGameLevelCode;  // level number, from 0
    static std::string CurrentGameTypeCode;
    // The environment scene is opened only to be looked at, and returns by itself.
    static bool loadSceneJustForView;

    // Back to the values of a fresh start (defined with GameData's values).
    static void reset();
};

}  // namespace forgeon::storage
