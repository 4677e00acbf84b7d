/*
 * Checks how an enemy decides between idling, chasing, attacking and being dead, and what it tells
 * its animator. A test chooses an enemy's ranges and placement, runs game time and reads back its
 * state, last trigger and position or the player's hit points. Distances are picked against the
 * ranges, so that one cause, such as sight, a heard shot or the hunt flag, explains a change.
 * Modes have to be set before the first frame after the enemy is built.
 */
#include <gtest/gtest.h>

#include "KitArena.h"
#include "engine/animation/Animator.h"
#include "kit/CharacterDamage.h"
#include "kit/EnemyAI.h"
#include "kit/KitAgent.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"

namespace kittest {
namespace {

using kit::EnemyAI;
using kit::KelEnemyHuntMode;
using kit::KelEnemyShootMode;
using engine::Vec3;

struct ModeCase {
    KelEnemyHuntMode hunt;
    KelEnemyShootMode shoot;
    bool huntAfter;
    float pursuitAfter;
    float shootingAfter;
};

class EnemyModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EnemyModes, ASpawnedEnemyTakesItsModesAtStart) {
    KitArena arena;
    kit::EnemySetup setup;
    setup.spawned = true;
    setup.huntPlayer = false;
    setup.pursuitRange = 25;  // the template's values
    setup.shootingRange = 3;
    engine::GameObject& e = arena.enemy("Enemy", {0, 0, 200}, setup);
    auto* ai = e.getComponent<EnemyAI>();
    ai->enemyHuntMode = GetParam().hunt;
    ai->enemyShootMode = GetParam().shoot;
    arena.frames(1);
    EXPECT_EQ(ai->huntPlayer, GetParam().huntAfter);
    EXPECT_EQ(ai->pursuitRange, GetParam().pursuitAfter);
    EXPECT_EQ(ai->shootingRange, GetParam().shootingAfter);
}

// HuntAtStart turns the hunt flag on and leaves the template's pursuit range of 25; the other hunt
// modes here leave the flag off and replace the range. Each shoot mode in the table replaces the
// template's shooting range of 3.
INSTANTIATE_TEST_SUITE_P(
    Table, EnemyModes,
    ::testing::Values(ModeCase{KelEnemyHuntMode::HuntAtStart, KelEnemyShootMode::ShootAtMeter_2, true, 25, 2},
                      ModeCase{KelEnemyHuntMode::HuntAtMeters_30, KelEnemyShootMode::ShootAtMeter_10, false, 30, 10},
                      ModeCase{KelEnemyHuntMode::HuntAtMeters_60, KelEnemyShootMode::ShootAtMeter_20, false, 60, 20},
                      ModeCase{KelEnemyHuntMode::HuntAtMeters_100, KelEnemyShootMode::ShootAtMeter_50, false, 100, 50},
                      ModeCase{KelEnemyHuntMode::HuntAtMeters_60, KelEnemyShootMode::ShootAtMeter_100, false, 60, 100}));

class EnemyAITest : public ::testing::Test {
protected:
    KitArena arena;
    static kit::EnemySetup zombie(bool hunt, float pursuit = 30) {
        kit::EnemySetup s;
        s.huntPlayer = hunt;
        s.pursuitRange = pursuit;
        s.shootingRange = 2;
        s.damage = 10;
        return s;
    }
    static float flatDistance(engine::GameObject& a, engine::GameObject& b) {
        Vec3 d = a.worldPosition() - b.worldPosition();
        d.y = 0;
        return d.length();
    }
};

TEST_F(EnemyAITest, AHuntingZombieLeftAloneReachesThePlayerAndHurtsIt) {
    // Starting about 40 m away, beyond its pursuit range of 30, the zombie comes only because its
    // hunt flag is set.
    engine::GameObject& z = arena.enemy("Zombie", {5, 0, 40}, zombie(true));
    arena.seconds(14);
    EXPECT_LT(flatDistance(z, *arena.playerParts.root), 2.2f);
    auto* ai = z.getComponent<EnemyAI>();
    EXPECT_EQ(ai->state(), EnemyAI::State::Attack);
    EXPECT_EQ(ai->lastTrigger(), "attack_1");
    EXPECT_LT(arena.player().hitPoints, 100);
    const float hp = arena.player().hitPoints;
    // At one strike a second a 3.05 s window holds three strikes, 30 points, unless one falls in
    // its first 0.05 s and makes four. The 14 s wait above sets that phase, so changing speeds,
    // distances or the wait can shift the result.
    arena.seconds(3.05);
    EXPECT_NEAR(hp - arena.player().hitPoints, 30, 0.01f) << "one strike of 10 a second";
}

TEST_F(EnemyAITest, AZombieBeyondItsPursuitRangeStaysWhereItIs) {
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 35}, zombie(false, 30));
    arena.seconds(3);
    EXPECT_NEAR(z.worldPosition().z, 35.0f, 1e-4f);
    EXPECT_EQ(z.getComponent<EnemyAI>()->state(), EnemyAI::State::Idle);
    // Within range and in sight: it comes.
    arena.placePlayer({0, 0, 10});
    // The player now stands 25 m away, inside the range of 30, and the enemy already faces -Z, so
    // both range and view allow the chase.
    arena.seconds(2);
    EXPECT_LT(z.worldPosition().z, 34.0f);
    EXPECT_EQ(z.getComponent<EnemyAI>()->state(), EnemyAI::State::Chase);
}

