/*
 * Copies one stream to another block by block and returns the number of bytes written, or a
 * failure once the output refuses a block.
 */
#include "storage/Extensions.h"

#include <vector>

namespace forgeon::storage {

engine::Result<std::uint64_t> Extensions::CopyTo(std::istream& input, std::ostream& output) {
    std::vector<char> block(kCopyBlock);
    std::uint64_t total = 0;
    for (;;) {
        input.read(block.data(), static_cast<std::streamsize>(block.size()));
        std::streamsize got = input.gcount();
        // The last block is usually short and sets failbit, so the loop goes by the byte count,
        // not the stream state.
        if (got <= 0) break;
        output.write(block.data(), got);
        if (!output) return engine::Result<std::uint64_t>::failure("the output refused a block after " +
                                                                   std::to_string(total) + " bytes");
        total += static_cast<std::uint64_t>(got);
    }
    return total;
}

}  // namespace forgeon::storage
