/*
 * Joins four values into one control name with "_" and splits such a name again. Only the last
 * part, the game name, may contain "_" and still survive the round trip.
 */
#include "storage/formats/LevelControlName.h"

#include "storage/formats/NameFields.h"

namespace forgeon::storage {

std::string LevelControlName::build() const {
    std::string name = kind;
    name.append("_").append(sceneType).append("_").append(std::to_string(level)).append("_").append(gameName);
    return name;
}

std::optional<LevelControlName> LevelControlName::parse(std::string_view name) {
    std::string_view fields[3];
    // Cuts three fields off the front and leaves the rest: "ButtonOpenLevel_FOREST_3_my_game" ends
    // with "my_game" as the game name.
    for (std::string_view& f : fields) {
        const std::size_t cut = name.find('_');
        if (cut == std::string_view::npos) return std::nullopt;
        f = name.substr(0, cut);
        name.remove_prefix(cut + 1);
    }
    const auto level = NameFields::plainNumber(fields[2]);
    // An empty kind is refused, while an empty scene type or game name is accepted.
    if (fields[0].empty() || !level) return std::nullopt;
    return LevelControlName{std::string(fields[0]), std::string(fields[1]), *level, std::string(name)};
}

}  // namespace forgeon::storage
