/*
 * Runs enemies through simulated time in a KitArena and checks where they end up, which state they
 * are in, which animation trigger came last and what the player lost. A typical test fills an
 * EnemySetup, passes it to arena.enemy(), lets frames or seconds pass, and reads the result from
 * the enemy's EnemyAI, KitAgent or CharacterDamage component. Hunt and shoot modes are assigned to
 * the component after the enemy is made and before the first frame runs. Walls that the navigation
 * mesh must respect go in through the KitArena constructor's callback, while arena.wall() adds a
 * box once the arena stands. No arena is shared between tests, so each starts from a fresh player
 * and an empty field.
 */
#include <gtest/gtest.h>

#include "KitArena.h"
#include "support/LogCapture.h"
#include "engine/animation/Animator.h"
#include "kit/CharacterDamage.h"
#include "kit/CoverPoints.h"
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

// One row of the table: the two modes given to a spawned enemy, then the three values its EnemyAI
// must hold one frame later.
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
    // Neither 25 nor 3 matches a distance named by a mode in the table, so a value the mode
    // replaced can be told from one it left alone.
    setup.pursuitRange = 25;  // the template's values
    setup.shootingRange = 3;
    engine::GameObject& e = arena.enemy("Enemy", {0, 0, 200}, setup);
    auto* ai = e.getComponent<EnemyAI>();
    ai->enemyHuntMode = GetParam().hunt;
    ai->enemyShootMode = GetParam().shoot;
    // The modes must be in place before this frame, because it is the only one the test runs
    // before reading the results.
    arena.frames(1);
    EXPECT_EQ(ai->huntPlayer, GetParam().huntAfter);
    EXPECT_EQ(ai->pursuitRange, GetParam().pursuitAfter);
    EXPECT_EQ(ai->shootingRange, GetParam().shootingAfter);
}

// HuntAtStart switches huntPlayer on and leaves the pursuit range at the template's 25. The metre
// modes do the reverse: HuntAtMeters_30 with ShootAtMeter_10 turns 25 and 3 into 30 and 10 and
// keeps huntPlayer false.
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
    // The attack kind stays at the setup's default. Expected values further down rest on the range
    // of 2 and the damage of 10 set here, so changing either means changing those too.
    static kit::EnemySetup zombie(bool hunt, float pursuit = 30) {
        kit::EnemySetup s;
        s.huntPlayer = hunt;
        s.pursuitRange = pursuit;
        s.shootingRange = 2;
        s.damage = 10;
        return s;
    }
    // Height is dropped so that only the gap along the ground counts: an offset of (3, 1, 4) gives
    // 5.
    static float flatDistance(engine::GameObject& a, engine::GameObject& b) {
        Vec3 d = a.worldPosition() - b.worldPosition();
        d.y = 0;
        return d.length();
    }
};

TEST_F(EnemyAITest, AHuntingZombieLeftAloneReachesThePlayerAndHurtsIt) {
    // The start is about 40.3 m from the player, outside the helper's default pursuit range of 30,
    // so it is huntPlayer that has to bring the zombie in.
    engine::GameObject& z = arena.enemy("Zombie", {5, 0, 40}, zombie(true));
    arena.seconds(14);
    EXPECT_LT(flatDistance(z, *arena.playerParts.root), 2.2f);
    auto* ai = z.getComponent<EnemyAI>();
    EXPECT_EQ(ai->state(), EnemyAI::State::Attack);
    EXPECT_EQ(ai->lastTrigger(), "attack_1");
    EXPECT_LT(arena.player().hitPoints, 100);
    // Taken once the attack is under way, so the number of strikes that landed during the first 14
    // seconds does not matter.
    const float hp = arena.player().hitPoints;
    // Three strikes of 10 must fall in this window to give 30; two would give 20 and four 40, both
    // far outside the tolerance.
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
    // With the player now at z = 10 the gap has shrunk from 35 m to 25 m, which is inside the
    // range of 30.
    arena.seconds(2);
    EXPECT_LT(z.worldPosition().z, 34.0f);
    EXPECT_EQ(z.getComponent<EnemyAI>()->state(), EnemyAI::State::Chase);
}

