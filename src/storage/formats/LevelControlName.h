#pragma once
// The name a level-list row gives its buttons: "<kind>_<scene type>_<level>_<game name>", so the
// press handler knows which level of which game the button acts on.

#include <optional>
#include <string>
#include <string_view>

namespace forgeon::storage {

struct LevelControlName {
    std::string kind;       // "ButtonOpenLevel"
    std::string sceneType;  // a scene-type code (storage/Environment.h)
    int level = 0;
    std::string gameName;  // the rest of the name, "_" included

    std::string build() const;
    // None when the name lacks a field or its level is not a plain decimal number.
    static std::optional<LevelControlName> parse(std::string_view name);
};

}  // namespace forgeon::storage
