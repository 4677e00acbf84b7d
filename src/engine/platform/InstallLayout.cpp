/*
 * Works out an installed package's data folder from where the running program sits, and returns it
 * only if it exists.
 */
#include "engine/platform/InstallLayout.h"

#include <system_error>

namespace engine {

std::filesystem::path programFolder() {
    std::error_code ec;
    // This link is Linux's name for the running binary. If it cannot be read, the empty result
    // makes installedDataFolder return nullopt.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& binFolder,
                                                         std::string_view package) {
    if (binFolder.empty() || package.empty()) return std::nullopt;
    // Only a program that sits in bin/ or in the package's private lib/<package>/ is installed;
    // a build folder's share/ is not data.
    std::filesystem::path prefix;
    // For package "app", both /usr/bin and /usr/lib/app lead to the prefix /usr and so to
    // /usr/share/app.
    if (binFolder.filename() == "bin") {
        prefix = binFolder.parent_path();
    } else if (binFolder.filename() == std::filesystem::path(package) && binFolder.parent_path().filename() == "lib") {
        prefix = binFolder.parent_path().parent_path();
    } else {
        return std::nullopt;
    }
    const auto folder = prefix / "share" / std::filesystem::path(package);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> installedDataFolder(std::string_view package) {
    return installedDataFolder(programFolder(), package);
}

}  // namespace engine
