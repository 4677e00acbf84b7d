/*
 * Runs one scripted scene twice, each time on a fresh runtime, and demands identical bits in every
 * object's position and rotation. The script mixes falling crates, a thrown ball, a player pushing
 * through and twenty agents chasing it, so physics, character movement and navigation act on each
 * other. Object creation, the order of calls and the frame count are the same in both runs, which
 * the comparison depends on.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsScene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace physicstest;

namespace {

// Walks a square, pushing crates on the way.
class SquareWalker : public Component {
public:
    CharacterController* cc = nullptr;
    void update() override {
        // The time picks the side of the square, 1.5 s each: at 4 s, 4 / 1.5 truncates to 2, which
        // is -x, and at 6 s it starts again with +x.
        const int leg = static_cast<int>(Time::timeAsDouble() / 1.5) % 4;
        const Vec3 dirs[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
        cc->move((dirs[leg] * 4.0f + Vec3{0, -1, 0}) * Time::deltaTime());
    }
};

// Every object's position and rotation after a scripted run on a fresh runtime.
std::vector<float> scriptedRun(float* zombieTravel = nullptr, float* crateDrop = nullptr) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    terrainGround(rt, 60, 31, [](float x, float z) { return 0.3f * std::sin(x * 0.2f) * std::cos(z * 0.15f); });
    box(rt, "Pillar", {6, 1, 6}, {1, 2, 1});
    for (int i = 0; i < 12; ++i) {
        // Integer division stacks the crates in three layers of four. Crate8 is in the top layer
        // at 2 + 1.1 * 2 = 4.2, the height that crateDrop is measured from below, so changing this
        // formula means changing that number as well.
        GameObject& crate = box(rt, "Crate" + std::to_string(i), {static_cast<float>(i % 4) * 0.6f, 2.0f + 1.1f * static_cast<float>(i / 4), 3}, {0.5f, 0.5f, 0.5f}, layers::Default);
        crate.addComponent<Rigidbody>().mass = 2;
        crate.transform.rotation = Quat::euler(0, 10.0f * static_cast<float>(i), 5);
    }
    GameObject& barrel = ball(rt, "Grenade", {-5, 1, -5}, 0.1f, 0.4f);
    barrel.getComponent<Rigidbody>()->addForce({6, 6, 8}, ForceMode::VelocityChange);
    GameObject& player = rt.createObject("Player");
    player.transform.position = {-2, 1, -2};
    auto& cc = player.addComponent<CharacterController>();
    cc.center = {0, 1, 0};
    player.addComponent<SquareWalker>().cc = &cc;
    for (int i = 0; i < 20; ++i) {
        GameObject& z = rt.createObject("Zombie" + std::to_string(i));
        z.transform.position = {-20.0f + 2.0f * static_cast<float>(i), 0, 20};
        z.addComponent<NavMeshAgent>().speed = 2.5f + 0.1f * static_cast<float>(i % 5);
    }
    const Vec3 zombieStart = world.object("Zombie0").transform.position;
    std::vector<float> out;
    for (int frame = 0; frame < 360; ++frame) {
        // Agents get the player's current position every 30 frames, 12 times in the run, so paths
        // are computed again while everything moves.
        if (frame % 30 == 0)
            for (auto* a : findObjectsOfType<NavMeshAgent>()) a->setDestination(player.transform.position);
        world.frames(1);
    }
    if (zombieTravel) *zombieTravel = Vec3::distance(zombieStart, world.object("Zombie0").transform.position);
    if (crateDrop) *crateDrop = 4.2f - world.object("Crate8").transform.position.y;
    // Each object adds seven floats in the order of the visit, so that order has to be the same in
    // both runs too. Returning true carries the visit on to the next object.
    rt.forEachObject(
        [&](GameObject& o) {
            const Vec3 p = o.worldPosition();
            const Quat q = o.worldRotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            return true;
        },
        IncludeInactive::Yes);
    return out;
}

TEST(Determinism, TheSameScriptedRunGivesTheSamePositionsBitForBit) {
    float travel = 0, drop = 0;
    const std::vector<float> first = scriptedRun(&travel, &drop);
    const std::vector<float> second = scriptedRun();
    // Equal sizes must be certain first, as memcmp reads as many bytes from the second buffer as
    // the first one holds.
    ASSERT_EQ(first.size(), second.size());
    // Stricter than comparing floats with ==, which would let 0.0 and -0.0 pass as equal.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The run did something: the top crates fell and the agents walked.
    EXPECT_GT(drop, 2.0f);
    EXPECT_GT(travel, 10.0f);
}

}  // namespace
