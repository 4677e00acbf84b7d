// Feeds arbitrary bytes to the edit journal decoder: it must never crash or allocate beyond the
// input, and what it keeps must re-encode to a journal that decodes whole and unchanged.
#include "storage/formats/EditJournalFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using forgeon::storage::EditJournalFormat;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = EditJournalFormat::decode(bytes);
    if (!decoded) return 0;
    auto again = EditJournalFormat::decode(EditJournalFormat::encode(decoded->content));
    if (!again || again->tornTail || !(again->content == decoded->content)) std::abort();
    return 0;
}