TEST_F(EnemyAITest, AWallHidesThePlayerUntilAShotIsHeard) {
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 20}, zombie(false, 30));
    // The enemy is 20 m away, inside its range of 30, and faces the player, so the wall at z 15 is
    // what keeps it unaware.
    arena.wall({0, 1.5f, 15}, {6, 3, 0.5f});
    arena.seconds(2);
    EXPECT_FALSE(z.getComponent<EnemyAI>()->awareOfPlayer()) << "out of sight behind the wall";
    EXPECT_FALSE(z.getComponent<EnemyAI>()->sees(arena.player().eyePosition(), arena.playerParts.root));

    arena.weapons().giveWeapon("Pistol", 0);
    arena.player().lookAt({0, 1.6f, -10});  // a shot into the air behind
    arena.weapons().current()->fire(arena.player().eyePosition(), arena.player().aimDirection(),
                                     arena.playerParts.root);
    // The shot went away from the enemy and the wall still stands between them, so it is the noise
    // that alerts it.
    arena.frames(2);
    EXPECT_TRUE(z.getComponent<EnemyAI>()->awareOfPlayer());
    EXPECT_EQ(z.getComponent<EnemyAI>()->state(), EnemyAI::State::Chase);
}

TEST_F(EnemyAITest, AnEnemyBehindItsBackDoesNotSeeThePlayer) {
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 10}, zombie(false));
    z.setWorldRotation(engine::Quat::identity());  // looking away, along +Z
    arena.seconds(1);
    EXPECT_FALSE(z.getComponent<EnemyAI>()->awareOfPlayer());
    z.setWorldRotation(engine::Quat::angleAxis(180, Vec3::up()));
    arena.frames(1);
    EXPECT_TRUE(z.getComponent<EnemyAI>()->awareOfPlayer());
}

TEST_F(EnemyAITest, ASoldierStopsAtItsShootingRangeAndShoots) {
    kit::EnemySetup s;
    s.attack = kit::EnemyAttack::Shoot;
    s.huntPlayer = true;
    s.shootingRange = 10;
    s.damage = 8;
    engine::GameObject& soldier = arena.enemy("Soldier", {0, 0, 30}, s);
    arena.seconds(10);
    auto* ai = soldier.getComponent<EnemyAI>();
    const float d = flatDistance(soldier, *arena.playerParts.root);
    // The band from 8.5 to 10 m means it stopped just inside its range of 10: walking on would
    // break the lower bound, and stopping short would break the upper one.
    EXPECT_GT(d, 8.5f) << "it shoots from its range rather than walking up";
    EXPECT_LT(d, 10.0f);
    EXPECT_EQ(ai->state(), EnemyAI::State::Attack);
    EXPECT_EQ(ai->lastTrigger(), "attackArmed_shoot");
    EXPECT_GT(ai->attacksMade(), 3);
    EXPECT_LT(arena.player().hitPoints, 100);
}

