/*
 * Sends a byte range to a descriptor through repeated write calls, stopping at the first error
 * other than an interruption.
 */
#include "engine/platform/FileWrite.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace engine {

bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // If write takes 3 of 10 bytes, 7 remain.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace engine
