/*
 * Checks the kit's weapons, grenade, mine and barrel by what they do to hit points in a small
 * simulated arena. A test places targets, acts through the weapon list, the player's aim or key
 * input, lets frames run and reads the outcome from the objects' components. The spread test seeds
 * the scene's random generator itself, so earlier draws cannot affect it. Where no frame runs
 * between an action and its check, the effect has to happen inside the call.
 */
#include <gtest/gtest.h>

#include "KitArena.h"
#include "engine/render/MeshRenderer.h"
#include "kit/CharacterDamage.h"
#include "kit/EnemyAI.h"
#include "kit/ExplosiveBarrel.h"
#include "kit/Grenade.h"
#include "kit/HitScan.h"
#include "kit/Mine.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"

namespace kittest {
namespace {

using engine::Vec3;

kit::EnemySetup standingTarget(float hp = 100) {
    kit::EnemySetup s;
    s.hitPoints = hp;
    s.pursuitRange = 0;  // never moves
    return s;
}

class CombatTest : public ::testing::Test {
protected:
    KitArena arena;

    // Fires the pistol at the centre of `target` until it dies or `shots` run out.
    int shootAt(engine::GameObject& target, int shots) {
        arena.weapons().giveWeapon("Pistol", 100);
        kit::Weapon& w = *arena.weapons().current();
        int fired = 0;
        // Life is checked before every shot, so for a target that dies the count returned is the
        // number of rounds it took: 100 hit points at 25 a shot end the loop after four, even with
        // 20 allowed.
        for (int i = 0; i < shots && target.getComponent<kit::CharacterDamage>()->isAlive(); ++i) {
            arena.player().lookAt(target.worldPosition() + Vec3{0, 1.0f, 0});
            if (w.fire(arena.player().eyePosition(), arena.player().aimDirection(), &arena.player().body()) ==
                kit::Weapon::FireResult::Fired)
                ++fired;
            arena.seconds(0.3);
        }
        return fired;
    }
};

TEST_F(CombatTest, ShotsKillAnEnemyWhichRunsItsCallbacksAndReportsItsIndex) {
    engine::GameObject& zombie = arena.enemy("Zombie", {0, 0, 10}, standingTarget());
    auto* damage = zombie.getComponent<kit::CharacterDamage>();
    damage->KelIdxForRespawn = 7;
    std::vector<std::string> order;
    damage->onDie.push_back([&] { order.push_back("first"); });
    damage->onDie.push_back([&] { order.push_back("second"); });

    EXPECT_EQ(shootAt(zombie, 20), 4) << "25 damage a shot against 100 hit points";
    EXPECT_TRUE(damage->isDead());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(arena.spawner().enemyDeaths, std::vector<int>{7});
    EXPECT_EQ(zombie.getComponent<kit::EnemyAI>()->state(), kit::EnemyAI::State::Dead);

    // A second blow to the corpse must not run the callbacks or tell the spawner again, or one
    // kill would be counted twice.
    damage->ApplyDamage(50);
    EXPECT_EQ(order.size(), 2u) << "a dead body dies once";
    EXPECT_EQ(arena.spawner().enemyDeaths.size(), 1u);
}

TEST_F(CombatTest, ExactlyTheRemainingHitPointsKill) {
    engine::GameObject& e = arena.enemy("Zombie", {0, 0, 10}, standingTarget(100));
    auto* d = e.getComponent<kit::CharacterDamage>();
    // 99.5 and 0.5 are exact in binary floating point, so the second blow brings the hit points to
    // exactly zero and tests the boundary rather than a rounding remainder.
    d->ApplyDamage(99.5f);
    EXPECT_TRUE(d->isAlive());
    d->ApplyDamage(0.5f);
    EXPECT_TRUE(d->isDead());
}

TEST_F(CombatTest, AShotStopsAtTheNearestThingInTheWay) {
    engine::GameObject& far = arena.enemy("Far", {0, 0, 12}, standingTarget());
    // The wall spans x -1.5 to 1.5, y 0 to 2 and z 5.75 to 6.25. That is halfway along the line of
    // fire, where a shot is midway between eye height and the 1 m aim point.
    arena.wall({0, 1, 6}, {3, 2, 0.5f});
    shootAt(far, 3);
    EXPECT_EQ(far.getComponent<kit::CharacterDamage>()->hitPoints, 100) << "the wall takes the shots";
}

TEST_F(CombatTest, TheBodyFallsStaysAndGoesOnceOutOfView) {
    engine::GameObject& zombie = arena.enemy("Zombie", {0, 0, 8}, standingTarget(10));
    auto& look = zombie.addComponent<engine::MeshRenderer>();
    look.mesh = engine::MeshKind::Capsule;
    // A handle can be asked whether the object still exists; the reference must not be used after
    // the removal.
    engine::ObjectHandle handle = zombie.handle();
    shootAt(zombie, 2);
    ASSERT_TRUE(zombie.getComponent<kit::CharacterDamage>()->isDead());
    arena.seconds(1.0);
    ASSERT_TRUE(handle.get()) << "stays while the player sees it";
    EXPECT_TRUE(zombie.getComponent<kit::CharacterDamage>()->hasFallen());
    // The y part of the body's turned up axis is the cosine of its tilt, so a value below 0.1
    // means it has tipped by more than about 84 degrees.
    EXPECT_LT((zombie.worldRotation() * Vec3::up()).y, 0.1f) << "lying, not standing";
    arena.player().lookAt(arena.player().eyePosition() + Vec3{0, 0, -10});
    arena.frames(3);
    EXPECT_FALSE(handle.get()) << "removed once no camera sees it";
}

TEST_F(CombatTest, SpreadIsDrawnFromTheSceneGeneratorAndStaysInsideItsCone) {
    const Vec3 aim{0, 0, 1};
    std::vector<Vec3> first, second;
    engine::sceneRandom().reseed(42);
    for (int i = 0; i < 50; ++i) first.push_back(kit::HitScan::stray(aim, 5, engine::sceneRandom()));
    engine::sceneRandom().reseed(42);
    for (int i = 0; i < 50; ++i) second.push_back(kit::HitScan::stray(aim, 5, engine::sceneRandom()));
    EXPECT_EQ(first, second);
    float widest = 0;
    for (Vec3 d : first) {
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN, so it is clamped first.
        float angle = std::acos(std::clamp(Vec3::dot(d, aim), -1.0f, 1.0f)) * engine::kRadToDeg;
        widest = std::max(widest, angle);
        EXPECT_LE(angle, 5.0f + 1e-3f);
    }
    EXPECT_GT(widest, 2.0f) << "the shots really stray";
    EXPECT_EQ(kit::HitScan::stray(aim, 0, engine::sceneRandom()), aim);
}

TEST_F(CombatTest, AGrenadeLandsAndItsBlastKillsWhatIsNear) {
    engine::GameObject& nearby = arena.enemy("Near", {0, 0, 9}, standingTarget(100));
    engine::GameObject& farAway = arena.enemy("Far", {0, 0, 30}, standingTarget(100));
    arena.weapons().grenades = 1;
    arena.player().lookAt(arena.player().eyePosition() + Vec3{0, -0.2f, 1});
    arena.tapKey(engine::Key::G);
    EXPECT_EQ(arena.weapons().grenades, 0);
    kit::Grenade* g = engine::findObjectOfType<kit::Grenade>();
    ASSERT_NE(g, nullptr);
    // The two waits bracket the fuse: after 1.5 s the grenade must have landed but not gone off,
    // and after 3 s it must be gone.
    arena.seconds(1.5);
    ASSERT_TRUE(g->resting()) << "it came down; it is at " << g->gameObject().worldPosition().x << " "
                              << g->gameObject().worldPosition().y << " " << g->gameObject().worldPosition().z;
    const float landed = g->gameObject().worldPosition().z;
    // The near enemy stands at z 9, so these bounds put the landing point within 4 m of it.
    EXPECT_GT(landed, 5.0f);
    EXPECT_LT(landed, 13.0f);
    EXPECT_NEAR(g->gameObject().worldPosition().y, 0.0f, 0.1f);
    arena.seconds(1.5);
    EXPECT_EQ(engine::findObjectOfType<kit::Grenade>(), nullptr);
    EXPECT_TRUE(nearby.getComponent<kit::CharacterDamage>()->isDead());
    EXPECT_EQ(farAway.getComponent<kit::CharacterDamage>()->hitPoints, 100);
}

TEST_F(CombatTest, AMineGoesOffWhenSomeoneStepsOnIt) {
    engine::GameObject& mine = arena.rt().createObject("Mine");
    mine.transform.position = {0, 0, 3};
    mine.addComponent<kit::Mine>();
    arena.frames(2);
    EXPECT_FALSE(mine.getComponent<kit::Mine>()->exploded()) << "nobody near";
    float before = arena.player().hitPoints;
    arena.holdKey(engine::Key::W, true);
    // At the walking speed of 4 m/s one second covers 4 m, enough to cross the mine 3 m ahead.
    arena.seconds(1.0);
    arena.holdKey(engine::Key::W, false);
    arena.frames(1);
    EXPECT_EQ(engine::findObjectOfType<kit::Mine>(), nullptr);
    EXPECT_LT(arena.player().hitPoints, before);
}

TEST_F(CombatTest, AShotBarrelExplodesAndHurtsWhatStandsBesideIt) {
    engine::GameObject& barrel = arena.rt().createObject("Barrel");
    barrel.transform.position = {0, 0, 10};
    auto& c = barrel.addComponent<engine::Collider>();
    c.shape = engine::ColliderShape::Capsule;
    c.radius = 0.4f;
    c.height = 1.2f;
    // Raises the capsule by half its 1.2 m height, so that it stands on the object's origin
    // instead of being sunk half into the ground.
    c.center = {0, 0.6f, 0};
    barrel.addComponent<kit::ExplosiveBarrel>();
    engine::GameObject& beside = arena.enemy("Beside", {2, 0, 10}, standingTarget(100));
    arena.weapons().giveWeapon("Pistol", 0);
    arena.player().lookAt({0, 0.6f, 10});
    arena.holdKey(engine::Key::W, false);
    kit::Weapon& w = *arena.weapons().current();
    w.fire(arena.player().eyePosition(), arena.player().aimDirection(), &arena.player().body());
    // No frame runs between the shot and these checks, so the barrel has to explode and hurt its
    // neighbour within the fire call.
    EXPECT_TRUE(barrel.getComponent<kit::ExplosiveBarrel>()->exploded());
    EXPECT_LT(beside.getComponent<kit::CharacterDamage>()->hitPoints, 100);
    EXPECT_EQ(arena.player().hitPoints, 100) << "ten metres away is outside the blast";
}

}  // namespace
}  // namespace kittest
