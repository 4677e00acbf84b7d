/*
 * Drives a character controller over boxes and ramps and checks where it stands, climbs, slides
 * and stops. The fixture lays a ground with its top at y = 0 and creates walkers, whose component
 * turns a walking speed and gravity into one controller move per frame. Tests first let the walker
 * settle, then set its walk, run the world and read the object's position. One test switches the
 * walker off and calls move itself.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace physicstest;

namespace {

// A walker with its feet at its object's position, moved by a person's walk and gravity.
class Walker : public Component {
public:
    Vec3 walk;  // metres per second along the ground
    float fallSpeed = 0;
    // Set by the fixture's walker function before the first frame; update uses it without a check.
    CharacterController* cc = nullptr;
    void update() override {
        const float dt = Time::deltaTime();
        // In the air the speed grows with gravity, about 9.81 m/s for each second of falling.
        // Landing sets it back to 1, so a later fall does not begin with the old speed.
        fallSpeed = cc->isGrounded() ? 1.0f : fallSpeed + 9.81f * dt;  // a little push keeps it on the ground
        cc->move((walk + Vec3{0, -fallSpeed, 0}) * dt);
    }
};

class CharacterField : public ::testing::Test {
protected:
    void SetUp() override { boxGround(rt()); }
    Runtime& rt() { return world.runtime(); }
    Walker& walker(Vec3 feet) {
        GameObject& o = rt().createObject("Player");
        o.transform.position = feet;
        auto& cc = o.addComponent<CharacterController>();
        cc.radius = 0.4f;
        cc.height = 1.8f;
        // Half of the 1.8 m height, which puts the bottom of the capsule at the object's position.
        // The height checks in the tests rely on that.
        cc.center = {0, 0.9f, 0};
        auto& w = o.addComponent<Walker>();
        w.cc = &cc;
        return w;
    }
    // A ramp rising along +x at `degrees`, starting at x = 2.
    void ramp(float degrees) {
        GameObject& r = box(rt(), "Ramp", {}, {10, 0.2f, 6});
        const float a = degrees * kDegToRad;
        // Turning about the z axis lifts the +x end. The slab is 10 m long, so its centre lies 5 m
        // up the slope: at 20 degrees that is x = 2 + 4.70 and y = 1.71 - 0.09, the last term
        // taking off half the thickness.
        r.transform.rotation = Quat::angleAxis(degrees, Vec3::forward());
        // The slab's top-left edge starts at the ground at x = 2.
        r.transform.position = {2 + 5 * std::cos(a), 5 * std::sin(a) - 0.1f * std::cos(a), 0};
    }
    testsupport::TestWorld world;
};

TEST_F(CharacterField, StandsOnTheGround) {
    Walker& w = walker({0, 1, 0});
    world.seconds(1);
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(w.gameObject().transform.position.y, 0, 0.05f);
}

// A move with an upward part (a jump's rise) keeps the height it gains, up to a ceiling.
TEST_F(CharacterField, AnUpwardMoveRisesUntilACeilingStopsIt) {
    Walker& w = walker({0, 0, 0});
    world.seconds(0.3);
    // With the component off, its own downward moves cannot mix with the direct calls below.
    w.setEnabled(false);
    EXPECT_EQ(w.cc->move({0.2f, 0.5f, 0}) & CollidedAbove, 0u);
    EXPECT_NEAR(w.gameObject().transform.position.y, 0.5f, 0.01f);
    EXPECT_NEAR(w.gameObject().transform.position.x, 0.2f, 0.01f);
    EXPECT_FALSE(w.cc->isGrounded()) << "in the air";
    // The underside is at 2.9, so a head 1.8 m above the feet stops them at about 1.1. Unhindered,
    // the 2 m move would take them from 0.5 to 2.5.
    box(rt(), "Ceiling", {0, 3.0f, 0}, {4, 0.2f, 4});
    EXPECT_NE(w.cc->move({0, 2, 0}) & CollidedAbove, 0u);
    EXPECT_LT(w.gameObject().transform.position.y + 1.8f, 2.9f + 1e-3f) << "the head stops under the ceiling";
    EXPECT_GT(w.gameObject().transform.position.y, 1.0f);
}

TEST_F(CharacterField, ClimbsASmallStepButNotAHighOne) {
    // The step's top is at 0.25 and the ledge's at 0.6, on either side of the height the
    // controller can climb. They stand in separate lanes, at z = 0 and z = 6.
    box(rt(), "Step", {3, 0.125f, 0}, {2, 0.25f, 4});
    box(rt(), "Ledge", {3, 0.3f, 6}, {2, 0.6f, 4});
    Walker& low = walker({0, 0, 0});
    world.seconds(0.2);
    low.walk = {3, 0, 0};
    world.seconds(1.2);
    EXPECT_GT(low.gameObject().transform.position.x, 2.5f);
    EXPECT_NEAR(low.gameObject().transform.position.y, 0.25f, 0.05f) << "on top of the step";
    EXPECT_TRUE(low.cc->isGrounded());

    Walker& high = walker({0, 0, 6});
    world.seconds(0.2);
    high.walk = {3, 0, 0};
    world.seconds(1.2);
    // The ledge begins at x = 2 and the capsule's radius is 0.4, so the centre should stop near
    // 1.6.
    EXPECT_LT(high.gameObject().transform.position.x, 2.0f - 0.35f) << "stopped at the ledge";
    EXPECT_NEAR(high.gameObject().transform.position.y, 0, 0.05f);
    EXPECT_TRUE(high.cc->collisionFlags() & CollidedSides);
}

struct SlopeCase {
    float degrees;
    bool climbs;
};

class CharacterSlope : public CharacterField, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(CharacterSlope, WalksUpSlopesUpToTheLimit) {
    ramp(GetParam().degrees);
    Walker& w = walker({0, 0, 0});
    world.seconds(0.2);
    w.walk = {3, 0, 0};
    world.seconds(2.5);
    const Vec3 p = w.gameObject().transform.position;
    if (GetParam().climbs) {
        EXPECT_GT(p.x, 5.0f);
        // The ramp's surface rises from x = 2, so at 20 degrees and x = 6 the feet should be about
        // 4 * 0.364 = 1.46 m up.
        EXPECT_NEAR(p.y, (p.x - 2) * std::tan(GetParam().degrees * kDegToRad), 0.3f) << "on the ramp";
    } else {
        EXPECT_LT(p.x, 2.5f);
        EXPECT_LT(p.y, 0.5f);
    }
}

// The slope limit lies between 35 and 60 degrees. The name function yields test names such as
// 20deg.
INSTANTIATE_TEST_SUITE_P(Ramps, CharacterSlope, ::testing::Values(SlopeCase{20, true}, SlopeCase{35, true}, SlopeCase{60, false}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.degrees)) + "deg"; });

TEST_F(CharacterField, NeverPassesThroughAWallHoweverFastItRuns) {
    box(rt(), "Wall", {5, 1.5f, 0}, {0.2f, 3, 10});
    Walker& w = walker({0, 0, 0});
    world.seconds(0.2);
    // At 400 m/s the walker would cover the 4.5 m to contact in about a hundredth of a second, so
    // checking only the end of each move could miss the 0.2 m thick wall.
    for (float speed : {2.0f, 30.0f, 400.0f}) {
        w.gameObject().transform.position = {0, 0, 0};
        w.walk = {speed, 0, 0};
        world.seconds(3);
        // The wall's near face is at 5 - 0.1 = 4.9, and the radius of 0.4 leaves the centre at 4.5
        // at most, plus 1 cm of tolerance.
        EXPECT_LT(w.gameObject().transform.position.x, 5 - 0.1f - 0.4f + 0.01f) << speed;
        EXPECT_GT(w.gameObject().transform.position.x, 4.3f) << speed;
    }
}

TEST_F(CharacterField, SlidesAlongAWallItWalksIntoAtAnAngle) {
    box(rt(), "Wall", {5, 1.5f, 0}, {0.2f, 3, 40});
    Walker& w = walker({0, 0, 0});
    world.seconds(0.2);
    w.walk = {3, 0, 3};
    world.seconds(3);
    EXPECT_LT(w.gameObject().transform.position.x, 4.5f);
    // Three seconds at 3 m/s would give 9 m along z without the wall, so little of that may be
    // lost to contact. The wall reaches z = 20, so the walker cannot run past its end.
    EXPECT_GT(w.gameObject().transform.position.z, 7.0f) << "kept going along the wall";
}

TEST_F(CharacterField, FallsOffAnEdgeAndRaysSeeTheCapsule) {
    box(rt(), "Table", {0, 1, 0}, {2, 2, 2});
    Walker& w = walker({0, 2.5f, 0});
    world.seconds(0.5);
    EXPECT_NEAR(w.gameObject().transform.position.y, 2, 0.05f);
    w.walk = {3, 0, 0};
    world.seconds(1.5);
    EXPECT_GT(w.gameObject().transform.position.x, 2);
    EXPECT_NEAR(w.gameObject().transform.position.y, 0, 0.05f);
    RaycastHit hit;
    const Vec3 p = w.gameObject().transform.position;
    // The ray runs 1 m above the feet, within the 1.8 m capsule. The controller is the only thing
    // on this object that a ray could hit.
    ASSERT_TRUE(Physics::raycast(p + Vec3{-5, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject, &w.gameObject());
}

}  // namespace
