// Feeds arbitrary bytes to the game package reader (the dictionary codec under the package's
// level rules): it must never crash or allocate beyond the input, every level it lists must give
// entries, and what it accepts must be written back to bytes that read the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/DictionaryCodec.h"
#include "storage/formats/GamePackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using forgeon::storage::DictionaryCodec;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto dictionary = DictionaryCodec::decode(bytes);
    if (!dictionary) return 0;
    const forgeon::storage::GamePackage package(std::move(*dictionary));
    for (const auto& level : package.levels())
        if (package.levelEntries(level.sceneType, level.level).empty()) std::abort();
    (void)package.totalLevels();
    auto again = DictionaryCodec::decode(DictionaryCodec::encode(package.entries()));
    if (!again || !(*again == package.entries())) std::abort();
    return 0;
}
