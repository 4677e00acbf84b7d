/*
 * Checks rays, sphere casts and overlap queries against a small lane of three colliders. The
 * fixture sets up a trigger, a capsule and a wall one behind the other, so the name of the object
 * hit tells which of them a query let through. Filters choose by layer, by whether triggers count
 * and by one object to ignore; without a filter all three tests of reach and order see solid
 * colliders only.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace physicstest;

namespace {

// Along +z from the origin: a pickup trigger at 2, a character at 5, a wall at 10.
class Range : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& pickup = box(rt(), "Pickup", {0, 1, 2}, {1, 1, 1}, layers::Pickup);
        pickup.getComponent<Collider>()->isTrigger = true;
        GameObject& enemy = rt().createObject("Enemy");
        enemy.transform.position = {0, 1, 5};
        auto& c = enemy.addComponent<Collider>();
        c.shape = ColliderShape::Capsule;
        c.radius = 0.4f;
        c.height = 1.8f;
        c.layer = layers::Character;
        box(rt(), "Wall", {0, 1, 10}, {4, 4, 1}, layers::Obstacle);
    }
    Runtime& rt() { return world.runtime(); }
    testsupport::TestWorld world;
};

TEST_F(Range, RayHitsTheNearestColliderWithPointNormalAndDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Enemy") << "triggers are not hit unless asked";
    // The capsule's centre is at z = 5 and its radius is 0.4, so the ray meets it at 4.6. The
    // normal points back towards the caster.
    EXPECT_NEAR(hit.distance, 4.6f, 0.02f);
    EXPECT_NEAR(hit.point.z, 4.6f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1, 0.01f);
    EXPECT_EQ(hit.collider, world.object("Enemy").getComponent<Collider>());
    // The enemy has a collider but no Rigidbody, and the hit reports that as null.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(Range, LayerMasksAndTriggerChoiceDecideWhatIsHit) {
    struct Case {
        QueryFilter filter;
        const char* expected;  // nullptr = nothing
    };
    const Case cases[] = {
        {{layers::All}, "Enemy"},
        {{layers::Obstacle}, "Wall"},
        {{layers::All & ~layers::Character}, "Wall"},
        {{layers::All, TriggerHits::Collide}, "Pickup"},
        {{layers::Pickup}, nullptr},
        {{layers::Ground}, nullptr},
    };
    // The mask and the trigger choice must both let a collider through: the pickup's own layer
    // alone finds nothing, because triggers are ignored by default.
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::raycast({0, 1, 0}, {0, 0, 1}, hit, 50, c.filter);
        if (!c.expected) {
            EXPECT_FALSE(found) << "mask " << c.filter.layerMask;
        } else {
            ASSERT_TRUE(found) << c.expected;
            EXPECT_EQ(hit.gameObject->name(), c.expected);
        }
    }
}

TEST_F(Range, MaxDistanceAndTheCasterItselfAreRespected) {
    RaycastHit hit;
    // The capsule's surface is 4.6 m away, just beyond this limit.
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, hit, 4.5f));
    // From inside the enemy its own capsule is not hit; ignoring it by name of object works too.
    ASSERT_TRUE(Physics::raycast({0, 1, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
    // This ray starts in front of the enemy, so it is the filter's third field that lets it pass
    // to the wall.
    ASSERT_TRUE(Physics::raycast({0, 1, 3}, {0, 0, 1}, hit, 50, {layers::All, TriggerHits::Ignore, &world.object("Enemy")}));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
}

TEST_F(Range, AllHitsComeNearestFirst) {
    auto hits = Physics::raycastAll({0, 1, 0}, {0, 0, 1}, 50, {layers::All, TriggerHits::Collide});
    // The count includes the trigger, which only TriggerHits::Collide brings in.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Pickup");
    EXPECT_EQ(hits[1].gameObject->name(), "Enemy");
    EXPECT_EQ(hits[2].gameObject->name(), "Wall");
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(Range, SphereCastTouchesWhatARayMisses) {
    RaycastHit hit;
    // A ray 0.7 m to the side passes the enemy (radius 0.4); a 0.5 m sphere does not.
    ASSERT_TRUE(Physics::raycast({0.7f, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
    ASSERT_TRUE(Physics::sphereCast({0.7f, 1, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Enemy");
    // The sphere touches when the centres are 0.5 + 0.4 = 0.9 apart. With 0.7 of that sideways,
    // sqrt(0.81 - 0.49) = 0.57 remains along z, so it stops after about 4.43 m.
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 5.0f);
    auto all = Physics::sphereCastAll({0.7f, 1, 0}, 0.5f, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].gameObject->name(), "Wall");
}

TEST_F(Range, OverlapSphereFindsWhatIsInsideTheBlast) {
    // The names are sorted so that the comparison does not depend on the order in which the
    // overlap returns its colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The enemy's surface is 0.6 m from the centre. The pickup's far face, at z = 2.5, is exactly
    // 1.5 m away, but as a trigger it is left out here in any case.
    EXPECT_EQ(names(Physics::overlapSphere({0, 1, 4}, 1.5f)), std::vector<std::string>{"Enemy"});
    EXPECT_EQ(names(Physics::overlapSphere({0, 1, 4}, 3.0f, {layers::All, TriggerHits::Collide})),
              (std::vector<std::string>{"Enemy", "Pickup"}));
    // The wall begins at z = 9.5, which is 5.5 m away, so its layer finds nothing within 3 m.
    EXPECT_TRUE(Physics::overlapSphere({0, 1, 4}, 3.0f, layers::Obstacle).empty());
}

TEST_F(Range, MovedAndNewCollidersAreSeenAtOnce) {
    world.object("Enemy").transform.position.x = 3;  // stepped out of the line
    world.frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
    // No frame is stepped between creating the crate and the ray, so a new collider must be
    // visible to queries straight away. Its near face at z = 6.5 comes before the wall.
    box(rt(), "Crate", {0, 1, 7}, {1, 1, 1});
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Crate");
}

}  // namespace
