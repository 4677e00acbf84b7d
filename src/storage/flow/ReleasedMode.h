#pragma once
// Whether the released game's menu runs as a stand-alone released game or as the maker's test of
// their own game. The flag is shared by the maker's menu, which clears it before it opens the
// released game's menu, and by that menu, which reads it at its start.
//
// A run of a released bundle (`forgeon --released BUNDLE`) locks released mode for the whole
// run: the menu leaves the flag set and the maker's menus are never opened.

#include "engine/core/ClassWideState.h"

#include <string_view>

namespace forgeon::storage {

struct ReleasedMode {
    // Set: released mode. Starts set; the maker's test button and the menu's wake clear it
    // unless the run is a released run.
    static engine::ClassWide<bool> isRelesedGame;

    // Turns released mode on for the rest of the run (a released bundle's start).
    static void lockForReleasedRun();
    static bool isReleasedRun();

    // What the menu does when it wakes: in the maker's application the flag is cleared, so the
    // menu shows the maker's test of their game; a released run keeps it.
    static void clearUnlessReleasedRun();

    // The scene to open instead of `sceneName`: in a released run the maker's first-run form and
    // main menu give way to the released game's menu; otherwise `sceneName` itself.
    static std::string_view sceneAllowed(std::string_view sceneName);

private:
    static engine::ClassWide<bool> releasedRun_;
};

}  // namespace forgeon::storage
