#pragma once
// The registered players as the registration route sees them.

#include "base/ServiceResult.h"

#include <string>
#include <vector>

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

enum class PlayerInsert { Inserted, NameTaken };

class PlayerStore {
public:
    virtual ~PlayerStore() = default;
    // Durable once it returns; a name already taken is an answer, not a failure.
    virtual Result<PlayerInsert> insertPlayer(const PlayerRecord& player) = 0;
    virtual Result<std::vector<PlayerRecord>> players() = 0;
};

}  // namespace forgeon::service
