/*
 * Gives the profile a lasting identifier and finds the picture for a platform code. The first
 * request takes the device's identifier if it passes the check, otherwise draws a random one, and
 * writes the choice to the preferences; later requests return the stored text. The platform
 * functions are independent of this: a code becomes a resource name, which the current runtime
 * looks up.
 */
#include "storage/IdentityCommon.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "storage/PreferenceKeys.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <random>

namespace forgeon::storage {

bool IdentityCommon::isUsableDeviceIdentifier(std::string_view id) {
    // A hyphenated 36-character GUID passes this length test but fails the character test below.
    if (id.size() <= 10 || id.size() > 36) return false;
    // The identifier becomes part of every file name: anything but letters and digits could
    // split a name at "_" or leave the data folder.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::string IdentityCommon::generateIdentifier() {
    std::random_device seed;
    // Two draws fill the upper and lower halves of the 64-bit seed; the shift binds tighter than
    // `^`.
    std::mt19937_64 engine(static_cast<std::uint64_t>(seed()) << 32 ^ seed());
    // Both bounds are inclusive, hence the minus one: 62 characters give indices 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, kIdentifierAlphabet.size() - 1);
    std::string id(kGeneratedLength, ' ');
    for (char& c : id) c = kIdentifierAlphabet[pick(engine)];
    return id;
}

std::string IdentityCommon::getSetRandUniqueIdentifier() {
    auto& prefs = engine::Preferences::shared();
    // A stored value is returned as it is, without going through the device check.
    if (prefs.hasKey(PreferenceKeys::UNIQUE_IDENTIFIER)) return prefs.getString(PreferenceKeys::UNIQUE_IDENTIFIER);
    std::string id = engine::Device::uniqueIdentifier();
    if (!isUsableDeviceIdentifier(id)) id = generateIdentifier();
    if (auto written = prefs.setString(PreferenceKeys::UNIQUE_IDENTIFIER, id); !written)
        spdlog::error("identity: the unique identifier could not be stored: {}", written.error());
    return id;
}

int IdentityCommon::setPlayerDevicePlatfom() { return static_cast<int>(engine::Device::platformKind()); }

std::string_view IdentityCommon::platfomImageName(int _platform) {
    switch (_platform) {
        case 1: return "platformAndroid";
        case 2: return "platfomIOS";
        case 3: return "platformMac";
        case 4: return "platformWindows";
        case 5: return "platformWebGL";
        default: return "platformUnknown";
    }
}

std::shared_ptr<engine::Image> IdentityCommon::getPlatfomImage(int _platform) {
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    if (!runtime) return nullptr;
    return runtime->resources().picture(platfomImageName(_platform));
}

}  // namespace forgeon::storage
