#include "storage/GameFileNames.h"

#include "storage/formats/NameFields.h"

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
    // Reached only by a value outside the enumerators, since each of those returns above.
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

// "ab12_GAME_LEVELS_3_Moon" yields "ab12", 3 and "Moon".
std::optional<GameFileNames::LevelFileName> GameFileNames::parseLevelFile(std::string_view fileName) {
    const std::size_t middle = fileName.find(kLevelsMiddle);
    // Position 0 would mean an empty identifier, which is refused just like a name without the
    // middle part.
    if (middle == 0 || middle == std::string_view::npos) return std::nullopt;
    const std::string_view identifier = fileName.substr(0, middle);
    if (identifier.find('_') != std::string_view::npos) return std::nullopt;
    const std::string_view rest = fileName.substr(middle + kLevelsMiddle.size());
    // The level number ends at the first "_" after the middle part: in "3_Moon" the cut is at 1.
    // The remainder is taken whole as the game name, even when it is empty.
    const std::size_t cut = rest.find('_');
    if (cut == std::string_view::npos) return std::nullopt;
    const auto level = NameFields::plainNumber(rest.substr(0, cut));
    if (!level) return std::nullopt;
    return LevelFileName{std::string(identifier), *level, std::string(rest.substr(cut + 1))};
}

std::string GameFileNames::gameWideFile(GameWide kind, std::string_view identifier, std::string_view gameName) {
    std::string name(identifier);
    name += middlePart(kind);
    name += gameName;
    return name;
}

}  // namespace forgeon::storage
