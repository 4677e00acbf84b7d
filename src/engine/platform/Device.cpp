/*
 * Tells which machine and platform the program runs on. Values set through configure win;
 * otherwise the identifier comes from the first source file that yields text, and the platform
 * from the compiler's macros. All calls share one state behind a mutex, which is held even while
 * the files are read.
 */
#include "engine/platform/Device.h"

#include "engine/core/ClassWideState.h"

#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct DeviceState {
    std::mutex mutex;
    DeviceOptions options;
    bool configured = false;
};

// Built on first use, so it is ready even for calls made during static initialization.
DeviceState& state() {
    static DeviceState s;
    return s;
}

// For two spaces, "ab12" and a newline, first is 2 and last is 5, so 4 characters are kept. A
// string of blanks alone gives an empty one.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// A file that cannot be opened leaves the line empty, which the caller takes as a cue to try the
// next source.
std::string readFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    // Identifier files are one short line; a huge or binary file is not an identifier.
    constexpr std::streamsize kMaxLine = 256;
    std::getline(in, line);
    if (static_cast<std::streamsize>(line.size()) > kMaxLine) return {};
    return trimmed(line);
}

}  // namespace

std::vector<std::filesystem::path> Device::defaultIdSources() {
    return {"/etc/machine-id", "/var/lib/dbus/machine-id"};
}

void Device::configure(DeviceOptions options) {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    if (options.idSources.empty()) options.idSources = defaultIdSources();
    s.options = std::move(options);
    s.configured = true;
}

void Device::resetForTests() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    s.options = {};
    s.configured = false;
}

std::string Device::uniqueIdentifier() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.options.deviceId) return *s.options.deviceId;
    // The list is empty until configure has run and again after a reset, so the defaults are
    // chosen here too.
    const auto sources = s.options.idSources.empty() ? defaultIdSources() : s.options.idSources;
    for (const auto& file : sources) {
        std::string id = readFirstLine(file);
        if (!id.empty()) return id;
    }
    return {};
}

PlatformKind Device::platformKind() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.options.platform) return *s.options.platform;
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__)
    return PlatformKind::MacOS;
#elif defined(_WIN32)
    return PlatformKind::Windows;
#elif defined(__EMSCRIPTEN__)
    return PlatformKind::WebGL;
#else
    // Desktop Linux ends up here, as no branch above tests for it.
    return PlatformKind::Other;
#endif
}

namespace {
// Back to the start after every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = ClassWideState::addService(&Device::resetForTests);
}  // namespace

}  // namespace engine
