/*
 * Checks the kit's ray and ground queries against boxes and a sphere whose surfaces can be worked
 * out by hand. Shapes are created after the arena's first frame and queried without running
 * another, so the queries have to see new colliders and changed transforms at once.
 */
#include <gtest/gtest.h>

#include "KitArena.h"
#include "kit/KitWorld.h"

namespace kittest {
namespace {

using engine::Vec3;
using kit::KitWorld;

TEST(KitWorldTest, ARayHitsTheNearestColliderOnItsLayers) {
    KitArena arena;
    // The player starts at the origin, where the rays begin, so it is moved away to keep its own
    // body out of the results.
    arena.placePlayer({50, 0, 50});
    arena.frames(1);
    engine::GameObject& nearWall = arena.wall({0, 1, 5}, {2, 2, 0.2f});
    engine::GameObject& farWall = arena.wall({0, 1, 9}, {2, 2, 0.2f});
    auto hit = KitWorld::raycast({0, 1, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &nearWall);
    EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.9f, 1e-3f);

    auto ignoring = KitWorld::raycast({0, 1, 0}, {0, 0, 1}, 100, engine::layers::All, &nearWall);
    ASSERT_TRUE(ignoring);
    EXPECT_EQ(ignoring->object, &farWall);
    EXPECT_FALSE(KitWorld::raycast({0, 1, 0}, {0, 0, 1}, 100, engine::layers::Pickup));
    EXPECT_FALSE(KitWorld::raycast({0, 1, 0}, {0, 0, 1}, 4.0f)) << "beyond the distance";
}

TEST(KitWorldTest, RotatedAndScaledShapesAreHitWhereTheyStand) {
    KitArena arena;
    arena.placePlayer({50, 0, 50});
    arena.frames(1);
    engine::GameObject& box = arena.wall({10, 1, 0}, {1, 1, 1});
    box.transform.scale = {1, 1, 4};
    box.transform.rotation = engine::Quat::angleAxis(90, Vec3::up());  // long along x now
    auto hit = KitWorld::raycast({0, 1, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(hit);
    // Scale makes the box 4 m long along z and the turn lays that along x, from 8 to 12; ignoring
    // the turn would give 9.5.
    EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);

    engine::GameObject& ball = arena.rt().createObject("Ball");
    ball.transform.position = {0, 1, -10};
    auto& c = ball.addComponent<engine::Collider>();
    c.shape = engine::ColliderShape::Sphere;
    c.radius = 1;
    auto sphereHit = KitWorld::raycast({0, 1, 0}, {0, 0, -1}, 100);
    ASSERT_TRUE(sphereHit);
    EXPECT_NEAR(sphereHit->distance, 9.0f, 1e-3f);
}

TEST(KitWorldTest, TheGroundIsFoundBelowAPoint) {
    KitArena arena;
    arena.wall({0, 0.5f, 5}, {2, 1, 2});  // a crate one metre high
    EXPECT_NEAR(*KitWorld::groundBelow({0, 0, 0}, 3, nullptr), 0.0f, 1e-4f);
    // The crate's top lies 1 m above the given point, so the search has to begin above the point,
    // not at it.
    EXPECT_NEAR(*KitWorld::groundBelow({0, 0, 5}, 3, nullptr), 1.0f, 1e-4f);
    EXPECT_FALSE(KitWorld::groundBelow({1000, 0, 0}, 3, nullptr)) << "off the ground";
}

}  // namespace
}  // namespace kittest
