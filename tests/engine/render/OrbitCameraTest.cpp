// The orbit camera: where it stands for its values, and how a person's mouse and keys move it.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/OrbitCamera.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Puts one object with a Camera and an OrbitCamera into the world at fixed values the tests
// compute against: 40 from a target at (0, 0, -20), yaw 180, pitch 20. Input is queued first and
// takes effect when world.frames() runs, so a test must run a frame between queueing a move and
// checking it.
class Orbit : public ::testing::Test {
protected:
    testsupport::TestWorld world;
    OrbitCamera* orbit = nullptr;

    void SetUp() override {
        GameObject& o = world.runtime().createObject("Eye");
        o.addComponent<Camera>();
        orbit = &o.addComponent<OrbitCamera>();
        orbit->target = {0, 0, -20};
        orbit->distance = 40;
        orbit->yawDegrees = 180;
        orbit->pitchDegrees = 20;
        // The values above reach the transform when a frame runs; without this one, a test that
        // runs none itself would read a camera not yet placed.
        world.frames(1);
    }
    Input& input() { return world.runtime().input(); }
    Vec3 position() const { return orbit->transform().position; }
    // A drag with a held pointer button; `shift` holds Shift through it.
    void drag(int button, Vec2 travel, bool shift = false) {
        if (shift) input().queueKey(Key::LeftShift, true);
        // Press, travel and release get a frame each, so the button is already held when the
        // pointer moves. Shift is queued down ahead of the button and up after it, which covers
        // the whole drag.
        input().queuePointerButton(button, true);
        world.frames(1);
        input().queuePointerDelta(travel);
        world.frames(1);
        input().queuePointerButton(button, false);
        if (shift) input().queueKey(Key::LeftShift, false);
        world.frames(1);
    }
};

TEST_F(Orbit, StandsAtItsDistanceLookingAtTheTarget) {
    const Vec3 toTarget = orbit->target - position();
    EXPECT_NEAR(toTarget.length(), 40.0f, 1e-3f);
    // Both vectors have length 1, so the dot product is the cosine of the angle between them; a
    // tolerance of 1e-4 lets them part by about 0.8 of a degree.
    EXPECT_NEAR(Vec3::dot(toTarget.normalized(), orbit->transform().rotation * Vec3::forward()), 1.0f, 1e-4f);
    // The target lies at height 0, so the camera's height is the raise itself: 40 * sin(20
    // degrees) is about 13.68.
    EXPECT_NEAR(position().y, 40.0f * std::sin(20.0f * kDegToRad), 1e-3f) << "raised by its pitch";
    EXPECT_GT(position().z, orbit->target.z) << "yaw 180 stands on the +Z side looking along -Z";
}

