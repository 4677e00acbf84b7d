#pragma once
// Which picture the released game's front page shows as the game's icon.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Resources;
}  // namespace engine

namespace forgeon::storage {
struct GameDataScriptable;
}

namespace forgeon::released {

class GameIconChoice {
public:
    static constexpr std::string_view kCustomIconCode = "100";

    // The picture for the game's icon code file "<uid>_gameIconCode_<game>": the custom
    // "playerIcon.png" for code "100" when that picture exists and decodes, the built-in icon of
    // that index for any valid index, and built-in icon 0 otherwise (no file, an unknown code, a
    // missing custom picture). Null only when the catalogue has no icon at all.
    static std::shared_ptr<engine::Image> picture(const storage::GameDataScriptable* catalogue,
                                                  const engine::Resources& resources);

    // The same choice from the code text alone (trimmed by the caller's file reading): the
    // built-in index, or -1 for the custom picture.
    static int builtInIndexOrCustom(const std::string& code, std::size_t builtInCount, bool customPictureExists);
};

}  // namespace forgeon::released
