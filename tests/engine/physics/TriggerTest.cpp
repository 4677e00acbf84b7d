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

TEST(Trigger, StaticThingsInsideAZoneNeverEnterIt) {
    TriggerField f;
    box(f.rt, "Rock", {0, 0.5f, 0}, {1, 1, 1});
    f.world.frames(10);
    EXPECT_EQ(f.zoneCounter.entries, 0);
}

TEST(Trigger, DeactivatedZoneReportsNothingAndAnEntryThatDestroysIsSafe) {
    TriggerField f;
    struct Destroyer : Component {
        void onTriggerEnter(Collider& other) override { destroy(other.gameObject()); }
    };
    f.zone.addComponent<Destroyer>();
    ball(f.rt, "A", {0, 1, 0}, 0.2f).getComponent<Rigidbody>()->useGravity = false;
    ball(f.rt, "B", {0.5f, 1, 0}, 0.2f).getComponent<Rigidbody>()->useGravity = false;
    f.world.frames(2);
    EXPECT_EQ(f.zoneCounter.entries, 2);
    EXPECT_EQ(f.world.tryObject("A"), nullptr);
    EXPECT_EQ(f.world.tryObject("B"), nullptr);
    f.zone.setActive(false);
    ball(f.rt, "C", {0, 1, 0}, 0.2f).getComponent<Rigidbody>()->useGravity = false;
    f.world.frames(2);
    EXPECT_EQ(f.zoneCounter.entries, 2);
}

}  // namespace
