/*
 * Exercises the Platform object without a real desktop: addresses are recorded instead of opened,
 * the clock can be replaced, and quit, pointer and screen state are plain values to read back. Two
 * tests use the platform of a TestWorld runtime and two a Platform on its own. Refused input must
 * leave the earlier state as it was, whether that is the list of addresses, the screen size or a
 * saved picture.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(Platform, HeadlessRunRecordsAddressesInsteadOfOpening) {
    testsupport::TestWorld world;
    Platform& p = world.runtime().platform();
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme is matched without regard to case, so HTTP passes. Other schemes, blanks, line
    // breaks and an address with nothing after the scheme are refused.
    const Case cases[] = {
        {"https://example.com/forgeon", true},
        {"HTTP://example.com", true},
        {"mailto:support@example.com?subject=Forgeon%20New", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(p.openUrl(c.url), c.accepted) << c.url;
    // Exact comparison: accepted addresses are kept in order and unchanged, upper case included,
    // and refused ones leave no entry.
    EXPECT_EQ(p.openedUrls(), (std::vector<std::string>{"https://example.com/forgeon", "HTTP://example.com",
                                                         "mailto:support@example.com?subject=Forgeon%20New"}));
}

TEST(Platform, ClockCanBePinned) {
    Platform p;
    // 2026-12-23 10:20:30.456 UTC; the broken-down local time keeps the milliseconds.
    auto t = Platform::Clock::time_point(std::chrono::milliseconds(1798021230456LL));
    p.setClock([t] { return t; });
    EXPECT_EQ(p.now(), t);
    // Only the milliseconds and the year are compared, because the hour and possibly the day
    // depend on the local time zone. The date lies far enough from New Year for the year to be the
    // same everywhere.
    EXPECT_EQ(p.localTime().millisecond, 456);
    EXPECT_EQ(p.localTime().year, 2026);
}

TEST(Platform, StateAndRefusals) {
    Platform p;
    EXPECT_STREQ(sandboxStateName(p.sandboxState()), "Unknown");
    EXPECT_TRUE(p.contentCacheReady());
    EXPECT_FALSE(p.quitRequested());
    // Only raises a flag that can be read back; the program goes on running.
    p.requestQuit();
    EXPECT_TRUE(p.quitRequested());
    p.setPointerLocked(true);
    p.setPointerVisible(false);
    EXPECT_TRUE(p.pointerLocked());
    EXPECT_FALSE(p.pointerVisible());
    EXPECT_THROW(p.setScreenSize(0, 10), std::invalid_argument);
    // The refused size changed nothing, not even the valid half of the pair: the width is still
    // the default.
    EXPECT_EQ(p.screenWidth(), 1280);
}

}  // namespace

namespace {
// With no source registered, the picture is the screen size times the multiplier: 1280 x 720
// doubled is 2560 x 1440. A registered source gets the multiplier and decides the size itself,
// here 4 * 3 = 12 wide.
TEST(Platform, ScreenCaptureUsesTheRegisteredSourceElseAPlainPicture) {
    testsupport::TestWorld world;
    Platform& p = world.runtime().platform();
    Image plain = p.captureScreen(2);
    EXPECT_EQ(plain.width(), 2560);
    EXPECT_EQ(plain.height(), 1440);
    EXPECT_EQ(p.captureScreen(0).width(), 1280) << "multipliers below 1 count as 1";
    int asked = 0;
    p.setScreenCapture([&](int m) {
        asked = m;
        return Image(4 * m, 2 * m, Color32{255, 0, 0, 255});
    });
    auto file = world.dataFolder() / "_Screenshot_1280_720_x_.png";
    ASSERT_TRUE(p.captureScreenToFile(file, 3));
    EXPECT_EQ(asked, 3);
    auto back = Image::loadFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 12);
    // PNG is lossless, so the colour must come back exactly.
    EXPECT_EQ(back->pixel32(0, 0), (Color32{255, 0, 0, 255}));
    // An empty image stands for a failed capture. It has to be noticed before the file is opened
    // for writing, or the earlier picture would be lost.
    p.setScreenCapture([](int) { return Image(); });
    EXPECT_FALSE(p.captureScreenToFile(file, 1));
    EXPECT_TRUE(Image::loadFile(file)) << "a failed capture leaves the earlier file";
}
}  // namespace
