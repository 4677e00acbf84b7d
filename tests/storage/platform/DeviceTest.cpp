/*
 * The device id and platform kind come from process-wide options that each test sets and the
 * fixture resets. A given id is used first; otherwise the listed files are tried in order.
 */
#include "engine/platform/Device.h"

#include "TempFolder.h"

namespace {

using engine::Device;
using engine::DeviceOptions;
using engine::PlatformKind;
using forgeon::testing::TempFolder;
using forgeon::testing::writeBytes;

class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override { Device::resetForTests(); }
    TempFolder dir;
};

TEST_F(DeviceTest, OverrideWins) {
    writeBytes(dir / "machine-id", "0123456789abcdef0123456789abcdef\n");
    // The file holds a usable id too, so the result shows which one takes precedence.
    Device::configure({.deviceId = "given", .platform = {}, .idSources = {dir / "machine-id"}});
    EXPECT_EQ(Device::uniqueIdentifier(), "given");
}

TEST_F(DeviceTest, FirstNonEmptySourceTrimmed) {
    // A lone line break is empty once trimmed, so the search moves on, just as it does for the
    // missing file.
    writeBytes(dir / "empty", "\n");
    writeBytes(dir / "second", "  3d1219c7c4c5404aaa1f6d2a48adfda4 \n");
    Device::configure({.deviceId = {}, .platform = {}, .idSources = {dir / "missing", dir / "empty", dir / "second"}});
    EXPECT_EQ(Device::uniqueIdentifier(), "3d1219c7c4c5404aaa1f6d2a48adfda4");
}

TEST_F(DeviceTest, NoSourceGivesEmpty) {
    Device::configure({.deviceId = {}, .platform = {}, .idSources = {dir / "missing"}});
    EXPECT_EQ(Device::uniqueIdentifier(), "");
}

TEST_F(DeviceTest, PlatformKindOfThisDesktopAndOverride) {
    EXPECT_EQ(Device::platformKind(), PlatformKind::Other);
    // The numeric values are pinned as well, so reordering the enumeration would fail here.
    EXPECT_EQ(static_cast<int>(Device::platformKind()), 0);
    Device::configure({.deviceId = {}, .platform = PlatformKind::Windows, .idSources = {}});
    EXPECT_EQ(static_cast<int>(Device::platformKind()), 4);
}

}  // namespace
