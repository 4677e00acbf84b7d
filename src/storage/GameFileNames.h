#pragma once
// The names of the game's files in the data folder, built in this one place. A game file name
// is identifier + a fixed middle part + game name; a level file also carries the level number.

#include <optional>
#include <string>
#include <string_view>

namespace forgeon::storage {

class GameFileNames {
public:
    static constexpr std::string_view kLevelsMiddle = "_GAME_LEVELS_";
    // Joins the parts of every game file name, so a game name may not hold it.
    static constexpr char kSeparator = '_';
    static constexpr std::string_view kPlayerIcon = "playerIcon.png";
    static constexpr std::string_view kRaceDoneList = "raceDoneList";

    // The game-wide files and their middle parts.
    enum class GameWide { Description, WebUrl, SupportMail, FacebookPage, TwitterPage, IconCode, LevelsIntro, Package };
    static std::string_view middlePart(GameWide kind);

    static std::string levelFile(std::string_view identifier, int level, std::string_view gameName);

    // The parts of a level file name, as `levelFile` joins them.
    struct LevelFileName {
        std::string identifier;
        int level = 0;
        std::string gameName;
        bool operator==(const LevelFileName&) const = default;
    };
    // The parts of `fileName`, or none when it is not a level file name: an identifier without
    // "_", the levels middle part, a plain decimal level number, "_" and the game name. Nothing
    // may act on a level file whose name does not parse.
    static std::optional<LevelFileName> parseLevelFile(std::string_view fileName);
    static std::string gameWideFile(GameWide kind, std::string_view identifier, std::string_view gameName);

    // The same for the current profile: the unique identifier (created on first use) and the
    // preference "GAME_NAME", read afresh on every call.
    static std::string levelFile(int level);
    static std::string gameWideFile(GameWide kind);
    static std::string gamePackageFile() { return gameWideFile(GameWide::Package); }
    static std::string currentGameName();
};

}  // namespace forgeon::storage
