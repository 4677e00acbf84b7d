#pragma once
// Stream helpers.

#include "engine/core/Result.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace forgeon::storage {

struct Extensions {
    static constexpr std::size_t kCopyBlock = 16384;
    // Copies `input` into `output` block by block until a read gives nothing; the number of
    // bytes copied, or a failure when the output refuses a block.
    static engine::Result<std::uint64_t> CopyTo(std::istream& input, std::ostream& output);
};

}  // namespace forgeon::storage
