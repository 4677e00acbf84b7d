#pragma once
// The record of kept archive uploads: which version each is and who sent it.

#include "base/ServiceResult.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forgeon::service {

// One kept archive version and who sent it.
struct ArchiveUploadRecord {
    std::int64_t id = 0;
    std::string name;        // the name the client announced
    std::string version;     // the kept version's token in the archive store
    std::int64_t bytes = 0;
    std::string uploader;    // the sender's address
    std::string ownerToken;  // digest of the token its answer gave the sender (never the token itself)
};

class ArchiveUploadStore {
public:
    virtual ~ArchiveUploadStore() = default;
    // Records a kept upload; returns its id.
    virtual Result<std::int64_t> insertArchiveUpload(const ArchiveUploadRecord& upload) = 0;
    virtual Result<std::vector<ArchiveUploadRecord>> archiveUploads() = 0;
    // Marks the versions of `name` older than its newest `keep` as expired, except those a job that may
    // still run needs; returns their version tokens, for the store to remove.
    virtual Result<std::vector<std::string>> expireArchiveVersions(const std::string& name, std::size_t keep) = 0;
    virtual Result<std::optional<ArchiveUploadRecord>> archiveUpload(std::int64_t id) = 0;
};

}  // namespace forgeon::service
