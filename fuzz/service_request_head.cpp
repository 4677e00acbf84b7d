// Request heads as a client may send them: any bytes, cut anywhere.
#include "HttpRequestHead.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    forgeon::service::HttpRequestHead head;
    const auto parsed = forgeon::service::parseRequestHead(bytes, 4096, head);
    if (parsed.status == forgeon::service::HeadStatus::Complete && (parsed.consumed > size || parsed.consumed > 4096))
        __builtin_trap();  // a head can only take bytes it was given, within the limit
    return 0;
}
