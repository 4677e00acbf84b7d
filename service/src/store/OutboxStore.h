#pragma once
// The outbox: every mail the service sends is recorded here first, with where it ended up.

#include "base/ServiceResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace forgeon::service {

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

class OutboxStore {
public:
    virtual ~OutboxStore() = default;
    virtual Result<std::int64_t> insertOutbox(const OutboxRecord& mail) = 0;
    virtual Status setOutboxStatus(std::int64_t id, OutboxStatus status) = 0;
    virtual Result<std::vector<OutboxRecord>> outbox() = 0;
};

}  // namespace forgeon::service
