// Feeds arbitrary bytes to the game package reader: it must never crash or allocate beyond the
// input, and it must accept and refuse exactly what the storage layer's dictionary decoder does,
// with the same entries in the same order.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/GamePackageFile.h"
#include "storage/DictionaryCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto package = forgeon::editor::GamePackage::decode(bytes);
    auto dictionary = forgeon::storage::DictionaryCodec::decode(bytes);
    if (static_cast<bool>(package) != static_cast<bool>(dictionary)) std::abort();
    if (!package) return 0;
    if (package->entries() != dictionary->entries()) std::abort();
    // What was accepted is written back byte for byte the same way.
    if (forgeon::editor::GamePackageFile::encode(*dictionary) != forgeon::storage::DictionaryCodec::encode(*dictionary))
        std::abort();
    return 0;
}
