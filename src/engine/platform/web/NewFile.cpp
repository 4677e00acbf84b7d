#include "engine/platform/NewFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace engine {

// The browser's file system has no link(). A page's program is its files' only writer and runs on
// one thread, so nothing can come between the look and the rename.
int publishNewFile(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    struct stat seen {};
    if (::lstat(target.c_str(), &seen) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    if (std::rename(temporary.c_str(), target.c_str()) != 0) return errno;
    return 0;
}

}  // namespace engine
