#pragma once
// Where an installed program finds its read-only data: a program installed as <prefix>/bin/NAME
// or <prefix>/lib/<package>/NAME keeps it in <prefix>/share/<package>. Found from the program's own location, so an install
// under any prefix (or moved after installing) works without a path built in.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The folder holding the running program's executable; empty when the system does not say.
std::filesystem::path programFolder();

// <prefix>/share/<package> when that folder exists (an installed program), else nothing.
std::optional<std::filesystem::path> installedDataFolder(std::string_view package);
// The same rule for a program in `binFolder`, for callers and tests that name the folder.
std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& binFolder,
                                                         std::string_view package);

}  // namespace engine
