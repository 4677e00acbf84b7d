/*
 * Checks when trigger colliders report an entry and to whom. EntryCounter components record the
 * callbacks on a zone or on a moving object, while the tests move bodies through frames of
 * simulation and compare the counts. An entry needs a body on at least one side, is reported once
 * per overlap, and reaches the components of both objects.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace physicstest;

namespace {

// Counts the entries it hears and who entered.
class EntryCounter : public Component {
public:
    int entries = 0;
    std::string lastOther;
    void onTriggerEnter(Collider& other) override {
        ++entries;
        lastOther = other.gameObject().name();
    }
};

// A trigger zone with a counter, in its own world. The members build on one another in declaration
// order (world, runtime, zone, counter), so they must not be reordered. The zone has no Rigidbody
// and spans -1 to 1 in x and z and 0 to 2 in y. It becomes a trigger in the constructor, before
// any step could treat it as solid.
struct TriggerField {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    GameObject& zone = box(rt, "Zone", {0, 1, 0}, {2, 2, 2}, layers::Pickup);
    EntryCounter& zoneCounter = zone.addComponent<EntryCounter>();
    TriggerField() { zone.getComponent<Collider>()->isTrigger = true; }
};

TEST(Trigger, AFallingBodyEntersOnceAndBothObjectsHearIt) {
    TriggerField f;
    boxGround(f.rt);
    GameObject& b = ball(f.rt, "Ball", {0, 5, 0}, 0.3f);
    auto& ballCounter = b.addComponent<EntryCounter>();
    f.world.seconds(3);  // falls through the zone and rests inside it on the ground
    EXPECT_EQ(f.zoneCounter.entries, 1);
    EXPECT_EQ(f.zoneCounter.lastOther, "Ball");
    EXPECT_EQ(ballCounter.entries, 1);
    EXPECT_EQ(ballCounter.lastOther, "Zone");
    EXPECT_NEAR(b.transform.position.y, 0.3f, 0.05f) << "a trigger blocks nothing";
}

TEST(Trigger, LeavingAndComingBackIsASecondEntry) {
    TriggerField f;
    GameObject& k = box(f.rt, "Mover", {-5, 1, 0}, {0.5f, 0.5f, 0.5f});
    k.addComponent<Rigidbody>().isKinematic = true;
    auto walkTo = [&](float x) {
        for (int i = 0; i < 40; ++i) {
            // Covers an eighth of the remaining way per frame, so after 40 frames about 0.5 % is
            // left: a walk from -5 to 0 ends near -0.02. The target is never quite reached, which
            // the tests allow for.
            k.transform.position.x += (x - k.transform.position.x) / 8;
            f.world.frames(1);
        }
    };
    walkTo(0);
    EXPECT_EQ(f.zoneCounter.entries, 1);
    walkTo(0.3f);  // moving about inside is no new entry
    EXPECT_EQ(f.zoneCounter.entries, 1);
    walkTo(5);
    walkTo(0);
    EXPECT_EQ(f.zoneCounter.entries, 2);
}

// Neither the rock nor the zone has a Rigidbody, so their overlap is no entry, however long it
// lasts.
TEST(Trigger, StaticThingsInsideAZoneNeverEnterIt) {
    TriggerField f;
    box(f.rt, "Rock", {0, 0.5f, 0}, {1, 1, 1});
    f.world.frames(10);
    EXPECT_EQ(f.zoneCounter.entries, 0);
}

TEST(Trigger, DeactivatedZoneReportsNothingAndAnEntryThatDestroysIsSafe) {
    TriggerField f;
    struct Destroyer : Component {
        // Destroys the entering object from inside the callback, while the step's entries are
        // still being reported. The counter on the same zone must hear both balls all the same.
        void onTriggerEnter(Collider& other) override { destroy(other.gameObject()); }
    };
    f.zone.addComponent<Destroyer>();
    // Without gravity the balls hover in the zone. A ends at x = 0.2 and B starts at 0.3, so they
    // don't touch each other.
    ball(f.rt, "A", {0, 1, 0}, 0.2f).getComponent<Rigidbody>()->useGravity = false;
    ball(f.rt, "B", {0.5f, 1, 0}, 0.2f).getComponent<Rigidbody>()->useGravity = false;
    f.world.frames(2);
    EXPECT_EQ(f.zoneCounter.entries, 2);
    EXPECT_EQ(f.world.tryObject("A"), nullptr);
    EXPECT_EQ(f.world.tryObject("B"), nullptr);
    f.zone.setActive(false);
    // C appears where A was, inside the zone's box; only the zone being inactive keeps the count
    // at 2.
    ball(f.rt, "C", {0, 1, 0}, 0.2f).getComponent<Rigidbody>()->useGravity = false;
    f.world.frames(2);
    EXPECT_EQ(f.zoneCounter.entries, 2);
}

}  // namespace

namespace {

// The crate has no body, but the sensing sphere moves with one, and that is enough for an entry.
// The solid ball on the same body is smaller and would touch the crate only at z = 2.65, well
// after the sphere does.
TEST(Trigger, ATriggerRidingOnAThrownBodyMeetsWhatTheBodyReaches) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    // A mine's sensing sphere on a thrown body: it senses the crate on the step the body gets there.
    GameObject& mine = ball(rt, "Mine", {0, 1, 0}, 0.1f);
    auto& sense = mine.addComponent<Collider>();
    sense.shape = ColliderShape::Sphere;
    sense.radius = 0.6f;
    sense.isTrigger = true;
    auto& counter = mine.addComponent<EntryCounter>();
    auto& body = *mine.getComponent<Rigidbody>();
    body.useGravity = false;
    body.addForce({0, 0, 6}, ForceMode::VelocityChange);
    GameObject& crate = box(rt, "Crate", {0, 1, 3}, {0.5f, 0.5f, 0.5f});
    int frames = 0;
    // The limit of 120 frames ends the loop if no entry ever comes; the assertion after it then
    // fails.
    while (counter.entries == 0 && frames < 120) {
        world.frames(1);
        ++frames;
    }
    ASSERT_EQ(counter.entries, 1);
    EXPECT_EQ(counter.lastOther, "Crate");
    // It entered within a step of the moment its sphere reached the crate's face.
    const float reach = crate.transform.position.z - 0.25f - 0.6f;
    // The sphere touches at z = 3 - 0.25 - 0.6 = 2.15. At 6 m/s the mine moves 0.1 m per frame, so
    // the entry may be noticed up to that much late.
    EXPECT_NEAR(mine.transform.position.z, reach, 6.0f / 60.0f + 0.02f);
}

}  // namespace
