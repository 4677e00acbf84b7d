/*
 * Queues keys, pointer travel, buttons and touch pad pushes, lets frames pass, and checks what
 * became of the player: place, view, needs, weapons, hit points and the text on the display.
 * Queued input takes effect only when a frame runs, so a press and its release each need a frame
 * of their own. What the kit reports to the game controller is read back from the arena's
 * Recorder, which keeps the messages in the order they came. Tests outside the fixture build their
 * own arena, for other display words, touch controls or a plain look ahead.
 */
#include <gtest/gtest.h>

#include "KitArena.h"
#include "engine/ui/Label.h"
#include "kit/DeathFade.h"
#include "kit/KitNames.h"
#include "kit/PauseMenu.h"
#include "kit/Pickup.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"
#include "engine/ui/PointerInput.h"
#include "kit/TouchPad.h"

namespace kittest {
namespace {

using engine::Key;
using engine::Vec3;

class PlayerTest : public ::testing::Test {
protected:
    KitArena arena;
    Vec3 where() { return arena.playerParts.root->worldPosition(); }
    void walk(Key k, double seconds) {
        arena.holdKey(k, true);
        arena.seconds(seconds);
        arena.holdKey(k, false);
        // The release is only queued by the line before; this frame lets it be read, so the key is
        // no longer down when the next step begins.
        arena.frames(1);
    }
    // Gives the text of a display element, or "(hidden)" if it is missing or inactive; the two
    // cases look the same to the caller. An active element must carry a Label.
    std::string shown(const char* name) {
        engine::GameObject* o = arena.hud.canvas->find(name);
        if (!o || !o->activeInHierarchy()) return "(hidden)";
        return o->getComponent<engine::Label>()->text();
    }
};

TEST_F(PlayerTest, WalksRunsAndIsStoppedByWalls) {
    walk(Key::W, 1.0);
    EXPECT_NEAR(where().z, 4.0f, 0.1f) << "walk speed 4 m/s";
    // Shift has to be held across the whole walk, since walk() handles only its own key. One
    // second at 7 m/s on top of the first 4 m gives 11.
    arena.holdKey(Key::LeftShift, true);
    walk(Key::W, 1.0);
    arena.holdKey(Key::LeftShift, false);
    EXPECT_NEAR(where().z, 11.0f, 0.2f) << "run speed 7 m/s";
    walk(Key::D, 0.5);
    EXPECT_NEAR(where().x, 2.0f, 0.1f) << "D strafes right";

    // The player is at x = 2 by now, facing the middle of a wall that spans x from 0 to 4.
    arena.wall({2, 1, 14}, {4, 2, 0.5f});
    // Two seconds at 4 m/s would carry the player from z = 11 to 19 if nothing stood in the way.
    walk(Key::W, 2.0);
    // The near face is at 14 - 0.25 = 13.75, and the body's centre stops one radius short of it.
    EXPECT_NEAR(where().z, 14.0f - 0.25f - arena.player().radius, 0.05f) << "stopped at the wall";
    EXPECT_NEAR(where().y, 0.0f, 0.03f) << "on the ground, less the capsule's skin";
}

TEST_F(PlayerTest, JumpsAndLandsAgain) {
    arena.rt().input().queueKey(Key::Space, true);
    arena.frames(1);
    arena.rt().input().queueKey(Key::Space, false);
    arena.seconds(0.3);
    EXPECT_GT(where().y, 0.8f);
    EXPECT_FALSE(arena.player().grounded());
    arena.seconds(1.0);
    EXPECT_NEAR(where().y, 0.0f, 0.03f);
    EXPECT_TRUE(arena.player().grounded());
}

TEST_F(PlayerTest, MouseMovementTurnsTheView) {
    // Aiming at a point at eye height gives a level view straight ahead as the starting angle.
    arena.player().lookAt(arena.player().eyePosition() + Vec3{0, 0, 10});
    arena.frames(1);
    const float yaw = arena.player().yaw(), pitch = arena.player().pitch();
    const engine::Vec2 at = arena.rt().input().pointerPosition();
    // Screen y grows downwards, so -50 means up. The angles expected below come to 0.15 degrees a
    // pixel: 100 gives 15 and 50 gives 7.5.
    arena.rt().input().queuePointerMove(at + engine::Vec2{100, -50});  // right 100 px, up 50 px
    arena.frames(1);
    EXPECT_NEAR(arena.player().yaw() - yaw, 15.0f, 1e-3f);
    EXPECT_NEAR(arena.player().pitch() - pitch, 7.5f, 1e-3f);
    // At 15 degrees right and 7.5 up the direction has x of about 0.26 and y of about 0.13, just
    // above the two limits.
    EXPECT_GT(arena.player().aimDirection().x, 0.2f);
    EXPECT_GT(arena.player().aimDirection().y, 0.1f) << "looking up";
}

TEST_F(PlayerTest, ThePointerIsLockedWhilePlayingAndFreedAtDeath) {
    engine::Platform& p = arena.rt().platform();
    EXPECT_TRUE(p.pointerLocked());
    EXPECT_FALSE(p.pointerVisible());
    arena.player().applyDamage(1000);
    // No frame has run since the damage, so the pointer must be freed within the applyDamage call
    // itself.
    EXPECT_FALSE(p.pointerLocked());
    EXPECT_TRUE(p.pointerVisible());
}

TEST_F(PlayerTest, NeedsFallOnlyWhileTheirSwitchIsOnAndSuppliesRestoreThem) {
    auto& p = arena.player();
    arena.seconds(10);
    // Compared exactly: with the switch off, ten seconds must not take even a fraction.
    EXPECT_EQ(p.hunger, 100);
    EXPECT_EQ(shown(kit::names::kHudHunger), "(hidden)");
    p.useHunger = p.useThirst = true;
    arena.seconds(10);
    // Ten seconds cost 5 hunger and 8 thirst, that is 0.5 and 0.8 a second.
    EXPECT_NEAR(p.hunger, 95, 0.1f);
    EXPECT_NEAR(p.thirst, 92, 0.1f);
    EXPECT_EQ(shown(kit::names::kHudHunger), "Hunger 95");
    EXPECT_EQ(shown(kit::names::kHudThirst), "Thirst 92");

    engine::GameObject& food = arena.rt().createObject("Food Ration");
    food.transform.position = {0, 0, 2};
    // The ration is worth 30, which on top of about 95 would pass 100, so this also exercises the
    // cap.
    kit::KitRig::buildPickup(food, kit::PickupKind::Food, "", 30);
    // A handle is kept because the object is destroyed when taken; the handle then gives null,
    // while the reference must no longer be used.
    engine::ObjectHandle foodHandle = food.handle();
    p.lookAt({0, 0.3f, 2});
    arena.tapKey(Key::E);
    // The lower limit lies slightly under 100 because hunger goes on falling in the frames around
    // the key press.
    EXPECT_GT(p.hunger, 99.9f) << "restored, never above full";
    EXPECT_LE(p.hunger, 100.0f);
    EXPECT_FALSE(foodHandle.get()) << "taken";
}

TEST_F(PlayerTest, AnEmptyNeedCostsHitPointsUnlessInvulnerable) {
    auto& p = arena.player();
    p.useThirst = true;
    p.thirst = 0;
    // An empty need takes 2 hit points a second, so five seconds bring 100 down to 90.
    arena.seconds(5);
    EXPECT_NEAR(p.hitPoints, 90, 0.2f);
    p.invulnerable = true;
    arena.seconds(5);
    p.applyDamage(50);
    // Still 90: while invulnerable the player loses nothing to thirst or to the direct hit of 50.
    EXPECT_NEAR(p.hitPoints, 90, 0.2f);
}

TEST_F(PlayerTest, TakesAWeaponItAimsAtWithTheGetWeaponControl) {
    engine::GameObject& pickup = arena.rt().createObject("Assault Rifle");
    pickup.transform.position = {0, 0, 3};
    kit::KitRig::buildPickup(pickup, kit::PickupKind::Weapon, "Assault Rifle", 60);
    auto& p = arena.player();
    // The first press comes with the rifle in reach but not in the line of aim, and must take
    // nothing.
    arena.tapKey(Key::E);
    EXPECT_EQ(arena.weapons().current(), nullptr) << "not aimed at";
    p.lookAt({0, 0.3f, 3});
    arena.tapKey(Key::E);
    ASSERT_NE(arena.weapons().current(), nullptr);
    EXPECT_EQ(arena.weapons().current()->gameObject().name(), "Assault Rifle");
    EXPECT_EQ(arena.weapons().current()->roundsInMagazine, 30);
    // The pickup brought 60 of these rounds; the other 60 come with the weapon.
    EXPECT_EQ(arena.weapons().current()->ammunition, 120);
    EXPECT_EQ(engine::find("Assault Rifle")->getComponent<kit::Weapon>(), arena.weapons().current())
        << "the pickup is gone; the name now finds the weapon in hand";
    EXPECT_EQ(shown(kit::names::kHudAmmunition), "Assault Rifle  30 / 120");

    // The touch hand button does the same.
    engine::GameObject& pistol = arena.rt().createObject("PistolPickup");
    pistol.transform.position = {0, 0, 3};
    kit::KitRig::buildPickup(pistol, kit::PickupKind::Weapon, "Pistol", 0);
    arena.rt().input().queueButton(kit::kGetWeaponButton, true);
    // Press and release are separated by a frame so that the button is seen as down once.
    arena.frames(1);
    arena.rt().input().queueButton(kit::kGetWeaponButton, false);
    arena.frames(1);
    EXPECT_EQ(arena.weapons().current()->gameObject().name(), "Pistol");
}

TEST_F(PlayerTest, CartridgesAreTakenByWalkingOverThem) {
    arena.weapons().giveWeapon("Pistol", 0);
    engine::GameObject& box = arena.rt().createObject("Cartridges");
    box.transform.position = {0, 0, 3};
    kit::KitRig::buildPickup(box, kit::PickupKind::Cartridge, "Pistol", 20);
    // One second of walking covers 4 m and passes over the box at 3 m without any key being
    // pressed to take it.
    walk(Key::W, 1.0);
    // The box adds 20, so the pistol must have held 24 spare rounds before.
    EXPECT_EQ(arena.weapons().current()->ammunition, 44);
}

TEST_F(PlayerTest, DeathFadesTheScreenThenReportsTheLostLevelAndHidesTheFade) {
    auto& p = arena.player();
    p.applyDamage(60);
    EXPECT_EQ(shown(kit::names::kHudHitPoints), "HP 100") << "the display refreshes after the frame";
    arena.frames(1);
    EXPECT_EQ(shown(kit::names::kHudHitPoints), "HP 40");
    p.applyDamage(40);
    // 60 and 40 use up exactly 100 hit points, so reaching zero already counts as dead.
    EXPECT_TRUE(p.isDead());
    kit::DeathFade* fade = kit::DeathFade::find();
    ASSERT_NE(fade, nullptr);
    arena.seconds(1.0);
    // Half opaque after one second, which fits a fade of two seconds in all.
    EXPECT_GT(fade->alpha(), 0.4f);
    EXPECT_LT(fade->alpha(), 0.6f);
    EXPECT_TRUE(arena.controller().levelEnds.empty());
    // Takes the total to 2.05 s, just past the end of the fade, when the lost level must have been
    // reported and the fade is still showing.
    arena.seconds(1.05);
    EXPECT_EQ(arena.controller().levelEnds, std::vector<bool>{false});
    EXPECT_TRUE(fade->gameObject().activeSelf());
    // At 3.1 s the fade must have hidden itself, and the list still holds a single report.
    arena.seconds(1.05);
    EXPECT_FALSE(fade->gameObject().activeSelf());
    EXPECT_EQ(arena.controller().levelEnds.size(), 1u) << "reported once";
    EXPECT_FALSE(arena.hud.crossHair->activeSelf());

    walk(Key::W, 1.0);
    EXPECT_NEAR(where().z, 0.0f, 1e-4f) << "a dead player does not move";
}

TEST(PlayerDisplay, ShowsTheWordsTheGameGivesIt) {
    kit::HudWords german;
    german.hitPoints = "LP";
    german.grenades = "Granaten";
    german.reloading = "lädt nach";
    german.paused = "Pause";
    // The empty first argument means no extra scene geometry; only the display's words differ from
    // the default.
    KitArena arena({}, german);
    arena.weapons().giveWeapon("Pistol", 0);
    arena.weapons().grenades = 2;
    arena.player().applyDamage(25);
    arena.tapKey(Key::R);
    const auto shown = [&](const char* name) { return arena.hud.canvas->find(name)->getComponent<engine::Label>()->text(); };
    EXPECT_EQ(shown(kit::names::kHudHitPoints), "LP 75");
    // Only the grenade part is looked for, so the test does not depend on how the weapon and its
    // rounds are written in the same label.
    EXPECT_EQ(shown(kit::names::kHudAmmunition).find("Granaten 2") != std::string::npos, true)
        << shown(kit::names::kHudAmmunition);
    arena.tapKey(Key::Escape);
    EXPECT_EQ(arena.hud.pausePanel->find("Text")->getComponent<engine::Label>()->text(), "Pause");
}

TEST_F(PlayerTest, EscapePausesGameTimeAndReportsIt) {
    arena.tapKey(Key::Escape);
    EXPECT_EQ(arena.rt().clock().timeScale(), 0.0f);
    EXPECT_TRUE(arena.hud.pausePanel->activeSelf());
    EXPECT_EQ(arena.controller().paused, std::vector<bool>{true});
    EXPECT_FALSE(arena.rt().platform().pointerLocked());
    const double t = arena.rt().clock().time();
    // The walk still runs its frames while paused, which shows that they pass without moving the
    // game clock or the player.
    walk(Key::W, 1.0);
    EXPECT_EQ(arena.rt().clock().time(), t);
    EXPECT_NEAR(where().z, 0.0f, 1e-4f);

    arena.tapKey(Key::Escape);
    EXPECT_EQ(arena.rt().clock().timeScale(), 1.0f);
    EXPECT_FALSE(arena.hud.pausePanel->activeSelf());
    // The extra parentheses are needed: without them the comma inside the braces would split the
    // macro's arguments.
    EXPECT_EQ(arena.controller().paused, (std::vector<bool>{true, false}));
    EXPECT_TRUE(arena.rt().platform().pointerLocked());
}

}  // namespace
}  // namespace kittest

