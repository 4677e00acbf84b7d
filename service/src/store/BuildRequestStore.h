#pragma once
// The recorded build requests as the request route and the mailer see them.

#include "base/ServiceResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forgeon::service {

struct BuildRequestRecord {
    std::string name;
    std::string dataFileName;
    std::string gameType;
    std::string country;
    std::string description;
    std::string sceneName;
    std::string uniqueId;
    std::string gameName;
    std::string userIcon;
    std::string jobdone;
    std::string builded;
    std::string email;
    std::int64_t createdAt = 0;  // seconds since the epoch, set when recorded
    std::string requester;       // address the request came from; ties it to that address's upload
    std::optional<std::int64_t> uploadId;  // the upload it follows, set when recorded
    std::string uploadToken;     // digest of the token its upload's answer carried; empty: tied by address
};

class BuildRequestStore {
public:
    virtual ~BuildRequestStore() = default;
    // Records a request and, in the same transaction, its build job; returns the request's id.
    virtual Result<std::int64_t> insertBuildRequest(const BuildRequestRecord& request) = 0;
    virtual Result<std::vector<BuildRequestRecord>> buildRequests() = 0;
    // Counts the confirmation mail of the newest request naming `email` that was recorded at or after
    // `since` (seconds since the epoch) and has had none yet; false when no such request is left.
    virtual Result<bool> claimRequestConfirmation(const std::string& email, std::int64_t since) = 0;
    // Time of the newest request of one player, if any.
    virtual Result<std::optional<std::int64_t>> lastBuildRequestTime(const std::string& uniqueId) = 0;
};

}  // namespace forgeon::service
