#pragma once

#include "ServiceResult.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace forgeon::service {

struct PlayerRecord {
    std::string name;
    std::string country;
    std::string uniqueId;
    std::string email;
    std::string avatar;
    std::string coins;
    std::string platform;
};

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
};

struct ForumMessageRecord {
    std::string name;
    std::string country;
    std::string email;
    std::string avatar;
    std::string platform;
    std::string emoticon;
    std::string message;
};

// Where a mail ended up.
enum class OutboxStatus { Kept, Sent, Failed };

struct OutboxRecord {
    std::string mailFrom;
    std::string mailFromName;
    std::string emailTo;
    std::string subject;
    std::string body;
    std::string imageBelow;
    OutboxStatus status = OutboxStatus::Kept;
};

enum class PlayerInsert { Inserted, NameTaken };

// The service's SQLite store. Every statement is prepared with bound values; one connection,
// serialised by a mutex, because the server answers on several threads.
class ServiceDatabase {
public:
    ServiceDatabase() = default;
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase&) = delete;
    ServiceDatabase& operator=(const ServiceDatabase&) = delete;

    // Opens (or creates) the file and its tables.
    Status open(const std::filesystem::path& file);

    Result<PlayerInsert> insertPlayer(const PlayerRecord& player);
    Result<std::vector<PlayerRecord>> players();

    Status insertBuildRequest(const BuildRequestRecord& request);
    Result<std::vector<BuildRequestRecord>> buildRequests();
    // Time of the newest request of one player, if any.
    Result<std::optional<std::int64_t>> lastBuildRequestTime(const std::string& uniqueId);

    Status insertForumMessage(const ForumMessageRecord& message);
    // Oldest first.
    Result<std::vector<ForumMessageRecord>> forumMessages();

    Result<std::int64_t> insertOutbox(const OutboxRecord& mail);
    Status setOutboxStatus(std::int64_t id, OutboxStatus status);
    Result<std::vector<OutboxRecord>> outbox();

private:
    Status execute(const char* sql);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

} // namespace forgeon::service
