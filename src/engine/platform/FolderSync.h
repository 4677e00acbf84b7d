#pragma once
// Makes a finished write in `folder` (its rename included) last: fsync of the folder on a desktop;
// in a page, a save of the persistent storage into the browser's database (IndexedDB).
#include <filesystem>

namespace engine {

// A failure cannot undo the write, so it is not reported.
void syncFolder(const std::filesystem::path& folder);

}  // namespace engine
