#pragma once

#include "ServiceResult.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace forgeon::service {

// Game archives kept in <files>/gamesDataFiles under the names the clients announce.
class ArchiveStore {
public:
    explicit ArchiveStore(std::filesystem::path filesDir);

    // Creates the archive folder and the folder for half-written files.
    Status prepare();

    // A bare file name: not empty, not "." or "..", no path separator, no control character.
    static bool isAcceptableName(std::string_view name);

    // Writes to a temporary file and renames it over the target, so readers see the old or the new file.
    Status store(const std::string& name, std::string_view bytes);

    // The archive's bytes, or nothing when there is no such archive.
    std::optional<std::string> load(const std::string& name) const;

    const std::filesystem::path& archiveFolder() const { return archiveDir_; }

private:
    std::filesystem::path archiveDir_;
    std::filesystem::path incomingDir_;  // same file system as archiveDir_, so rename is atomic
};

} // namespace forgeon::service
