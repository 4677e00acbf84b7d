/*
 * Checks the text rules around a build job through plain function calls, with no database or
 * running service. A request's description is a run of KEY=VALUE pieces joined by $, and from it
 * come the platform, the first state and the wording shown in public. State names must survive the
 * trip to text and back, and a bundle name is judged by its text alone.
 */
#include "builds/BuildJob.h"
#include "builds/BuildPages.h"

#include <gtest/gtest.h>

namespace forgeon::service::testing {
namespace {

TEST(BuildJobTest, ThePlatformIsTheLeadingTypePiece) {
    // The match is exact and bound to the front: lower case, a longer word such as LINUXX, an
    // empty value or a TYPE piece in second place gives no platform.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"TYPE=LINUX$SANDBOX=Unknown$GENERIC=NULL$NONE=N", "LINUX"},
        {"TYPE=APK$SANDBOX=Unknown$GRANDLE=N", "APK"},
        {"TYPE=WIN", "WIN"},
        {"TYPE=MAC$MACSTORE=Y", "MAC"},
        {"TYPE=IOS$NONE=N", "IOS"},
        {"TYPE=WEB$SANDBOX=Unknown$GENERIC=NULL$NONE=N", "WEB"},
        {"TYPE=linux$NONE=N", std::nullopt},
        {"TYPE=LINUXX$NONE=N", std::nullopt},
        {"TYPE=$NONE=N", std::nullopt},
        {"SANDBOX=Unknown$TYPE=LINUX", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [description, platform] : cases) {
        SCOPED_TRACE(description);
        EXPECT_EQ(platformOfDescription(description), platform);
    }
}

TEST(BuildJobTest, ANewRequestStartsQueuedWaitingOrFailed) {
    EXPECT_EQ(initialBuildState("TYPE=LINUX$NONE=N", true, "a.zip").state, BuildState::Queued);
    EXPECT_EQ(initialBuildState("TYPE=WEB$NONE=N", true, "a.zip").state, BuildState::Queued);
    // IOS is a known platform, so its request is kept as Waiting; PS5 below is unknown and fails
    // with one fault.
    EXPECT_EQ(initialBuildState("TYPE=IOS$NONE=N", true, "a.zip").state, BuildState::Waiting);
    const auto unknown = initialBuildState("TYPE=PS5", true, "a.zip");
    EXPECT_EQ(unknown.state, BuildState::Failed);
    ASSERT_EQ(unknown.faults.size(), 1u);
    // A missing archive is named, whatever the platform.
    const auto missing = initialBuildState("TYPE=IOS", false, "uid_Game_KelCompressed.zip");
    EXPECT_EQ(missing.state, BuildState::Failed);
    // Fatal on purpose, since faults[0] is read next.
    ASSERT_EQ(missing.faults.size(), 1u);
    EXPECT_NE(missing.faults[0].find("uid_Game_KelCompressed.zip"), std::string::npos);
}

TEST(BuildJobTest, ThePublicDescriptionHidesOnlyTheAddress) {
    EXPECT_EQ(publicDescription("TYPE=WIN$SANDBOX=Unknown$GENERIC=NULL$IPADDR=203.0.113.7$VERSION=1.0$BUILD=3"),
              "TYPE=WIN$SANDBOX=Unknown$GENERIC=NULL$IPADDR=(not listed)$VERSION=1.0$BUILD=3");
    // The address piece may also come last, with no $ after it; without such a piece the text
    // comes back unchanged.
    EXPECT_EQ(publicDescription("TYPE=WIN$IPADDR=203.0.113.7"), "TYPE=WIN$IPADDR=(not listed)");
    EXPECT_EQ(publicDescription("TYPE=WIN$NONE=N"), "TYPE=WIN$NONE=N");
}

TEST(BuildJobTest, StateNamesReadBack) {
    for (auto state : {BuildState::Queued, BuildState::Checking, BuildState::Building, BuildState::Ready,
                       BuildState::Failed, BuildState::Waiting})
        EXPECT_EQ(buildStateFromName(buildStateName(state)), state);
    EXPECT_EQ(buildStateFromName("done"), std::nullopt);
}

TEST(BuildJobTest, OnlyPlainBundleNamesAreServed) {
    // A good name is a single path component that does not start with a dot; even a newline after
    // the right ending is refused.
    const std::pair<const char*, bool> cases[] = {
        {"Castle-linux-x86_64.tar.gz", true}, {"a_b.c-linux-x86_64.tar.gz", true},
        {".hidden.tar.gz", false},            {".tar.gz", false},
        {"Castle.zip", false},                {"../Castle.tar.gz", false},
        {"sub/Castle.tar.gz", false},         {"Cas tle.tar.gz", false},
        {"Castle.tar.gz\n", false},           {"", false},
    };
    for (const auto& [name, plain] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(BuildPages::isBundleName(name), plain);
    }
}

}  // namespace
}  // namespace forgeon::service::testing