TEST_F(EnemyAITest, AWallHidesThePlayerUntilAShotIsHeard) {
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 20}, zombie(false, 30));
    // The box spans x from -3 to 3 and stands on the ground, as its centre is at half its height.
    // The zombie is 20 m away with a range of 30, so distance is not what keeps it unaware.
    arena.wall({0, 1.5f, 15}, {6, 3, 0.5f});
    arena.seconds(2);
    EXPECT_FALSE(z.getComponent<EnemyAI>()->awareOfPlayer()) << "out of sight behind the wall";
    // Asks the sight test directly, so a failure here points to the line of sight and not to the
    // way awareness is kept.
    EXPECT_FALSE(z.getComponent<EnemyAI>()->sees(arena.player().eyePosition(), arena.playerParts.root));

    arena.weapons().giveWeapon("Pistol", 0);
    // Aiming away from the zombie means the bullet cannot hit it, so only the noise is left to
    // alert it.
    arena.player().lookAt({0, 1.6f, -10});  // a shot into the air behind
    arena.weapons().current()->fire(arena.player().eyePosition(), arena.player().aimDirection(),
                                     arena.playerParts.root);
    arena.frames(2);
    EXPECT_TRUE(z.getComponent<EnemyAI>()->awareOfPlayer());
    EXPECT_EQ(z.getComponent<EnemyAI>()->state(), EnemyAI::State::Chase);
}

TEST_F(EnemyAITest, AnEnemyBehindItsBackDoesNotSeeThePlayer) {
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 10}, zombie(false));
    z.setWorldRotation(engine::Quat::identity());  // looking away, along +Z
    arena.seconds(1);
    EXPECT_FALSE(z.getComponent<EnemyAI>()->awareOfPlayer());
    // Half a turn about the vertical points its forward axis along -Z, straight at the player.
    z.setWorldRotation(engine::Quat::angleAxis(180, Vec3::up()));
    // Sight is checked at intervals and not in every frame. Waiting one whole interval and
    // slightly more than a frame ensures that a check has happened since the turn.
    arena.seconds(EnemyAI::kSightCheckSeconds + 0.02);
    EXPECT_TRUE(z.getComponent<EnemyAI>()->awareOfPlayer()) << "seen at its next sight check";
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
    // The two bounds form a band just inside the shooting range of 10: below 10 shows it came
    // close enough to fire, above 8.5 that it then stopped.
    EXPECT_GT(d, 8.5f) << "it shoots from its range rather than walking up";
    EXPECT_LT(d, 10.0f);
    EXPECT_EQ(ai->state(), EnemyAI::State::Attack);
    EXPECT_EQ(ai->lastTrigger(), "attackArmed_shoot");
    EXPECT_GT(ai->attacksMade(), 3);
    EXPECT_LT(arena.player().hitPoints, 100);
}

// The hunt distance the level gives an enemy is the distance at which it notices the player and
// comes, whichever way it faces; beyond it the enemy stays where it stands.
struct HuntCase {
    // One row: the mode, the starting distance, the time allowed and whether the enemy should
    // arrive. Where it should not, the whole time runs out before its position is checked.
    KelEnemyHuntMode hunt;
    float startDistance;
    double within;  // seconds
    bool reaches;
};

class HuntDistance : public ::testing::TestWithParam<HuntCase> {};

TEST_P(HuntDistance, AnEnemyComesFromItsHuntDistanceAndNotFromFurther) {
    KitArena arena;
    kit::EnemySetup setup;
    setup.spawned = true;
    setup.runSpeed = 4;
    engine::GameObject& e = arena.enemy("Walker", {0, 0, GetParam().startDistance}, setup);
    // Facing away rules out sight, so the hunt distance alone decides whether it comes.
    e.setWorldRotation(engine::Quat::identity());  // its back to the player
    auto* ai = e.getComponent<EnemyAI>();
    ai->enemyHuntMode = GetParam().hunt;
    ai->enemyShootMode = KelEnemyShootMode::ShootAtMeter_2;
    // Steps the world until the enemy is within 2.5 m or the frames run out, and reports which
    // happened. The limit is in frames at 60 a second, so 40 s becomes 2400.
    const bool reached = arena.world.framesUntil(
        [&] { return engine::Vec3::distance(e.worldPosition(), arena.playerParts.root->worldPosition()) < 2.5f; },
        static_cast<int>(GetParam().within * 60));
    EXPECT_EQ(reached, GetParam().reaches) << "from " << GetParam().startDistance << " m";
    if (!GetParam().reaches) {
        EXPECT_NEAR(e.worldPosition().z, GetParam().startDistance, 0.01f) << "it did not stir";
    }
}

