/*
 * Flushes a folder's own entries to disk, and quietly does nothing when it cannot be opened.
 */
#include "engine/platform/FolderSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

void syncFolder(const std::filesystem::path& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace engine
