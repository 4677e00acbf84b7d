#pragma once
// A released game's bundle folder (docs/released-bundle.md): its assets, the game it carries and
// the folders a run of it keeps its data and preferences in, apart from the maker's own.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace forgeon::app {

struct ReleasedBundle {
    std::filesystem::path assetFolder;  // BUNDLE/share/forgeon
    std::string uniqueId;
    std::string gameName;

    // "<uid>_<game>" with every character outside A-Z a-z 0-9 . _ - replaced by "_", never empty
    // and never starting with ".": the game's name may hold anything, a folder name may not.
    std::string folderName() const;
    // $XDG_DATA_HOME/forgeon-games/<folderName> and $XDG_CONFIG_HOME/forgeon-games/<folderName>
    // (the usual fallbacks below $HOME when the variables are not set).
    std::filesystem::path defaultDataFolder() const;
    std::filesystem::path defaultConfigFolder() const;

    // Reads the bundle at `folder`: its catalogue must load and name the delivered game.
    static engine::Result<ReleasedBundle> open(const std::filesystem::path& folder);
};

// The file-name-safe form used for bundle and folder names.
std::string safeFileNamePart(std::string_view text);

}  // namespace forgeon::app