TEST_F(EnemyAITest, ADeadEnemyNeitherMovesNorAttacks) {
    // At 1.5 m the player is inside the strike range of 2, so a living zombie would hurt it within
    // these seconds. The death comes before the enemy's first frame.
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 1.5f}, zombie(true));
    z.getComponent<kit::CharacterDamage>()->ApplyDamage(500);
    arena.seconds(3);
    EXPECT_EQ(arena.player().hitPoints, 100);
    EXPECT_EQ(z.getComponent<EnemyAI>()->state(), EnemyAI::State::Dead);
    EXPECT_EQ(z.getComponent<EnemyAI>()->lastTrigger(), "deathBack");
}

TEST_F(EnemyAITest, EnemiesWalkAroundEachOtherInsteadOfMerging) {
    engine::GameObject& a = arena.enemy("A", {0, 0, 20}, zombie(true));
    engine::GameObject& b = arena.enemy("B", {0.1f, 0, 21}, zombie(true));
    arena.seconds(8);
    EXPECT_GT(flatDistance(a, b), 0.6f);
}

}  // namespace
}  // namespace kittest

namespace kittest {
namespace {

TEST(EnemyAnimation, TheStateTriggerReachesTheFiguresAnimatorAndTheLastOneIsCleared) {
    KitArena arena;
    kit::EnemySetup s;
    s.huntPlayer = true;
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 6}, s);
    // The animator sits on a child, not on the enemy's root, and is added before the first frame
    // so that the enemy can find it there.
    auto& animator = z.createChild("Figure").addComponent<engine::Animator>();
    arena.frames(2);
    EXPECT_TRUE(animator.isTriggerSet("run")) << "chasing";
    arena.seconds(2);
    ASSERT_EQ(z.getComponent<EnemyAI>()->state(), EnemyAI::State::Attack);
    EXPECT_TRUE(animator.isTriggerSet("attack_1"));
    EXPECT_FALSE(animator.isTriggerSet("run")) << "a stale trigger would replay the chase";
    z.getComponent<kit::CharacterDamage>()->ApplyDamage(1000);
    EXPECT_TRUE(animator.isTriggerSet("deathBack"));
    EXPECT_FALSE(animator.isTriggerSet("attack_1"));
    // With an animator the body counts as fallen at once and the root is not tipped. The enemy
    // without one in the combat tests is laid down by turning its root; doing both would rotate
    // the figure twice.
    EXPECT_TRUE(z.getComponent<kit::CharacterDamage>()->hasFallen()) << "the death clip does the falling";
    EXPECT_NEAR((z.worldRotation() * Vec3::up()).y, 1.0f, 1e-4f) << "the root stays upright";
}

}  // namespace
}  // namespace kittest

namespace kittest {
namespace {

TEST(EnemyNavigation, AHunterWalksAroundAWallOnTheNavigationMesh) {
    // The wall is part of the scene, so the navigation mesh built at its start leaves it out.
    KitArena arena([](engine::Scene& scene) {
        engine::GameObject& wall = scene.createObject("Wall");
        wall.transform.position = {0, 1.5f, 8};
        auto& c = wall.addComponent<engine::Collider>();
        c.size = {16, 3, 0.6f};
        c.layer = engine::layers::Obstacle;
    });
    kit::EnemySetup s;
    s.huntPlayer = true;
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 16}, s);
    arena.frames(2);
    auto* agent = z.getComponent<kit::KitAgent>();
    ASSERT_TRUE(agent->isOnNavMesh()) << "the arena's ground is walkable";
    float widest = 0;
    // The cap of 1200 frames ends the loop if the enemy gets stuck, and the distance check after
    // it then fails.
    for (int i = 0; i < 20 * 60 && engine::Vec3::distance(z.worldPosition(), arena.playerParts.root->worldPosition()) > 2.3f; ++i) {
        arena.frames(1);
        widest = std::max(widest, std::fabs(z.worldPosition().x));
    }
    EXPECT_LT(engine::Vec3::distance(z.worldPosition(), arena.playerParts.root->worldPosition()), 2.3f);
    // The wall is 16 m wide and centred on x 0, so its ends lie at x -8 and 8; a path straight
    // through would keep x near 0.
    EXPECT_GT(widest, 7.5f) << "it went round the end of the wall";
}

}  // namespace
}  // namespace kittest
