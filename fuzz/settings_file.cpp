// settings.json as found in the configuration folder: any bytes are either read or reported,
// never a crash, and every known key still answers (defaults at least).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "net/Settings.h"

namespace {

const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("forgeon-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = workFolder() / "settings.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    forgeon::net::Settings settings;
    const auto report = settings.loadFrom(workFolder());
    (void)report;
    for (const auto& [key, fallback] : forgeon::net::Settings::defaults()) (void)settings.get(key);
    (void)settings.serviceFolderUrl();
    return 0;
}
