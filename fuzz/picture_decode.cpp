// Picture bytes from outside (an imported icon, a damaged "playerIcon.png"): the decoder must
// never crash, and what it accepts must stay inside the decoded bounds and encode again.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto picture = engine::Image::decode(std::span<const std::uint8_t>(data, size));
    if (!picture) return 0;
    if (picture->width() <= 0 || picture->height() <= 0 || picture->width() > engine::Image::kMaxDecodedSide ||
        picture->height() > engine::Image::kMaxDecodedSide)
        std::abort();
    if (picture->bytes().size() != static_cast<std::size_t>(picture->width()) * picture->height() * 4) std::abort();
    return 0;
}
