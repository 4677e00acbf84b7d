/*
 * Opens a released game's folder and works out where a run of it keeps its files. open() derives
 * the asset folder and takes the game's id and name from the catalogue there; folderName() joins
 * the two, and both default folders end in that name, so they mean something only on an opened
 * bundle.
 */
#include "app/ReleasedBundle.h"

#include "engine/platform/Folders.h"
#include "storage/CatalogueLoader.h"

namespace forgeon::app {

namespace {
constexpr const char* kGamesFolder = "forgeon-games";
}

std::string safeFileNamePart(std::string_view text) {
    std::string safe;
    for (char c : text) {
        // Works byte by byte, so a character of two UTF-8 bytes becomes two underscores.
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '_' || c == '-';
        safe += allowed ? c : '_';
    }
    // "" becomes "_" and ".." becomes "_..", so the result can never name the current or parent
    // folder.
    if (safe.empty() || safe.front() == '.') safe.insert(safe.begin(), '_');
    return safe;
}

std::string ReleasedBundle::folderName() const { return safeFileNamePart(uniqueId + "_" + gameName); }

// The engine's defaults are "<base>/forgeon"; a released game lives beside them, in its own folder.
std::filesystem::path ReleasedBundle::defaultDataFolder() const {
    return engine::Folders::defaultDataFolder().parent_path() / kGamesFolder / folderName();
}

std::filesystem::path ReleasedBundle::defaultConfigFolder() const {
    return engine::Folders::defaultConfigFolder().parent_path() / kGamesFolder / folderName();
}

engine::Result<ReleasedBundle> ReleasedBundle::open(const std::filesystem::path& folder) {
    using R = engine::Result<ReleasedBundle>;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return R::failure(folder.string() + " is not a folder");
    ReleasedBundle bundle;
    bundle.assetFolder = std::filesystem::absolute(folder, ec) / "share" / "forgeon";
    auto catalogue = storage::loadCatalogue(bundle.assetFolder / std::string(storage::kCatalogueFileName));
    if (!catalogue) return R::failure(folder.string() + " holds no released game: " + catalogue.error());
    bundle.uniqueId = catalogue->downloadedGameData.uniqueId;
    bundle.gameName = catalogue->downloadedGameData.gameName;
    // Both parts are required, since folderName() would otherwise give different games the same
    // folder more easily.
    if (bundle.uniqueId.empty() || bundle.gameName.empty())
        return R::failure(folder.string() + " holds no released game: its catalogue names no game (downloadedGameData)");
    return R::success(std::move(bundle));
}

}  // namespace forgeon::app