// At 4 m/s the walk from 85 m to within 2.5 m takes about 20.6 s of the 40 allowed, and the one
// from 150 m about 36.9 s of 50. A slower runSpeed needs longer limits. The 45 m row lies outside
// its 30 m mode and must stay put.
INSTANTIATE_TEST_SUITE_P(Table, HuntDistance,
                         ::testing::Values(HuntCase{KelEnemyHuntMode::HuntAtMeters_100, 85, 40, true},
                                           HuntCase{KelEnemyHuntMode::HuntAtMeters_60, 59, 30, true},
                                           HuntCase{KelEnemyHuntMode::HuntAtMeters_30, 45, 20, false},
                                           HuntCase{KelEnemyHuntMode::HuntAtStart, 150, 50, true}));

TEST_F(EnemyAITest, ARiflemanGivenFiftyMetresFiresFromFortyEight) {
    kit::EnemySetup s;
    s.attack = kit::EnemyAttack::Shoot;
    s.spawned = true;
    s.damage = 8;
    // At 48 m the soldier is inside both the 60 m hunt distance and the 50 m shooting distance, so
    // it has no need to take a step before firing.
    engine::GameObject& soldier = arena.enemy("Soldier", {0, 0, 48}, s);
    auto* ai = soldier.getComponent<EnemyAI>();
    ai->enemyHuntMode = KelEnemyHuntMode::HuntAtMeters_60;
    ai->enemyShootMode = KelEnemyShootMode::ShootAtMeter_50;
    ASSERT_TRUE(arena.world.framesUntil([&] { return ai->attacksMade() > 0; }, 3 * 60)) << "no shot within 3 s";
    EXPECT_NEAR(flatDistance(soldier, *arena.playerParts.root), 48, 0.5f) << "it fired from where it stood";
}

TEST_F(EnemyAITest, ADeadEnemyNeitherMovesNorAttacks) {
    // It stands 1.5 m away, already inside its attack range of 2, so a living zombie would hurt
    // the player within the three seconds.
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 1.5f}, zombie(true));
    // The blow lands before any frame has run, so the enemy never gets a turn to act.
    z.getComponent<kit::CharacterDamage>()->ApplyDamage(500);
    arena.seconds(3);
    EXPECT_EQ(arena.player().hitPoints, 100);
    EXPECT_EQ(z.getComponent<EnemyAI>()->state(), EnemyAI::State::Dead);
    EXPECT_EQ(z.getComponent<EnemyAI>()->lastTrigger(), "deathBack");
}

TEST_F(EnemyAITest, EnemiesWalkAroundEachOtherInsteadOfMerging) {
    engine::GameObject& a = arena.enemy("A", {0, 0, 20}, zombie(true));
    // The two start 1 m apart, almost in file, and head for the same player, so their paths
    // converge. The 0.1 m sideways offset keeps them from being exactly in line.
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
    // The animator sits on a child and not on the enemy itself, so the trigger has to be passed
    // down to it.
    auto& animator = z.createChild("Figure").addComponent<engine::Animator>();
    arena.frames(2);
    EXPECT_TRUE(animator.isTriggerSet("run")) << "chasing";
    arena.seconds(2);
    // Fatal on failure, because the trigger checks that follow only make sense once the enemy is
    // attacking.
    ASSERT_EQ(z.getComponent<EnemyAI>()->state(), EnemyAI::State::Attack);
    EXPECT_TRUE(animator.isTriggerSet("attack_1"));
    EXPECT_FALSE(animator.isTriggerSet("run")) << "a stale trigger would replay the chase";
    z.getComponent<kit::CharacterDamage>()->ApplyDamage(1000);
    // No frame runs between the damage and these checks: the death trigger must be set, and the
    // attack one cleared, inside the ApplyDamage call.
    EXPECT_TRUE(animator.isTriggerSet("deathBack"));
    EXPECT_FALSE(animator.isTriggerSet("attack_1"));
    EXPECT_TRUE(z.getComponent<kit::CharacterDamage>()->hasFallen()) << "the death clip does the falling";
    // The y part of the rotated up vector is the cosine of the tilt: 1 when upright, 0 when lying
    // flat.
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
        // Sixteen metres wide and centred on x = 0, the wall ends at x = -8 and x = 8 and blocks
        // the straight way from the zombie at z = 16 to the player.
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
    // Allows at most 1200 frames, 20 s at 60 a second, and stops early once the zombie is within
    // 2.3 m.
    for (int i = 0; i < 20 * 60 && engine::Vec3::distance(z.worldPosition(), arena.playerParts.root->worldPosition()) > 2.3f; ++i) {
        arena.frames(1);
        // The end position says nothing about the route, so the largest sideways distance is kept
        // along the way. Passing an end of the wall needs about 8 m; a straight walk would stay
        // near 0.
        widest = std::max(widest, std::fabs(z.worldPosition().x));
    }
    EXPECT_LT(engine::Vec3::distance(z.worldPosition(), arena.playerParts.root->worldPosition()), 2.3f);
    EXPECT_GT(widest, 7.5f) << "it went round the end of the wall";
}

}  // namespace
}  // namespace kittest

