// Line-list bytes (level files, the race-done list, single-text files): any bytes give entries
// without line breaks, and writing the entries back and reading them again keeps every entry
// (a first entry that itself begins with a byte-order mark loses it, as any reader would).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/StorageCommon.h"

using forgeon::storage::StorageCommon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = StorageCommon::parseLines(text);
    for (const auto& e : entries) {
        if (e.find_first_of("\r\n") != std::string::npos) std::abort();
        (void)StorageCommon::getSplittedAfterFirstValueFromLine(e, '=');
    }
    const auto again = StorageCommon::parseLines(StorageCommon::joinLines(entries));
    if (again.size() != entries.size()) std::abort();
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (again[i] != entries[i]) std::abort();
    if (!entries.empty() && entries[0].rfind("\xEF\xBB\xBF", 0) != 0 && again[0] != entries[0]) std::abort();
    return 0;
}
