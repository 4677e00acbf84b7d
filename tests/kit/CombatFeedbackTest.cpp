// What the player sees and hears in a fight: where a hit came from, the hit marker, the crosshair
// opening, the recoil, the death view, and the sounds of steps, impacts and deaths.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "KitArena.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "kit/CharacterDamage.h"
#include "kit/CombatFeedback.h"
#include "kit/FightTally.h"
#include "kit/HitScan.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"

namespace kittest {
namespace {

using engine::Vec3;

class CombatFeedbackTest : public ::testing::Test {
protected:
    KitArena arena;
    // Throws with the missing path instead of returning null, so a renamed HUD object fails the
    // test by name and the helpers below can use the result directly.
    engine::GameObject& part(const std::string& path) {
        engine::GameObject* o = arena.hud.canvas->find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    float rotationOf(const std::string& path) { return part(path).getComponent<engine::RectTransform>()->rotation; }
    engine::Vec2 placeOf(const std::string& path) {
        return part(path).getComponent<engine::RectTransform>()->anchoredPosition;
    }
    kit::Weapon& pistol() {
        arena.weapons().giveWeapon("Pistol", 100);
        return *arena.weapons().current();
    }
    // Shoots from the eye along the current aim, so a test picks its target by calling lookAt
    // first. The pistol is given again before each shot.
    void fire() {
        pistol().fire(arena.player().eyePosition(), arena.player().aimDirection(), &arena.player().body());
    }
};

struct SideCase {
    Vec3 from;
    float rotation;  // of the arc on the screen, counter-clockwise
};

// Each case builds its own arena, so no hurt effect carries over from one side to the next.
class HurtSide : public ::testing::TestWithParam<SideCase> {};

// The player looks along +Z; the red arc turns to the side a hit came from, then fades.
TEST_P(HurtSide, TheRedEdgeShowsWhereTheHitCameFromAndFades) {
    KitArena arena;
    arena.frames(1);
    engine::GameObject& direction = *arena.hud.canvas->find("HurtDirection");
    EXPECT_FALSE(direction.activeSelf());
    // The second argument is the place the damage came from. The HUD is read only after the next
    // frame, once it has had a chance to react.
    arena.player().applyDamageFrom(10, GetParam().from);
    arena.frames(1);
    EXPECT_TRUE(direction.activeSelf());
    EXPECT_TRUE(arena.hud.canvas->find("ImageHurtFlash")->activeSelf());
    // The remainder folds the difference into -180..180, so equal directions match however the
    // angle is written: 270 against -90 differs by 360, which folds to 0.
    EXPECT_NEAR(std::remainder(direction.getComponent<engine::RectTransform>()->rotation - GetParam().rotation, 360.0f), 0,
                1.0f);
    // The extra 0.05 s carries the clock just past the end of the effect.
    arena.seconds(kit::CombatFeedback::kHurtSeconds + 0.05);
    EXPECT_FALSE(direction.activeSelf());
    EXPECT_FALSE(arena.hud.canvas->find("ImageHurtFlash")->activeSelf());
}

// Rotation is counter-clockwise, so a hit from the right (+X) turns the arc by -90 and one from
// the left by 90. A hit from straight ahead leaves it at 0.
INSTANTIATE_TEST_SUITE_P(Sides, HurtSide,
                         ::testing::Values(SideCase{{0, 0, 20}, 0}, SideCase{{20, 0, 0}, -90}, SideCase{{-20, 0, 0}, 90},
                                           SideCase{{0, 0, -20}, 180}));

TEST_F(CombatFeedbackTest, AHitOnAnEnemyShowsTheMarkerAndFiringOpensTheCrosshair) {
    kit::EnemySetup target;
    target.pursuitRange = 0;
    target.hitPoints = 1000;
    engine::GameObject& enemy = arena.enemy("Target", {0, 0, 8}, target);
    arena.frames(2);
    // Taken before any shot, as the baseline for both the opening and the closing of the
    // crosshair.
    const float rest = placeOf("ImageCrossHair/Tick0").y;
    arena.player().lookAt(enemy.worldPosition() + Vec3{0, 1, 0});
    const float pitch = arena.player().pitch();
    // The tally is reached through static calls and not through the arena, so shots counted
    // earlier would otherwise add to the numbers expected below.
    kit::FightTally::reset();
    fire();
    // Read with no frame in between, so the kick has to come from the shot itself.
    EXPECT_GT(arena.player().pitch(), pitch + 0.5f) << "the view kicks up";
    arena.frames(1);
    EXPECT_TRUE(part("ImageHitMarker").activeSelf());
    EXPECT_EQ(kit::FightTally::current().shotsHit, 1);
    EXPECT_GT(placeOf("ImageCrossHair/Tick0").y, rest + 3) << "the crosshair opens";
    arena.seconds(1);
    EXPECT_FALSE(part("ImageHitMarker").activeSelf());
    EXPECT_NEAR(placeOf("ImageCrossHair/Tick0").y, rest, 0.01f) << "and closes at rest";

    // The marker was seen to be hidden just above, so if it showed now it could only come from
    // this shot. The tally must then count two shots fired and still one hit.
    arena.player().lookAt(enemy.worldPosition() + Vec3{0, 30, 0});  // into the sky
    fire();
    arena.frames(1);
    EXPECT_FALSE(part("ImageHitMarker").activeSelf()) << "a miss marks nothing";
    EXPECT_EQ(kit::FightTally::current().shotsFired, 2);
    EXPECT_EQ(kit::FightTally::current().shotsHit, 1);
}

TEST_F(CombatFeedbackTest, AtDeathTheViewSinksTipsAndTurnsTowardsTheKiller) {
    arena.player().applyDamageFrom(1000, {20, 0, 0});  // from the right
    arena.seconds(1.2);
    engine::GameObject& camera = *arena.playerParts.camera;
    EXPECT_NEAR(camera.transform.position.y, 0.3f, 0.01f);
    // The killer stands along +X, which is a yaw of 90 for a player who starts out facing +Z.
    EXPECT_NEAR(std::remainder(arena.player().yaw() - 90.0f, 360.0f), 0, 1.0f) << "it faces the killer";
    const Vec3 up = camera.worldRotation() * Vec3::up();
    // The y of the up vector is the cosine of the tilt, so a value below 0.9 means the view leans
    // more than about 26 degrees.
    EXPECT_LT(up.y, 0.9f) << "lying on its side";
}

// An object without an AudioSource counts as silent, so this can be asked before anything has
// sounded on it.
std::size_t oneShotsOn(engine::GameObject& o) {
    auto* source = o.getComponent<engine::AudioSource>();
    return source ? source->oneShotCount() : 0;
}

TEST_F(CombatFeedbackTest, StepsImpactsAndDeathsAreHeardWhereTheyHappen) {
    // Set before the first step, shot or death, so that their sounds can be found among the
    // committed assets.
    arena.rt().resources().setAssetFolder(std::filesystem::path(FORGEON_SOURCE_DIR) / "assets");
    // Walking: a step now and then from the player's body.
    arena.holdKey(engine::Key::W, true);
    std::size_t steps = 0;
    for (int i = 0; i < 90; ++i) {
        arena.frames(1);
        // Keeps the highest count seen, so a step that starts and ends within the 90 frames is not
        // missed.
        steps = std::max(steps, oneShotsOn(*arena.playerParts.root));
    }
    arena.holdKey(engine::Key::W, false);
    EXPECT_GE(steps, 1u) << "footsteps";

    // A shot into the ground: the impact sounds from the place it hit.
    const auto before = engine::findObjectsOfType<engine::AudioSource>().size();
    // The shot starts 2 m up and goes straight down, so it meets the ground at y = 0, where the
    // sound is expected.
    ASSERT_TRUE(kit::HitScan::shoot({0, 2, 30}, {0, -1, 0}, 10, 1, nullptr));
    engine::GameObject* impact = engine::find("SoundAt");
    ASSERT_NE(impact, nullptr);
    EXPECT_NEAR(impact->worldPosition().y, 0, 0.05f);
    EXPECT_GT(engine::findObjectsOfType<engine::AudioSource>().size(), before);
    arena.seconds(3);
    EXPECT_EQ(engine::find("SoundAt"), nullptr) << "gone once it has played";

    // A dying enemy cries out from its body.
    kit::EnemySetup s;
    s.pursuitRange = 0;
    engine::GameObject& enemy = arena.enemy("Walker", {0, 0, 20}, s);
    arena.frames(1);
    enemy.getComponent<kit::CharacterDamage>()->ApplyDamage(1000);
    // No frame runs after the damage, so the cry has to start within ApplyDamage, and exactly
    // once.
    EXPECT_EQ(oneShotsOn(enemy), 1u);
}

}  // namespace
}  // namespace kittest
