// Unpacking an archive from outside bytes: never writes outside the target folder, never crashes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "net/SafePath.h"
#include "net/ZipArchive.h"

namespace {

// The static is set up on the first input and reused by later ones; the process id in the name
// keeps fuzzers running side by side out of each other's files.
const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("forgeon-fuzz-zip-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// Every regular file below `root` must lie inside `target`.
void checkNothingEscaped(const std::filesystem::path& root, const std::filesystem::path& target,
                         const std::filesystem::path& archive) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // This is purely lexical: below the target, root/target/a gives "a", while root/b gives
        // "../b" and aborts.
        const auto rel = it->path().lexically_relative(target);
        // The archive and the target folder itself belong directly under the root. Any other entry
        // there counts as an escape, a folder as much as a file.
        if (it->path() == archive || it->path() == target) continue;
        if (rel.empty() || *rel.begin() == "..") std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The joiner alone, on the raw bytes as a name.
    if (auto joined = forgeon::net::safeJoin("/base/dir", text)) {
        // Dots are resolved before comparing, so a joined /base/dir/a/../../x becomes /base/x and
        // shows up as "../x".
        const auto rel = joined->lexically_normal().lexically_relative("/base/dir");
        if (rel.empty() || *rel.begin() == "..") std::abort();
    }

    const auto root = workFolder();
    const auto archive = root / "in.zip";
    const auto target = root / "target";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    forgeon::net::ZipArchive::unpack(archive, target);
    checkNothingEscaped(root, target, archive);
    // The next input must start without a target, or leftovers of this archive would be checked
    // again.
    std::error_code ec;
    std::filesystem::remove_all(target, ec);
    return 0;
}
