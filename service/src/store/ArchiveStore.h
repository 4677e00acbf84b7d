#pragma once
// The kept archives on disk: each upload a version of its own, published under its name.

#include "base/ServiceResult.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace forgeon::service {

// One kept upload: never replaced, never removed by a later upload of the same name.
struct ArchiveVersion {
    std::string token;        // the version's file name below the versions folder
    std::uint64_t bytes = 0;
};

// An archive opened for sending.
struct OpenArchive {
    int fd = -1;  // owned by the caller
    std::uint64_t bytes = 0;
};

// Game archives. Every upload is kept as its own version in <files>/archiveVersions; the newest version
// of a name is also published under that name in <files>/gamesDataFiles, where the clients and build
// machines fetch it. A later upload of a name moves the published name on, and the earlier version
// stays, so no client can destroy what another one stored.
class ArchiveStore {
public:
    explicit ArchiveStore(std::filesystem::path filesDir);

    // Creates the folders and removes the half-written uploads a killed service left in .incoming.
    Status prepare();

    // A bare file name: not empty, not "." or "..", no path separator, no control character.
    static bool isAcceptableName(std::string_view name);

    // A private temporary file in .incoming for an upload that is still arriving.
    Result<std::pair<int, std::filesystem::path>> createIncoming() const;

    // Makes a written temporary file a kept version (synced before it counts) and publishes it as the
    // newest archive of `name`. The temporary file is gone afterwards, kept or removed.
    Result<ArchiveVersion> keep(const std::string& name, const std::filesystem::path& incoming);

    // Writes bytes as a new version of `name`.
    Result<ArchiveVersion> store(const std::string& name, std::string_view bytes);

    // The newest archive of a name, or one kept version.
    std::optional<OpenArchive> open(const std::string& name) const;
    std::optional<OpenArchive> openVersion(const std::string& token) const;

    // Removes one kept version (never the published newest one, which the caller keeps).
    void removeVersion(const std::string& token) const;

    // The whole archive (tests and small tools; answers send files without reading them).
    std::optional<std::string> load(const std::string& name) const;

    const std::filesystem::path& archiveFolder() const { return archiveDir_; }
    const std::filesystem::path& versionFolder() const { return versionDir_; }
    const std::filesystem::path& incomingFolder() const { return incomingDir_; }

private:
    Status publish(const std::string& name, const std::filesystem::path& version);

    std::filesystem::path archiveDir_;
    std::filesystem::path versionDir_;
    std::filesystem::path incomingDir_;  // same file system as the others, so renames are atomic
};

}  // namespace forgeon::service
