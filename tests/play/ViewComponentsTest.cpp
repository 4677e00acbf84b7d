/*
 * Runs the follow camera and the rotator inside a test world and checks what they do to their
 * objects after some frames or seconds. The top view is a toggle that has to remember the distance
 * and height it replaces.
 */
#include "play/NewSmoothFollow.h"
#include "play/Rotator.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

using forgeon::play::NewSmoothFollow;
using forgeon::play::Rotator;

TEST(ViewComponents, TopViewToggledTwiceRestoresTheNormalView) {
    testsupport::TestWorld world;
    auto& cameraObject = world.runtime().createObject("CameraFollow");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    auto& follow = cameraObject.addComponent<NewSmoothFollow>();
    follow.distance = 12;
    follow.height = 4;
    world.frames(1);
    follow.gotCameraGoToView();
    EXPECT_TRUE(follow.inOnTopView);
    EXPECT_EQ(follow.distance, 180);
    EXPECT_EQ(follow.height, 70);
    EXPECT_EQ(camera.farClipPlane, 5000);
    // The second call has to bring back the 12 and 4 set above; the test below settles at 10 and 5
    // when nothing is set, so a return to defaults would fail.
    follow.gotCameraGoToView();
    EXPECT_FALSE(follow.inOnTopView);
    EXPECT_EQ(follow.distance, 12);
    EXPECT_EQ(follow.height, 4);
    EXPECT_EQ(camera.farClipPlane, 1000);
}

TEST(ViewComponents, FollowSettlesBehindAndAboveThePlayerLookingAtIt) {
    testsupport::TestWorld world;
    auto& player = world.runtime().createObject("Player");
    player.setTag("Player");
    player.transform.position = {5, 1, 5};
    auto& cameraObject = world.runtime().createObject("CameraFollow");
    cameraObject.addComponent<NewSmoothFollow>();
    world.seconds(6);  // damping eases in over a few seconds
    engine::Vec3 at = cameraObject.worldPosition();
    // From the player at (5, 1, 5), 10 back along z gives -5 and 5 up gives 6.
    EXPECT_NEAR(at.x, 5, 0.01f);
    EXPECT_NEAR(at.z, -5, 0.01f) << "10 m behind a player facing +z";
    EXPECT_NEAR(at.y, 6, 0.05f) << "5 m above it";
    engine::Vec3 view = cameraObject.forward();
    engine::Vec3 toPlayer = (player.worldPosition() - at).normalized();
    // The dot product of two unit vectors is the cosine of their angle; 0.999 allows about 2.5
    // degrees.
    EXPECT_GT(engine::Vec3::dot(view, toPlayer), 0.999f);
}

TEST(ViewComponents, RotatorTurnsAtItsRate) {
    testsupport::TestWorld world;
    auto& spinner = world.runtime().createObject("Pickup");
    spinner.addComponent<Rotator>().rotationVector = {0, 90, 0};
    world.seconds(0.5);
    // 90 degrees a second for half a second is 45.
    EXPECT_NEAR(spinner.transform.rotation.eulerAngles().y, 45, 1.0f);
}

}  // namespace
