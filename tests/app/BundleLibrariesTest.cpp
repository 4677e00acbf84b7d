// Which libraries a released bundle leaves to the player's desktop, and where the others come from.
#include "app/BundleLibraries.h"

#include <gtest/gtest.h>

#include <algorithm>

using forgeon::app::BundleLibraries;

namespace {

// Checks library names in both directions: true means the bundle leaves the library out and relies
// on the desktop, false means it is carried. A name wrongly taken for the base system would keep
// the program from starting on a desktop that lacks the library.
TEST(BundleLibraries, TheBaseSystemIsLeftToTheDesktopAndEverythingElseTravels) {
    const struct {
        const char* soname;
        bool base;
    } cases[] = {
        {"libc.so.6", true},          {"ld-linux-x86-64.so.2", true}, {"libm.so.6", true},
        {"libstdc++.so.6", true},     {"libgcc_s.so.1", true},        {"libGL.so.1", true},
        {"libEGL.so.1", true},        {"libgbm.so.1", true},          {"libdrm_amdgpu.so.1", true},
        {"libX11.so.6", true},        {"libXss.so.1", true},          {"libxcb-shm.so.0", true},
        {"libwayland-client.so.0", true}, {"libxkbcommon.so.0", true}, {"libasound.so.2", true},
        {"libpulse.so.0", true},
        // Not every desktop has these, however common.
        {"libSDL2-2.0.so.0", false},  {"libdecor-0.so.0", false},    {"libcurl.so.4", false},
        {"libz.so.1", false},         {"libsndio.so.7.0", false},    {"libGLEW.so.2.2", false},
        {"libcrypto.so.3", false},    {"libxml2.so.2", false},       {"libcap.so.2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(BundleLibraries::isBaseSystem(c.soname), c.base) << c.soname;
}

// Follows one library from a program to its package. /bin/ls serves as a program that needs
// libc.so.6; the package name libc6 is Debian's, so the test expects a system of that family.
TEST(BundleLibraries, ALibraryIsTracedToItsPackageAndAMissingProgramIsAnError) {
    const auto resolved = BundleLibraries::resolve("/bin/ls");
    ASSERT_TRUE(resolved) << resolved.error();
    const auto libc = std::find_if(resolved->begin(), resolved->end(), [](const auto& l) { return l.soname == "libc.so.6"; });
    ASSERT_NE(libc, resolved->end());
    const auto package = BundleLibraries::owningPackage(libc->path);
    ASSERT_TRUE(package) << package.error();
    EXPECT_EQ(*package, "libc6");

    // A path that does not exist comes back as a failed result that the caller has to test, not as
    // an empty list or name.
    EXPECT_FALSE(BundleLibraries::resolve("/nonexistent/program"));
    EXPECT_FALSE(BundleLibraries::owningPackage("/nonexistent/libnothing.so.1"));
}

}  // namespace
