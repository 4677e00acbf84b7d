#pragma once
// Writing a whole buffer to a descriptor: the one loop over short writes and interrupted calls
// that every file writer of the platform layer shares.

#include <string_view>

namespace engine {

// Writes every byte of `bytes` to `fd`, retrying short writes and EINTR; false (errno set) on
// the first real failure.
[[nodiscard]] bool writeAll(int fd, std::string_view bytes);

}  // namespace engine
