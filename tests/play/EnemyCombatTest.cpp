/*
 * Plays short fights in a simulated world and compares animation states, life and bullet counts
 * with the game time that has passed. SetUp registers the scene and the bullet template, then
 * loads the scene, which runs buildArena and fills the player and life pointers. Tests add an
 * enemy through enemyAt, move the player and let the world run. Nothing happens between those
 * calls, so the order of moves and waits is the scenario.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "play/BulletController.h"
#include "play/EnemyController.h"
#include "play/EnemyDamageControl.h"
#include "play/PlayerDamageController.h"
#include "support/TestWorld.h"

namespace {

using forgeon::play::AttackType;
using forgeon::play::BulletController;
using forgeon::play::CharacterAnimState;
using forgeon::play::EnemyController;
using forgeon::play::EnemyDamageControl;
using forgeon::play::EnemyMoveMode;
using forgeon::play::PlayerDamageController;

class EnemyCombat : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime& rt = world.runtime();
        // The builder is merely stored here and runs when the scene is loaded below. Until then
        // player and life are null.
        rt.scenes().registerScene("Arena", 0, [this](engine::Scene&) { buildArena(); });
        // The template's name has to match the bulletTemplate set in enemyAt and the name used in
        // the bullet test. It differs from the tag in its first letter.
        rt.resources().addTemplate("EnemyBullet", [](engine::GameObject& b) {
            b.setTag("enemyBullet");
            auto& c = b.addComponent<engine::Collider>();
            c.shape = engine::ColliderShape::Sphere;
            c.radius = 0.1f;
            c.isTrigger = true;
            b.addComponent<engine::Rigidbody>().useGravity = false;
            b.addComponent<BulletController>();
        });
        rt.loadSceneNow("Arena");
        world.frames(1);
    }
    void buildArena() {
        engine::Runtime& rt = world.runtime();
        engine::GameObject& ground = rt.createObject("Ground");
        ground.transform.position = {0, -0.5f, 0};
        ground.transform.scale = {80, 1, 80};
        auto& g = ground.addComponent<engine::Collider>();
        g.layer = engine::layers::Ground;
        g.blocksNavigation = false;

        engine::GameObject& canvas = rt.createObject("UI Canvas");
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::RectTransform>();
        engine::GameObject& panel = canvas.createChild("PanelPlayerLife");
        panel.addComponent<engine::RectTransform>();
        engine::GameObject& bar = panel.createChild("SliderPlayerLife");
        bar.addComponent<engine::RectTransform>();
        bar.addComponent<engine::Slider>();

        player = &rt.createObject("Player");
        player->setTag("Player");
        // Twenty metres from the origin, where the still enemies stand: out of melee reach, but
        // near enough for the shooter to fire.
        player->transform.position = {0, 0, 20};
        auto& trigger = player->addComponent<engine::Collider>();
        trigger.shape = engine::ColliderShape::Capsule;
        trigger.center = {0, 1, 0};
        trigger.isTrigger = true;
        auto& body = player->addComponent<engine::Rigidbody>();
        body.isKinematic = true;
        life = &player->addComponent<PlayerDamageController>();
        life->canvasPlayerUI = &canvas;
    }
    EnemyController& enemyAt(engine::Vec3 at, AttackType attack, EnemyMoveMode mode) {
        engine::GameObject& e = world.runtime().createObject("Enemy");
        e.transform.position = at;
        e.addComponent<engine::NavMeshAgent>();
        auto& damage = e.addComponent<EnemyDamageControl>();
        damage.repeatFindPlayer = false;
        // The fields are set before another frame runs, so the enemy does not spend a frame with
        // default values.
        auto& c = e.addComponent<EnemyController>();
        c.attackType = attack;
        c.enemyMoveMode = mode;
        c.bulletTemplate = "EnemyBullet";
        return c;
    }

    testsupport::TestWorld world;
    // Both point into objects that belong to the world and are not owned here.
    engine::GameObject* player = nullptr;
    PlayerDamageController* life = nullptr;
};

TEST_F(EnemyCombat, AStillMeleeEnemyAttacksOnlyWithinTwoMetresAndTicksOncePerSecond) {
    auto& enemy = enemyAt({0, 0, 0}, AttackType::hands_1, EnemyMoveMode::PatrolNeverMove);
    world.seconds(1);
    EXPECT_EQ(enemy.characterAnimState, CharacterAnimState::idleStartAnim);
    EXPECT_LT(enemy.gameObject().worldPosition().z, 0.5f) << "its start animation does not move";
    player->setWorldPosition({0, 0, 1.5f});
    // Three and a half seconds put the end midway between the third and fourth tick, so a frame
    // more or less cannot change the count: 100 - 3 = 97.
    world.seconds(3.5);
    EXPECT_EQ(enemy.characterAnimState, CharacterAnimState::attack_1_Anim);
    EXPECT_TRUE(enemy.sentApplyDamage);
    EXPECT_FLOAT_EQ(life->currentePlayerLife, 97) << "three ticks of 1 in 3.5 seconds";
    player->setWorldPosition({0, 0, 6});
    // Longer than one tick, so damage that went on after the player left would show as 96.
    world.seconds(1.5);
    EXPECT_EQ(enemy.characterAnimState, CharacterAnimState::idleStartAnim);
    EXPECT_TRUE(enemy.sentStopApplyDamage);
    EXPECT_FLOAT_EQ(life->currentePlayerLife, 97) << "no tick once out of range";
}

TEST_F(EnemyCombat, AShooterFiresOneSecondAfterSeeingThePlayerThenEveryFiveSeconds) {
    auto& enemy = enemyAt({0, 0, 0}, AttackType::armed_shoot, EnemyMoveMode::PatrolNeverMove);
    auto bullets = [&] {
        int n = 0;
        for (auto* b : engine::findObjectsOfType<BulletController>()) n += b ? 1 : 0;
        return n;
    };
    // The checks at 0.9 and 1.2 seconds enclose the first shot, due at 1 second.
    world.seconds(0.9);
    EXPECT_EQ(bullets(), 0);
    world.seconds(0.3);
    EXPECT_EQ(bullets(), 1);
    EXPECT_EQ(enemy.characterAnimState, CharacterAnimState::attackArmed_shoot);
    // The clock now stands at about 6.2 seconds. The second shot was due at 6, about when the
    // first bullet's 5 seconds ran out, so one or two bullets may be alive.
    world.seconds(5);
    EXPECT_GE(bullets(), 1);
    EXPECT_LE(bullets(), 2) << "the first bullet is removed after 5 seconds";
}

TEST_F(EnemyCombat, BulletHitsAreHeldBackForTwoSecondsAndLifeOnlyEndsBelowZero) {
    auto hit = [&] {
        engine::GameObject& b = world.runtime().instantiate("EnemyBullet");
        // One metre up is the centre of the player's capsule, so the bullet starts inside the
        // trigger and need not fly. The two frames give physics time to report the contact.
        b.setWorldPosition(player->worldPosition() + engine::Vec3{0, 1, 0});
        world.frames(2);
    };
    world.frames(1);
    ASSERT_FLOAT_EQ(life->currentePlayerLife, 100);
    hit();
    world.seconds(0.5);
    hit();
    world.seconds(0.5);
    hit();
    EXPECT_FLOAT_EQ(life->currentePlayerLife, 80) << "three bullets within 1.5 s take 20 once";
    // The fourth bullet comes about 2.2 seconds after the first but just 1.2 after the third. That
    // it counts shows that held-back hits do not restart the two seconds.
    world.seconds(1.2);
    hit();
    EXPECT_FLOAT_EQ(life->currentePlayerLife, 60);

    auto& enemy = enemyAt({0, 0, -10}, AttackType::hands_2, EnemyMoveMode::MoveAtStart);
    auto* damage = enemy.gameObject().getComponent<EnemyDamageControl>();
    world.frames(1);
    // Takes life to exactly 0, which is not yet death; the half point that follows takes it below.
    damage->ApplyReceivedDamage(100);
    EXPECT_FALSE(enemy.isDead) << "life 0 is still alive";
    damage->ApplyReceivedDamage(0.5f);
    EXPECT_TRUE(enemy.isDead);
    EXPECT_EQ(enemy.characterAnimState, CharacterAnimState::deathBack_Anim);
    enemy.gotDie();
    // One metre is well within melee reach, so a living enemy would attack during the next second.
    player->setWorldPosition(enemy.gameObject().worldPosition() + engine::Vec3{0, 0, 1});
    world.seconds(1);
    EXPECT_EQ(enemy.characterAnimState, CharacterAnimState::deathBack_Anim) << "a dead enemy never attacks";
}

}  // namespace
