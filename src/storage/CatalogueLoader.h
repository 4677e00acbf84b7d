#pragma once
// Reading the catalogue asset (JSON, fields named as in GameDataScriptable). A missing field
// keeps its default; a field of the wrong kind, an unknown enumeration value or a file that is
// not JSON is refused with a message naming the file and the field.

#include "engine/core/Result.h"
#include "storage/GameDataScriptable.h"

#include <filesystem>
#include <string_view>

namespace forgeon::storage {

// The resource name under which scenes register the catalogue.
inline constexpr std::string_view kCatalogueResourceName = "GameDataScriptableDefault";
// File name of the shipped catalogue inside the asset folder.
inline constexpr std::string_view kCatalogueFileName = "GameDataScriptableDefault.json";

// The asset folder: $FORGEON_ASSET_DIR when set and not empty; else <prefix>/share/forgeon for a
// program installed as <prefix>/bin/forgeon; else the folder the build was configured with.
std::filesystem::path assetFolder();
// assetFolder() / kCatalogueFileName.
std::filesystem::path defaultCataloguePath();
// assetFolder() / "pictures": the catalogue's pictures, one "<picture name>.png" each.
std::filesystem::path pictureFolder();

engine::Result<GameDataScriptable> loadCatalogue(const std::filesystem::path& path);
// The same from JSON text; `origin` names the source in messages.
engine::Result<GameDataScriptable> parseCatalogue(std::string_view json, std::string_view origin = "catalogue");

}  // namespace forgeon::storage
