#pragma once
// The message board's posts as the board route sees them.

#include "base/ServiceResult.h"

#include <cstddef>
#include <string>
#include <vector>

namespace forgeon::service {

struct ForumMessageRecord {
    std::string name;
    std::string country;
    std::string email;
    std::string avatar;
    std::string platform;
    std::string emoticon;
    std::string message;
};

class BoardStore {
public:
    virtual ~BoardStore() = default;
    virtual Status insertForumMessage(const ForumMessageRecord& message) = 0;
    // Every message, oldest first.
    virtual Result<std::vector<ForumMessageRecord>> forumMessages() = 0;
    // The newest `limit` messages, oldest of them first.
    virtual Result<std::vector<ForumMessageRecord>> latestForumMessages(std::size_t limit) = 0;
};

}  // namespace forgeon::service
