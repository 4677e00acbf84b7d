/*
 * Drives the physics engine through whole simulated scenes and checks where bodies end up. Each
 * test builds its own TestWorld, fills it with colliders and bodies, advances time with frames()
 * or seconds(), and only then reads transforms, velocities or PhysicsWorld counters. At normal
 * time scale one frame is one fixed physics step of 1/60 s, and the expected numbers rest on that.
 * Data flows both ways: code writes a transform or pushes a body, the next step takes it in, and
 * the result comes back through the same transform.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace physicstest;

namespace {

// One kind of ground for the parameterised fall test. The name becomes the suffix of the generated
// test name, so it must be unique and hold only letters, digits and underscores, as GoogleTest
// demands.
struct GroundCase {
    const char* name;
    bool heightField;
};

class FallingBody : public ::testing::TestWithParam<GroundCase> {};

TEST_P(FallingBody, FallsAndRestsOnTheGround) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    if (GetParam().heightField)
        terrainGround(rt, 40, 21, [](float, float) { return 0.0f; });
    else
        boxGround(rt);
    GameObject& b = rt.createObject("Crate");
    b.transform.position = {0.3f, 5, -0.2f};
    b.addComponent<Collider>().size = {1, 1, 1};
    auto& body = b.addComponent<Rigidbody>();

    world.seconds(0.5);
    // Half a second of free fall covers 0.5 * 9.81 * 0.25 = 1.23 m. The bound uses 0.2 instead of
    // 0.25 and so asks for only 0.98 m, which leaves room for step-wise integration.
    EXPECT_LT(b.transform.position.y, 5.0f - 0.5f * 9.81f * 0.2f) << "it falls under gravity";
    EXPECT_LT(body.velocity().y, -1.0f);
    world.seconds(4);
    // The crate is 1 m high and its position is its centre, so resting on ground at height 0 means
    // y = 0.5.
    EXPECT_NEAR(b.transform.position.y, 0.5f, 0.06f) << "it rests on the ground, not in it";
    EXPECT_NEAR(body.velocity().length(), 0.0f, 0.05f);
    EXPECT_NEAR(b.transform.position.x, 0.3f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Ground, FallingBody,
                         ::testing::Values(GroundCase{"Box", false}, GroundCase{"HeightField", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks that the collision surface agrees with Terrain::heightAt on a slope. At the start point
// (3, 4) the ground is 2 + 0.15 + 0.08 = 2.23 high.
TEST(Rigidbody, RestsOnASlopedHeightFieldWhereTheTerrainIs) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    GameObject& g = terrainGround(rt, 40, 41, [](float x, float z) { return 2.0f + 0.05f * x + 0.02f * z; });
    GameObject& b = ball(rt, "Ball", {3, 10, 4}, 0.5f);
    // Without rotation, and with high friction, the ball can't roll away down the slope.
    b.getComponent<Rigidbody>()->freezeRotation = true;
    b.getComponent<Rigidbody>()->friction = 1.0f;
    world.seconds(3);
    // The height is read under the ball's final position, so a small slide doesn't spoil the
    // comparison.
    const float ground = g.getComponent<Terrain>()->heightAt(b.transform.position.x, b.transform.position.z);
    // On a slope the centre of a ball sits slightly more than one radius above the ground straight
    // below it, here by less than a millimetre, which the tolerance covers.
    EXPECT_NEAR(b.transform.position.y, ground + 0.5f, 0.1f);
}

// Force and Impulse are divided by the mass, Acceleration and VelocityChange are not; Force and
// Acceleration are also multiplied by the step length. With mass 2 the four rows give speeds of
// 8.33, 1, 5 and 7.
TEST(Rigidbody, ForceAndImpulseModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 push;
        float expectedSpeed;
    };
    const float step = 1.0f / 60.0f;
    const Case cases[] = {
        {ForceMode::Force, 2, {1000, 0, 0}, 1000 * step / 2},  // a bullet pushed with force 1000
        {ForceMode::Acceleration, 2, {60, 0, 0}, 60 * step},
        {ForceMode::Impulse, 2, {10, 0, 0}, 5},
        {ForceMode::VelocityChange, 2, {7, 0, 0}, 7},
    };
    for (const Case& c : cases) {
        // A new world for every case keeps the velocity of one push out of the next.
        testsupport::TestWorld world;
        Runtime& rt = world.runtime();
        GameObject& b = ball(rt, "Shot", {0, 10, 0}, 0.05f, c.mass);
        auto& body = *b.getComponent<Rigidbody>();
        body.useGravity = false;
        body.addForce(c.push, c.mode);
        world.frames(1);
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        world.frames(1);
        // The second frame adds no push, so an unchanged speed shows that the stored force was
        // cleared after the first step.
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-3f) << "a push lasts one step only";
        // Two steps at full speed: the push acts on the velocity before the position is advanced,
        // so the first step already moves the ball the whole distance. For the Force row that is 2
        // / 60 * 8.33 = 0.278 m.
        EXPECT_NEAR(b.transform.position.x, 2 * step * c.expectedSpeed, 1e-3f);
    }
}

// The wall is 0.2 m thick and the bullet 0.06 m across, while one step moves it 3.33 m. Checking
// overlaps only at the end of a step could miss the wall, so the path between steps has to be
// tested as well.
TEST(Rigidbody, AFastSmallBulletDoesNotTunnelThroughAWall) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    box(rt, "Wall", {0, 1, 10}, {4, 4, 0.2f});
    GameObject& b = ball(rt, "Bullet", {0, 1, 0}, 0.03f, 0.02f);
    auto& body = *b.getComponent<Rigidbody>();
    body.useGravity = false;
    body.addForce({0, 0, 200}, ForceMode::VelocityChange);  // 3.3 m per step
    world.seconds(0.5);
    // Unhindered, the bullet would be about 100 m away after half a second. The bound is the
    // middle of the wall, so stopping at the near face and bouncing back both pass.
    EXPECT_LT(b.transform.position.z, 10.0f);
}

TEST(Rigidbody, ABarrelPushedHighUpTipsOver) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    boxGround(rt);
    GameObject& barrel = rt.createObject("Barrel");
    // Half of the 1.2 m height, so the capsule starts upright with its lower end on the ground.
    barrel.transform.position = {0, 0.6f, 0};
    auto& c = barrel.addComponent<Collider>();
    c.shape = ColliderShape::Capsule;
    c.radius = 0.3f;
    c.height = 1.2f;
    auto& body = barrel.addComponent<Rigidbody>();
    body.mass = 20;
    world.seconds(0.5);
    // 120 on a mass of 20 gives 6 m/s. Because it acts 0.5 m above the centre it also turns the
    // barrel, which a push through the centre would not do directly.
    body.addForceAtPosition({0, 0, 120}, barrel.transform.position + Vec3{0, 0.5f, 0}, ForceMode::Impulse);
    world.seconds(3);
    const Vec3 up = barrel.transform.rotation * Vec3::up();
    // The y part of the turned up axis is the cosine of the tilt, so below 0.5 means tilted by
    // more than 60 degrees. Lying flat, the centre is one radius, 0.3 m, above the ground.
    EXPECT_LT(up.y, 0.5f) << "lying on its side";
    EXPECT_LT(barrel.transform.position.y, 0.45f);
}

// A kinematic body takes its position from the transform and ignores contacts, yet still moves
// dynamic bodies that it meets.
TEST(Rigidbody, KinematicBodyFollowsCodeAndPushesADynamicOne) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    boxGround(rt);
    GameObject& pusher = box(rt, "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    auto& k = pusher.addComponent<Rigidbody>();
    k.isKinematic = true;
    GameObject& crate = rt.createObject("Crate");
    crate.transform.position = {0, 0.5f, 0};
    crate.addComponent<Collider>();
    crate.addComponent<Rigidbody>();
    world.seconds(0.5);
    for (int i = 0; i < 60; ++i) {
        // Moves in small steps of 0.05 m per frame, 3 m/s, instead of one jump, so the crate is
        // pushed by contact. Sixty steps cover 3 m, from -2 to 1.
        pusher.transform.position.x += 0.05f;
        world.frames(1);
    }
    EXPECT_NEAR(pusher.transform.position.x, 1.0f, 1e-4f) << "nothing pushes a kinematic body back";
    EXPECT_GT(crate.transform.position.x, 1.0f) << "the crate was pushed ahead";
}

// A transform written by code between steps must win over the simulated position; otherwise the
// next step would put the ball back near y = 50.
TEST(Rigidbody, TeleportedBodyContinuesFromTheNewPlace) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    GameObject& b = ball(rt, "Ball", {0, 50, 0});
    world.frames(10);
    b.transform.position = {5, 100, 5};
    world.frames(1);
    EXPECT_NEAR(b.transform.position.x, 5, 1e-4f);
    // The one step after the move may still drop the ball by about 0.03 m at the speed it has
    // gained, so y is only bounded from below.
    EXPECT_GT(b.transform.position.y, 99.0f);
}

// Steps follow scaled game time, not frames: 3 frames give 3, a pause adds none, 4 frames at half
// speed add 2, and one frame of 3/60 s adds 3, which makes 8.
TEST(Rigidbody, NoStepsWhilePausedAndOneStepPerFixedStepOfGameTime) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    ball(rt, "Ball", {0, 50, 0});
    auto& w = *rt.system<PhysicsWorld>();
    world.frames(3);
    EXPECT_EQ(w.stepCount(), 3u);
    rt.clock().setTimeScale(0);
    // The ball is the only object created here, so it is root 0.
    const Vec3 before = rt.root(0).transform.position;
    world.frames(5);
    EXPECT_EQ(w.stepCount(), 3u);
    EXPECT_EQ(rt.root(0).transform.position, before);
    rt.clock().setTimeScale(0.5f);
    world.frames(4);
    EXPECT_EQ(w.stepCount(), 5u) << "half speed: a step every other frame";
    rt.clock().setTimeScale(1);
    rt.step(3.0 / 60.0);
    EXPECT_EQ(w.stepCount(), 8u) << "a long frame holds several steps";
}

// Deactivating and reactivating change the count at once, without a step. The destroyed ball is
// counted only after a further frame has run.
TEST(Rigidbody, DestroyedAndDeactivatedObjectsLeaveTheWorld) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    auto& w = *rt.system<PhysicsWorld>();
    boxGround(rt);
    GameObject& a = ball(rt, "A", {0, 3, 0});
    GameObject& b = ball(rt, "B", {3, 3, 0});
    world.frames(1);
    EXPECT_EQ(w.objectCount(), 3u);
    a.setActive(false);
    EXPECT_EQ(w.objectCount(), 2u);
    destroy(b);
    world.frames(1);
    EXPECT_EQ(w.objectCount(), 1u);
    a.setActive(true);
    EXPECT_EQ(w.objectCount(), 2u);
    EXPECT_TRUE(a.getComponent<Rigidbody>()->inWorld());
}

}  // namespace

namespace {

// Two colliders on one object are static until a Rigidbody is added, and then move as one body.
// Raycasts must still report which of the two colliders was hit.
TEST(Rigidbody, SeveralCollidersMakeOneBodyAndHitsNameThePart) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    boxGround(rt);
    // A dumbbell: two balls on one body, the second 1 m to the right.
    GameObject& d = rt.createObject("Dumbbell");
    d.transform.position = {0, 3, 0};
    auto& left = d.addComponent<Collider>();
    left.shape = ColliderShape::Sphere;
    left.radius = 0.3f;
    left.layer = layers::Default;
    auto& right = d.addComponent<Collider>();
    right.shape = ColliderShape::Sphere;
    right.radius = 0.3f;
    right.center = {1, 0, 0};
    right.layer = layers::Projectile;
    world.frames(1);
    EXPECT_FALSE(d.getComponent<Collider>()->attachedRigidbody());
    const float staticY = d.transform.position.y;
    world.frames(10);
    EXPECT_EQ(d.transform.position.y, staticY) << "without a body it stays where it was built";
    auto& body = d.addComponent<Rigidbody>();
    // Keeps the dumbbell level and unturned, so the balls stay above x = 0 and x = 1, where the
    // rays below are cast.
    body.freezeRotation = true;
    world.seconds(3);
    EXPECT_NEAR(d.transform.position.y, 0.3f, 0.05f) << "both balls rest on the ground";
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &right);
    EXPECT_EQ(hit.rigidbody, &body);
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &left);
    // At x = 0 the ray misses the right ball, which spans 0.7 to 1.3, and the mask skips the left
    // one. It then reaches the ground 5 m down, well within the length of 10; this needs the
    // ground to be on a layer other than Default.
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit, 10, layers::All & ~layers::Default));
    EXPECT_EQ(hit.gameObject->name(), "Ground") << "the left ball's layer is masked out, the right one's is not";
}

// isKinematic is a plain field that can change at run time, so the test runs a frame after setting
// it before it records the held height.
TEST(Rigidbody, SwitchingKinematicOnHoldsTheBodyAndOffLetsItFall) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    GameObject& b = ball(rt, "Ball", {0, 10, 0});
    auto& body = *b.getComponent<Rigidbody>();
    world.frames(5);
    body.isKinematic = true;
    world.frames(1);
    const float held = b.transform.position.y;
    world.frames(30);
    EXPECT_EQ(b.transform.position.y, held);
    body.isKinematic = false;
    world.frames(30);
    // Thirty steps from rest fall about 1.27 m, so the bound of 1 m holds even if the speed from
    // before the hold is gone.
    EXPECT_LT(b.transform.position.y, held - 1);
}

// Loads the same scene twice and compares the two falls. The PhysicsWorld reference stays in use
// across both loads; only its contents are replaced, and a count of 2 after the second load shows
// that nothing of the first remained.
TEST(Rigidbody, ASceneSwitchStartsAFreshWorld) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    auto& w = *rt.system<PhysicsWorld>();
    rt.scenes().registerScene("Drop", 0, [](Scene& s) {
        GameObject& g = s.createObject("Ground");
        g.transform.position = {0, -0.5f, 0};
        g.addComponent<Collider>().size = {20, 1, 20};
        GameObject& b = s.createObject("Ball");
        b.transform.position = {0, 5, 0};
        b.addComponent<Collider>().shape = ColliderShape::Sphere;
        b.addComponent<Rigidbody>();
    });
    std::vector<float> heights[2];
    for (int run = 0; run < 2; ++run) {
        rt.loadSceneNow("Drop");
        EXPECT_EQ(w.objectCount(), 2u);
        // Ninety frames are 1.5 s. The fall of 4.5 m takes just under 1 s, so the rest records the
        // landing and settling too.
        for (int i = 0; i < 90; ++i) {
            world.frames(1);
            heights[run].push_back(world.object("Ball").transform.position.y);
        }
    }
    // Compared exactly, without a tolerance: any leftover state, such as a partly elapsed step or
    // an old contact, could shift a value.
    EXPECT_EQ(heights[0], heights[1]) << "the second visit falls exactly like the first";
    EXPECT_NEAR(heights[1].back(), 0.5f, 0.05f);
}

}  // namespace