TEST_F(Orbit, APersonsMovesTurnPanAndZoomIt) {
    struct Case {
        const char* what;
        std::function<void()> act;
        // A false here is a demand too: the case fails if that value moves.
        bool turns, pans, zooms;
    };
    const Case cases[] = {
        {"right-drag", [&] { drag(1, {60, 0}); }, true, false, false},
        {"Shift+right-drag", [&] { drag(1, {60, 30}, true); }, false, true, false},
        {"middle-drag", [&] { drag(2, {-40, 10}); }, false, true, false},
        {"wheel", [&] { input().queueWheel(2); world.frames(1); }, false, false, true},
        {"W held", [&] { input().queueKey(Key::W, true); world.frames(10); input().queueKey(Key::W, false); world.frames(1); },
         false, true, false},
        {"left-drag (that is for clicking)", [&] { drag(0, {80, 40}); }, false, false, false},
        // Ctrl+S saves: neither the S held with Control nor the S still held after it is let go walks.
        {"Ctrl+S held",
         [&] {
             input().queueKey(Key::LeftControl, true);
             input().queueKey(Key::S, true);
             world.frames(5);
             input().queueKey(Key::LeftControl, false);
             world.frames(5);
             input().queueKey(Key::S, false);
             world.frames(1);
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        // The cases share one camera and leave it where they moved it, so the values to compare
        // with are taken afresh before each act.
        const float yaw = orbit->yawDegrees, pitch = orbit->pitchDegrees, distance = orbit->distance;
        const Vec3 target = orbit->target;
        c.act();
        EXPECT_EQ(orbit->yawDegrees != yaw || orbit->pitchDegrees != pitch, c.turns) << c.what;
        EXPECT_EQ(Vec3::distance(orbit->target, target) > 1e-3f, c.pans) << c.what;
        EXPECT_EQ(orbit->distance != distance, c.zooms) << c.what;
        EXPECT_NEAR(Vec3::distance(position(), orbit->target), orbit->distance, 1e-3f) << c.what << ": placed after";
    }
}

TEST_F(Orbit, WKeyMovesTowardsWhereItLooksAndZoomStaysInItsLimits) {
    const Vec3 before = orbit->target;
    input().queueKey(Key::W, true);
    world.frames(30);
    input().queueKey(Key::W, false);
    world.frames(1);
    EXPECT_LT(orbit->target.z, before.z - 1.0f) << "looking along -Z, forward is -Z";
    EXPECT_NEAR(orbit->target.y, before.y, 1e-4f) << "over the ground";
    // No frame runs between these calls and the checks, so the limits must hold inside zoom() and
    // orbit() themselves. The exact comparisons show that a value stops on its limit and not
    // merely near it.
    for (int i = 0; i < 40; ++i) orbit->zoom(3);
    EXPECT_EQ(orbit->distance, orbit->minDistance);
    for (int i = 0; i < 80; ++i) orbit->zoom(-3);
    EXPECT_EQ(orbit->distance, orbit->maxDistance);
    orbit->orbit(0, 10000);
    EXPECT_EQ(orbit->pitchDegrees, orbit->maxPitchDegrees);
}

TEST_F(Orbit, LeavesThePointerToControlsAndToOtherCameras) {
    GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
    ui::panel(canvas, "Panel", ui::Place::fill(), Color::white());
    // The panel fills the canvas, so this point lies on it, and the drag and the wheel below start
    // from here.
    input().queuePointerMove({640, 360});
    const float yaw = orbit->yawDegrees, distance = orbit->distance;
    drag(1, {80, 0});
    input().queueWheel(3);
    world.frames(1);
    EXPECT_EQ(orbit->yawDegrees, yaw) << "a drag that starts on a panel";
    EXPECT_EQ(orbit->distance, distance) << "the wheel over a panel";
    // With the canvas gone, the panel can no longer be what holds the camera still, so the last
    // check is about the other camera alone.
    world.runtime().destroy(canvas);
    world.frames(1);
    // A camera of higher depth is the one looked through: this one stays.
    world.runtime().createObject("Other").addComponent<Camera>().depth = 5;
    world.frames(1);
    drag(1, {80, 0});
    EXPECT_EQ(orbit->yawDegrees, yaw);
}

TEST_F(Orbit, ATourTurnsItInRealTimeEvenWhilePaused) {
    orbit->personControls = false;
    orbit->autoOrbitDegreesPerSecond = 10;
    Time::setTimeScale(0);
    const float yaw = orbit->yawDegrees;
    world.frames(60);
    // 60 frames at 10 degrees a second are expected to give 10 degrees, so a frame counts as 1/60
    // s. Adding 360 before fmod copes with a yaw that wraps: from 355 to 5 gives -350 + 360 = 10.
    EXPECT_NEAR(std::fmod(orbit->yawDegrees - yaw + 360.0f, 360.0f), 10.0f, 0.5f);
    drag(1, {100, 0});
    // drag() runs three frames and the tour goes on through them: 3/60 s at 10 degrees a second
    // adds 0.5.
    EXPECT_NEAR(std::fmod(orbit->yawDegrees - yaw + 360.0f, 360.0f), 10.5f, 0.5f) << "not steered during a tour";
    // The scale is set through a static call and would outlast this test, leaving time stopped for
    // the ones that run after it.
    Time::setTimeScale(1);
}

}  // namespace
