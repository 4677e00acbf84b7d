// Reading a directory stream from outside bytes: never trusts a length, never writes outside the
// target folder, never crashes. The first byte chooses whether the rest is the decompressed
// content (compressed here first) or the raw file.
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "net/DirectoryStream.h"

namespace {

const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("forgeon-fuzz-stream-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto root = workFolder();
    const auto file = root / "in.stream";
    const auto target = root / "target";
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        gzFile gz = gzopen(file.c_str(), "wb1");
        if (gz == nullptr) return 0;
        if (!body.empty()) gzwrite(gz, body.data(), static_cast<unsigned>(body.size()));
        gzclose(gz);
    } else {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
    }
    // Refusing the stream is an outcome like any other; what matters is where its files landed.
    (void)forgeon::net::DirectoryStream::read(file, target, {});
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path() == file || it->path() == target) continue;
        const auto rel = it->path().lexically_relative(target);
        if (rel.empty() || *rel.begin() == "..") std::abort();
    }
    std::filesystem::remove_all(target, ec);
    return 0;
}
