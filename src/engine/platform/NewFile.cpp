#include "engine/platform/NewFile.h"

#include <unistd.h>

#include <cerrno>

namespace engine {

// link() refuses a name that exists, in one step no other process can come between.
int publishNewFile(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
    ::unlink(temporary.c_str());
    return 0;
}

}  // namespace engine
