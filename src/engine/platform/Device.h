#pragma once
// What the running device says about itself: its unique identifier and its platform kind.
// Both can be overridden (--device-id, tests) so every run can be reproduced.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Platform kinds with the codes the application stores and sends.
enum class PlatformKind : int {
    Other = 0,    // Linux, consoles, anything else
    Android = 1,
    IPhone = 2,   // iPhone and iPad
    MacOS = 3,
    Windows = 4,
    WebGL = 5,    // browser
};

struct DeviceOptions {
    std::optional<std::string> deviceId;          // --device-id; used exactly as given
    std::optional<PlatformKind> platform;         // pretend to be another platform (tests)
    std::vector<std::filesystem::path> idSources; // files tried in order for the identifier
};

class Device {
public:
    static void configure(DeviceOptions options);
    static void resetForTests();

    // The override when one is set, otherwise the first non-empty line of the first readable
    // identifier source (/etc/machine-id, then /var/lib/dbus/machine-id); empty when none is.
    static std::string uniqueIdentifier();
    // The kind of this build's platform unless overridden; this desktop build is Other.
    static PlatformKind platformKind();

    static std::vector<std::filesystem::path> defaultIdSources();
};

}  // namespace engine