namespace kittest {
namespace {

TEST(EnemyNavigation, AnEnemyOffTheMeshIsAFaultLoggedOnceAndItStaysPut) {
    KitArena arena;
    // Capturing starts before the enemies exist, so the message is caught whether it is logged on
    // creation or in a later frame.
    LogCapture log;
    kit::EnemySetup s;
    s.huntPlayer = true;
    engine::GameObject& lost = arena.enemy("Lost", {0, 0, 500}, s);  // beyond the arena's ground
    // The control case: the same setup on walkable ground must not be reported.
    engine::GameObject& fine = arena.enemy("Fine", {0, 0, 20}, s);
    arena.seconds(1);
    auto* agent = lost.getComponent<kit::KitAgent>();
    EXPECT_TRUE(agent->offMesh());
    EXPECT_FALSE(fine.getComponent<kit::KitAgent>()->offMesh());
    EXPECT_NEAR(lost.worldPosition().z, 500, 1e-4f) << "no walking beside the mesh";
    const std::string text = log.text();
    const auto first = text.find("Lost stands off the navigation mesh");
    // Fatal on failure because the next search starts at first + 1; with npos that sum wraps to 0
    // and would search from the beginning.
    ASSERT_NE(first, std::string::npos) << text;
    // Starting one character past the first match finds only a second message. A second of frames
    // has passed, so a message repeated per frame would show up.
    EXPECT_EQ(text.find("Lost stands off", first + 1), std::string::npos) << "said once";
    EXPECT_NE(text.find("[error]"), std::string::npos);
}

}  // namespace
}  // namespace kittest

