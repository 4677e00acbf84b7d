/*
 * Checks how a player identifier is chosen, stored and generated, and how platform codes map to
 * picture names. A device identifier is taken as it is when its length and characters fit;
 * otherwise a random one is generated, and either way the result goes into the preferences. From
 * then on the stored value wins over the device. Tests set the device first and then ask for the
 * identifier, because the first request decides it.
 */
#include "storage/IdentityCommon.h"
#include "storage/PreferenceKeys.h"

#include "TempFolder.h"

#include <set>

namespace {

using engine::Device;
using engine::Preferences;
using forgeon::storage::IdentityCommon;
using forgeon::storage::PreferenceKeys;

// Holds for 36 characters that all come from the alphabet: find_first_not_of returns npos when it
// meets no foreign character. A fitting 36-character device identifier passes too, so callers also
// compare with the device's value.
bool isGenerated(const std::string& id) {
    return id.size() == 36 && id.find_first_not_of(IdentityCommon::kIdentifierAlphabet) == std::string::npos;
}

class IdentityTest : public forgeon::testing::StorageFixture {
protected:
    void useDeviceId(std::string id) { Device::configure({.deviceId = std::move(id), .platform = {}, .idSources = {}}); }
};

TEST_F(IdentityTest, DeviceIdentifierIsUsedOnlyWhenItFits) {
    struct Case {
        std::string deviceId;
        bool usedAsIs;
    };
    // The rows bracket the accepted lengths: 10 is refused, 11 and 36 are accepted, 40 is refused.
    // The rows with "_", "/", dashes or a non-ASCII letter have a fitting length, so only their
    // characters can cause the refusal.
    const Case cases[] = {
        {"", false},
        {"abcdefghij", false},                                // 10
        {"abcdefghijk", true},                                // 11
        {"3d1219c7c4c5404aaa1f6d2a48adfda4", true},           // 32, a machine-id
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", true},       // 36
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", false},  // 40
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567_9", false},      // 36 with "_"
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567/9", false},      // 36 with a path separator
        {"3d1219c7-c4c5-404a-aa1f-6d2a48adfda4", false},      // 36, a UUID with dashes
        {"ÄBCDEFGHIJKLMNOPQRSTUVWXYZ01234567", false},        // non-ASCII letter
    };
    for (const auto& c : cases) {
        // Without this the identifier stored by the previous row would be returned, and the new
        // device identifier would never be looked at.
        Preferences::shared().deleteAll();
        useDeviceId(c.deviceId);
        std::string id = IdentityCommon::getSetRandUniqueIdentifier();
        if (c.usedAsIs) {
            EXPECT_EQ(id, c.deviceId);
        } else {
            EXPECT_TRUE(isGenerated(id)) << c.deviceId << " -> " << id;
            EXPECT_NE(id, c.deviceId);
        }
        EXPECT_EQ(Preferences::shared().getString(PreferenceKeys::UNIQUE_IDENTIFIER), id);
    }
}

TEST_F(IdentityTest, StoredIdentifierSurvivesADeviceChangeAndARestart) {
    useDeviceId("firstDevice12345");
    EXPECT_EQ(IdentityCommon::getSetRandUniqueIdentifier(), "firstDevice12345");
    useDeviceId("secondDevice6789");
    EXPECT_EQ(IdentityCommon::getSetRandUniqueIdentifier(), "firstDevice12345");
    // Drops the shared preferences object, so the last call can only find the identifier if it was
    // written to disk.
    Preferences::resetShared();
    EXPECT_EQ(IdentityCommon::getSetRandUniqueIdentifier(), "firstDevice12345");
}

TEST_F(IdentityTest, GeneratedIdentifiersDifferAndUseTheWholeAlphabet) {
    std::set<std::string> ids;
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = IdentityCommon::generateIdentifier();
        ASSERT_TRUE(isGenerated(id)) << id;
        ids.insert(id);
        seen.insert(id.begin(), id.end());
    }
    // The set drops duplicates, so a size of 200 means that no identifier came up twice.
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_EQ(seen.size(), 62u);  // 7200 draws miss one of 62 characters with negligible odds
}

TEST_F(IdentityTest, PlatformCodeAndPictureNames) {
    EXPECT_EQ(IdentityCommon::setPlayerDevicePlatfom(), 0);
    Device::configure({.deviceId = {}, .platform = engine::PlatformKind::Android, .idSources = {}});
    EXPECT_EQ(IdentityCommon::setPlayerDevicePlatfom(), 1);
    struct Case {
        int code;
        const char* picture;
    };
    // Codes outside 1 to 5, including negative ones, fall back to platformUnknown.
    const Case cases[] = {{1, "platformAndroid"}, {2, "platfomIOS"},     {3, "platformMac"},
                          {4, "platformWindows"}, {5, "platformWebGL"},  {0, "platformUnknown"},
                          {7, "platformUnknown"}, {-1, "platformUnknown"}};
    for (const auto& c : cases) EXPECT_EQ(IdentityCommon::platfomImageName(c.code), c.picture) << c.code;
}

TEST_F(IdentityTest, NoPictureWithoutARuntime) { EXPECT_EQ(IdentityCommon::getPlatfomImage(1), nullptr); }

}  // namespace
