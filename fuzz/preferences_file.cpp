// The preferences file as found on disk: any bytes load (as an empty store when unreadable)
// without a crash, and a store that loaded keeps its values through a rewrite.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Preferences.h"

namespace {

const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("forgeon-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = workFolder() / "preferences.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Preferences prefs(file);
    for (const auto& key : prefs.keys()) {
        (void)prefs.getString(key);
        (void)prefs.getInt(key);
    }
    if (!prefs.loadedFromCorruptFile()) {
        const auto keys = prefs.keys();
        if (!keys.empty() && prefs.setString(keys.front(), prefs.getString(keys.front())).ok()) {
            engine::Preferences again(file);
            if (again.keys() != keys) std::abort();
        }
    }
    std::error_code ec;
    std::filesystem::remove(workFolder() / "preferences.json.corrupt", ec);
    return 0;
}