namespace kittest {
namespace {

// Eight walkers come at a player who stands still; their positions after `seconds` of chase.
std::vector<Vec3> crowdAfter(double seconds) {
    KitArena arena;
    // Eight attackers could otherwise kill the player and end the chase before the positions are
    // read.
    arena.player().invulnerable = true;
    std::vector<engine::GameObject*> walkers;
    for (int i = 0; i < 8; ++i) {
        kit::EnemySetup s;
        s.huntPlayer = true;
        s.runSpeed = 3.5f;
        // The walkers start in a row at z = 22, 2 m apart, from x = -7 for the first to x = 7 for
        // the last.
        walkers.push_back(&arena.enemy("Walker" + std::to_string(i), {-7.0f + 2.0f * static_cast<float>(i), 0, 22}, s));
    }
    arena.seconds(seconds);
    // Positions are copied out by value, since the arena ends with this function.
    std::vector<Vec3> at;
    for (auto* w : walkers) at.push_back(w->worldPosition());
    return at;
}

TEST(EnemyCrowd, WalkersSpreadRoundThePlayerInsteadOfMarchingInALine) {
    // Covering 22 m at 3.5 m/s takes about 6.3 s, so after 10 s the walkers have had time to
    // arrive and spread out.
    const std::vector<Vec3> at = crowdAfter(10);
    float nearest = 1e9f;
    // Starting j after i compares each pair once, 28 pairs for eight walkers, and never a walker
    // with itself.
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = i + 1; j < at.size(); ++j) {
            Vec3 d = at[i] - at[j];
            d.y = 0;
            nearest = std::min(nearest, d.length());
        }
    EXPECT_GE(nearest, 0.6f) << "no two walkers stand inside each other";
    // They surround the player: some stand on its far side, not all on the side they came from.
    int beyond = 0, near = 0;
    for (const Vec3& p : at) {
        // Each comparison adds 1 or 0. The player stands at the origin and the walkers came from z
        // = 22, so z below 0.3 means level with the player or past it.
        beyond += p.z < 0.3f;
        near += Vec3{p.x, 0, p.z}.length() < 4;
    }
    EXPECT_GE(near, 6) << "they reached the player";
    EXPECT_GE(beyond, 1) << "some came round it";
}

TEST(EnemyCrowd, TheSameSeedGivesTheSameFight) {
    // Both runs happen in one process, each in its own arena, so anything the first leaves behind
    // that steers the second shows up as a difference. After 4 s the walkers have covered at most
    // 14 m and are still on their way.
    const auto a = crowdAfter(4), b = crowdAfter(4);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(Vec3::distance(a[i], b[i]), 0, 1e-4f) << i;
}

// An arena with one wall (a scene part, so the navigation mesh leaves it out), an invulnerable
// player and a hunting rifleman.
struct CoverArena {
    // The callback captures the wall's centre and size by value, and the wall is in the scene
    // before the soldier is added.
    CoverArena(Vec3 wallCentre, Vec3 wallSize, Vec3 soldierAt)
        : arena([=](engine::Scene& scene) {
              engine::GameObject& wall = scene.createObject("Wall");
              wall.transform.position = wallCentre;
              auto& c = wall.addComponent<engine::Collider>();
              c.size = wallSize;
              c.layer = engine::layers::Obstacle;
          }) {
        arena.player().invulnerable = true;
        kit::EnemySetup s;
        s.attack = kit::EnemyAttack::Shoot;
        s.huntPlayer = true;
        s.shootingRange = 40;
        soldier = &arena.enemy("Soldier", soldierAt, s);
    }
    KitArena arena;
    // Points to an object that lives in the arena above, so it is valid only as long as this
    // struct is.
    engine::GameObject* soldier = nullptr;
};

// Hit once in the open, the rifleman makes for the wall's far side.
TEST(EnemyCover, ASoldierUnderFireEndsBehindAnObstacle) {
    // The wall covers x from 2 to 6, which leaves the line along x = 0 between player and soldier
    // clear at the start.
    CoverArena field({4, 1.25f, 14}, {4, 2.5f, 0.6f}, {0, 0, 18});
    engine::GameObject& soldier = *field.soldier;
    field.arena.frames(5);
    // Read once and used throughout, which holds because the player does not move in this test.
    const Vec3 eye = field.arena.player().eyePosition();
    EXPECT_FALSE(kit::CoverPoints::hides(soldier.worldPosition(), eye)) << "it starts in the open";
    soldier.getComponent<kit::CharacterDamage>()->ApplyDamage(10);
    ASSERT_TRUE(field.arena.world.framesUntil([&] { return kit::CoverPoints::hides(soldier.worldPosition(), eye); },
                                              8 * 60))
        << "it never got behind the wall";
    // Reaching cover for a single frame is not enough; the soldier must still be hidden 1.5 s
    // later.
    field.arena.seconds(1.5);
    EXPECT_TRUE(kit::CoverPoints::hides(soldier.worldPosition(), eye)) << "it keeps its cover while hurt";
    EXPECT_GT(soldier.worldPosition().z, 14) << "behind the wall, as the player sees it";
}

TEST(EnemyCover, AHiddenSoldierLooksOutToFire) {
    CoverArena field({0, 1.25f, 14}, {3, 2.5f, 0.6f}, {3, 0, 17});
    field.arena.seconds(12);
    EXPECT_GT(field.soldier->getComponent<kit::EnemyAI>()->attacksMade(), 0) << "it fired from beside its cover";
}

TEST(EnemySearch, AnEnemyThatLosesThePlayerSearchesWhereItWasThenGivesUp) {
    KitArena arena([](engine::Scene& scene) {
        engine::GameObject& wall = scene.createObject("Wall");
        wall.transform.position = {0, 1.5f, -30};
        auto& c = wall.addComponent<engine::Collider>();
        c.size = {30, 3, 0.6f};
        c.layer = engine::layers::Obstacle;
    });
    kit::EnemySetup seeker;
    // The player will be 75 m away at z = -60, well within 200, so it is lost through lack of
    // sight and not through distance.
    seeker.pursuitRange = 200;  // it would follow anywhere it knew the player to be
    engine::GameObject& z = arena.enemy("Zombie", {0, 0, 15}, seeker);
    arena.seconds(0.5);
    auto* ai = z.getComponent<EnemyAI>();
    ASSERT_TRUE(ai->awareOfPlayer()) << "it saw the player";
    // Must be read before the player is moved, as it is the place the search is measured against.
    const Vec3 seenAt = arena.playerParts.root->worldPosition();
    arena.placePlayer({0, 0, -60});  // gone behind the wall, out of its sight
    arena.seconds(8);
    Vec3 d = z.worldPosition() - seenAt;
    d.y = 0;
    // The zombie started 15 m from this spot, so being within 7 m means it has covered at least 8
    // m towards it.
    EXPECT_LT(d.length(), 7) << "it went to look where the player was";
    EXPECT_TRUE(ai->awareOfPlayer()) << "still searching";
    // Together the two waits bracket the search: it must outlast 8 s from the player's
    // disappearance and be over by 18 s.
    arena.seconds(10);
    EXPECT_FALSE(ai->awareOfPlayer()) << "then it gave up";
    EXPECT_EQ(ai->state(), EnemyAI::State::Idle);
}

}  // namespace
}  // namespace kittest