namespace kittest {
namespace {

// The player asks for its pads every frame without searching the scene: only a pad that is
// there and active drives it, as one found by name would.
TEST(TouchControls, AHiddenOrDestroyedPadDoesNotMoveThePlayer) {
    KitArena arena;
    engine::GameObject& touch = kit::KitRig::buildTouchControls(*arena.hud.canvas);
    arena.frames(1);
    auto* move = touch.find(kit::names::kMoveTouchpad)->getComponent<kit::TouchPad>();
    ASSERT_NE(move, nullptr);
    const auto z = [&] { return arena.playerParts.root->worldPosition().z; };

    touch.setActive(false);
    // The push is set on a pad that is switched off, so the half second below shows whether a
    // hidden pad is still read.
    move->hold({0, 1});
    arena.seconds(0.5);
    EXPECT_NEAR(z(), 0.0f, 0.05f);

    touch.setActive(true);
    // Half a second at the walking speed of 4 m/s should give 2 m, which proves the same pad works
    // once it is active again.
    move->hold({0, 1});
    arena.seconds(0.5);
    EXPECT_NEAR(z(), 2.0f, 0.15f);

    arena.rt().destroy(touch);
    arena.frames(1);  // gone at the end of this frame
    // Measured after the frame in which the pad goes, so any last step it caused is not counted.
    // The move pointer must not be used from here on.
    const float walked = z();
    arena.seconds(0.5);
    EXPECT_NEAR(z(), walked, 0.05f);
}

TEST(TouchControls, ThePadsMoveAndTurnAndTheHandButtonTakes) {
    KitArena arena;
    engine::GameObject& touch = kit::KitRig::buildTouchControls(*arena.hud.canvas);
    arena.frames(1);
    auto* move = touch.find(kit::names::kMoveTouchpad)->getComponent<kit::TouchPad>();
    auto* look = touch.find(kit::names::kTurnAndLookTouchpad)->getComponent<kit::TouchPad>();
    ASSERT_TRUE(move && look);

    move->hold({0, 1});  // pushed fully forward
    arena.seconds(1.0);
    move->release();
    arena.frames(1);
    EXPECT_NEAR(arena.playerParts.root->worldPosition().z, 4.0f, 0.15f);

    // Read after the move pad is let go, so only the look pad's effect is measured.
    const float yaw = arena.player().yaw();
    look->hold({0.5f, 0});  // half right: 60 degrees a second
    arena.seconds(1.0);
    look->release();
    EXPECT_NEAR(arena.player().yaw() - yaw, 60.0f, 2.0f);

    // The hand button presses the get-weapon control through its pointer events.
    engine::GameObject& pickup = arena.rt().createObject("Pistol");
    // The player has walked and turned by now, so the spot 3 m ahead is worked out from its
    // current place and yaw. At a yaw of 60 degrees the offset (0, 0, 3) becomes about (2.6, 0,
    // 1.5).
    const engine::Vec3 ahead = arena.playerParts.root->worldPosition() +
                               engine::Quat::angleAxis(arena.player().yaw(), engine::Vec3::up()) * engine::Vec3{0, 0, 3};
    pickup.transform.position = ahead;
    kit::KitRig::buildPickup(pickup, kit::PickupKind::Weapon, "Pistol", 0);
    arena.player().lookAt(ahead + engine::Vec3{0, 0.3f, 0});
    engine::GameObject& hand = *touch.find(kit::names::kGetWeaponButton);
    // Goes through the button object's own pointer events, unlike the fixture test that queues the
    // button directly, so the wiring between the two is covered as well.
    engine::pointerDown(hand);
    arena.frames(1);
    engine::pointerUp(hand);
    arena.frames(1);
    ASSERT_NE(arena.weapons().current(), nullptr);
    EXPECT_EQ(arena.weapons().current()->gameObject().name(), "Pistol");
}

}  // namespace
}  // namespace kittest

namespace kittest {
namespace {

TEST(MouseLook, ALockedPointersTravelTurnsTheViewThoughItsPlaceStaysPut) {
    KitArena arena;
    arena.player().lookAt(arena.player().eyePosition() + engine::Vec3{0, 0, 10});
    arena.frames(1);
    const float yaw = arena.player().yaw(), pitch = arena.player().pitch();
    // Queues travel without a position, as opposed to queuePointerMove, which names a new place.
    // The same 100 and -50 must turn the view by the same 15 and 7.5 degrees.
    arena.rt().input().queuePointerDelta({100, -50});  // right and up
    arena.frames(1);
    EXPECT_NEAR(arena.player().yaw() - yaw, 15.0f, 1e-3f);
    EXPECT_NEAR(arena.player().pitch() - pitch, 7.5f, 1e-3f);
    // A further frame with nothing queued: travel that was applied again would bring the yaw to 30
    // degrees.
    arena.frames(1);
    EXPECT_NEAR(arena.player().yaw() - yaw, 15.0f, 1e-3f) << "the travel counts in its own frame only";
}

}  // namespace
}  // namespace kittest
