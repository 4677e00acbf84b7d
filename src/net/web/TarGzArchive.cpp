#include "net/TarGzArchive.h"

// The browser build plays a released game; it never packs a desktop bundle, and carries no
// libarchive to do it with.
namespace forgeon::net {

std::string TarGzArchive::packFolder(const std::filesystem::path&, const std::filesystem::path&, int) {
    return "desktop bundles are not packed in the browser build";
}

}  // namespace forgeon::net
