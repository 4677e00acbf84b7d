#pragma once
// The profile's unique identifier and the device's platform code with its picture.

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Image;
}

namespace forgeon::storage {

class IdentityCommon {
public:
    static constexpr std::size_t kGeneratedLength = 36;
    static constexpr std::string_view kIdentifierAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    // The stored "UNIQUE_IDENTIFIER"; on first use the device identifier when it has 11 to 36
    // characters, all ASCII letters or digits, otherwise a generated one; stored before return.
    static std::string getSetRandUniqueIdentifier();
    // The platform code of the running device (0 to 5).
    static int setPlayerDevicePlatfom();
    // The platform picture for a code (1 to 5; every other value the unknown picture), from the
    // current runtime's resources; none when there is no runtime or the picture is missing.
    static std::shared_ptr<engine::Image> getPlatfomImage(int _platform);
    // The resource name of that picture.
    static std::string_view platfomImageName(int _platform);

    // Whether a device identifier may be used as the profile's identifier unchanged.
    static bool isUsableDeviceIdentifier(std::string_view id);
    // 36 characters drawn independently and uniformly from kIdentifierAlphabet.
    static std::string generateIdentifier();
};

}  // namespace forgeon::storage
