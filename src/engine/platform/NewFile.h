#pragma once
// Gives a finished temporary file the name it was written for, a name that must still be free:
// a file that appeared there meanwhile (another process wrote it first) is kept, never replaced.

#include <filesystem>

namespace engine {

// 0 on success (the temporary is gone, the file has its name), else the errno of the failure:
// EEXIST when the name is taken. On failure the temporary is left for the caller to remove.
int publishNewFile(const std::filesystem::path& temporary, const std::filesystem::path& target);

}  // namespace engine
