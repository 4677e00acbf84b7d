#include "storage/GameFileNames.h"

#include "engine/platform/Preferences.h"
#include "storage/IdentityCommon.h"
#include "storage/PreferenceKeys.h"

namespace forgeon::storage {

std::string_view GameFileNames::middlePart(GameWide kind) {
    switch (kind) {
        case GameWide::Description: return "_gameDescription_";
        case GameWide::WebUrl: return "_gameWebUrl_";
        case GameWide::SupportMail: return "_gameSupportMail_";
        case GameWide::FacebookPage: return "_gameFacebookPage_";
        case GameWide::TwitterPage: return "_gameTwitterPage_";
        case GameWide::IconCode: return "_gameIconCode_";
        case GameWide::LevelsIntro: return "_gameLevelsIntro_";
        case GameWide::Package: return "_GAME_COMPLETE_";
    }
    return "_";
}

std::string GameFileNames::levelFile(std::string_view identifier, int level, std::string_view gameName) {
    std::string name(identifier);
    name += kLevelsMiddle;
    name += std::to_string(level);
    name += '_';
    name += gameName;
    return name;
}

std::string GameFileNames::gameWideFile(GameWide kind, std::string_view identifier, std::string_view gameName) {
    std::string name(identifier);
    name += middlePart(kind);
    name += gameName;
    return name;
}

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
