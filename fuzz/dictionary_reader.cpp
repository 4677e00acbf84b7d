// Feeds arbitrary bytes to the dictionary decoder: it must never crash, allocate beyond the
// input, or accept bytes that do not re-encode to a decodable dictionary.
#include "storage/DictionaryCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = forgeon::storage::DictionaryCodec::decode(bytes);
    if (!decoded) return 0;
    // What was accepted must survive a round trip unchanged.
    auto again = forgeon::storage::DictionaryCodec::decode(forgeon::storage::DictionaryCodec::encode(*decoded));
    if (!again || !(*again == *decoded)) std::abort();
    return 0;
}
