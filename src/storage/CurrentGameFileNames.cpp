// The names of the current profile's game files. Kept apart from the pure name rules in
// GameFileNames.cpp: these read the profile (and through it the engine's runtime), which the
// command-line tools that only need the rules must not pull into their small program.
#include "engine/platform/Preferences.h"
#include "storage/GameFileNames.h"
#include "storage/IdentityCommon.h"
#include "storage/PreferenceKeys.h"

namespace forgeon::storage {

std::string GameFileNames::currentGameName() {
    return engine::Preferences::shared().getString(PreferenceKeys::GAME_NAME);
}

std::string GameFileNames::levelFile(int level) {
    return levelFile(IdentityCommon::getSetRandUniqueIdentifier(), level, currentGameName());
}

std::string GameFileNames::gameWideFile(GameWide kind) {
    return gameWideFile(kind, IdentityCommon::getSetRandUniqueIdentifier(), currentGameName());
}

}  // namespace forgeon::storage
