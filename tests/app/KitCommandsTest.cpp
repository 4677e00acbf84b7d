/*
 * Checks the script commands that aim, shoot and count in the kit demo: look, bearing, mouse,
 * repeat with until, and the expect forms count, alive, near and text. The fixture opens the demo
 * arena afresh for each test, which feeds script text to the harness and reads the exit code, the
 * error text or the player's own aim. Exit code 0 means that the lines held, 1 that one failed
 * while running and 2 that the script did not load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "ScriptHarness.h"
#include "engine/core/Runtime.h"
#include "kit/FpsPlayer.h"
#include "scenes/SceneRegistration.h"
#include "scenes/demo/KitDemoScene.h"

namespace {

// The kit demo arena, opened directly, with the kit commands run against it.
class KitCommands : public ::testing::Test {
protected:
    // The harness member is complete before this body runs, so its world is already current. The
    // scene is opened by name, so registration has to come first.
    KitCommands() {
        forgeon::scenes::registerAll(rt());
        rt().loadSceneNow(forgeon::scenes::kKitDemoSceneName);
    }
    engine::Runtime& rt() { return h.world.runtime(); }
    kit::FpsPlayer& player() { return *kit::FpsPlayer::find(); }
    apptest::ScriptHarness h;
};

TEST_F(KitCommands, LookTurnsTheViewToTheNearestLivingMatch) {
    auto r = h.run("look Walker\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The look command aims 0.9 above the object's origin, not at the origin. The bearing test
    // below uses the same offset, so the three must change together.
    const engine::Vec3 walker = engine::find("Walker")->worldPosition() + engine::Vec3{0, 0.9f, 0};
    const engine::Vec3 want = (walker - player().eyePosition()).normalized();
    // The dot product of two unit vectors is 1 only when they point the same way; a tolerance of
    // 1e-4 allows about 0.8 degrees.
    EXPECT_NEAR(engine::Vec3::dot(player().aimDirection(), want), 1.0f, 1e-4f);
}

TEST_F(KitCommands, LookWithNoLivingMatchLeavesTheViewAndGoesOn) {
    const engine::Vec3 before = player().aimDirection();
    // The second line shows that the script went on after the look that matched nothing.
    auto r = h.run("look Nobody\nexpect count Walker 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(player().aimDirection(), before);
}

struct CheckCase {
    const char* script;
    int exitCode;
    const char* err;  // expected in the error output
};

class KitChecks : public KitCommands, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(KitChecks, SayWhatTheyFound) {
    auto r = h.run(GetParam().script);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
    EXPECT_NE(r.err.find(GetParam().err), std::string::npos) << r.err;
}

// The pickup lies 5.00 m from the player, so a limit of 5 holds and 4.5 fails with the measured
// distance. The middle button is rejected when the script is loaded, hence 2 instead of 1.
INSTANTIATE_TEST_SUITE_P(
    Table, KitChecks,
    ::testing::Values(CheckCase{"expect count Walker 1\nexpect alive Walker 1\nexpect alive Player 1\n", 0, ""},
                      CheckCase{"expect count Walker 2\n", 1, "found 1 active"},
                      CheckCase{"expect count Nobody 0\nexpect alive Nobody 0\n", 0, ""},
                      CheckCase{"expect near PickupAssaultRifle 5\n", 0, ""},
                      CheckCase{"expect near PickupAssaultRifle 4.5\n", 1, "the player is 5.00 m away"},
                      CheckCase{"expect near Nobody 4\n", 1, "no object 'Nobody' in the scene"},
                      CheckCase{"mouse middle down\n", 2, "expected left|right, found 'middle'"}));

// The repeat ends as soon as no walker lives; 200 passes are only the upper bound, and reaching it
// would fail the script. Afterwards count still finds the body that alive no longer counts.
TEST_F(KitCommands, TheMouseFiresAndADeadEnemyIsNoLongerAlive) {
    auto r = h.run(
        "look Walker\n"
        "repeat 200 until alive Walker 0\n"
        "  look Walker\n"
        "  mouse left tap\n"
        "end\n"
        "expect count Walker 1\n"  // the body stays while it is seen
        "expect text TextDeathReports 0\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(KitCommands, AnUntilThatNeverHoldsNamesItsRepeatLine) {
    auto r = h.run("frames 1\nrepeat 3 until alive Walker 0\n  frames 1\nend\n");
    EXPECT_EQ(r.exitCode, 1);
    // The leading 2 is the line of the repeat, not of the frames line inside it or of its end.
    EXPECT_NE(r.err.find("2: repeat 3 until alive Walker 0: the condition never held in 3 passes: found 1 living"),
              std::string::npos)
        << r.err;
}

TEST_F(KitCommands, BearingSaysWhichWayAndHowFarToTurnAndIsLevelOnceLooking) {
    auto r = h.run("bearing Walker\nlook Walker\nbearing Walker\nbearing Nobody\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The second pair of angles starts at 1, outside the tolerance of 0.15 used below, so values
    // that were never filled in cannot pass as level.
    float right0 = 0, up0 = 0, metres0 = 0, right1 = 1, up1 = 1, metres1 = 0;
    char none[16] = {};
    ASSERT_EQ(std::sscanf(r.out.c_str(), "bearing Walker %f %f %f\nbearing Walker %f %f %f\nbearing Nobody %15s", &right0,
                          &up0, &metres0, &right1, &up1, &metres1, none),
              7)
        << r.out;
    EXPECT_STREQ(none, "none");
    EXPECT_NEAR(right1, 0.0f, 0.15f);
    EXPECT_NEAR(up1, 0.0f, 0.15f);
    const engine::Vec3 walker = engine::find("Walker")->worldPosition() + engine::Vec3{0, 0.9f, 0};
    const engine::Vec3 to = walker - player().eyePosition();
    EXPECT_NEAR(metres0, std::sqrt(to.x * to.x + to.z * to.z), 0.01f);  // along the ground
    EXPECT_NEAR(metres1, metres0, 0.01f);
    // The player starts looking straight along +z; the walker stands 4 m to the left, 16 m on.
    EXPECT_LT(right0, -5.0f);
    // Bearings are in degrees from the view direction, negative to the left. With x = -4 and z =
    // 16, atan2 gives about -14.0.
    EXPECT_NEAR(right0, std::atan2(to.x, to.z) * 57.29578f, 0.2f);
}

}  // namespace
