/*
 * Plays short scenes in a KitArena and checks how weapons are given, fired, reloaded, shown and
 * heard. A test gives a weapon by name, fires it directly or through queued input, and moves time
 * on with seconds() or frames() before it looks at counts and states. GoogleTest builds a new
 * fixture, and with it a new arena, for each test, so owned weapons and ammunition do not carry
 * over.
 */
#include <gtest/gtest.h>

#include "KitArena.h"
#include "engine/audio/AudioSource.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"

namespace kittest {
namespace {

using kit::Weapon;

class WeaponTest : public ::testing::Test {
protected:
    KitArena arena;
    // The pistol has to be in the list even before it is given, since the lookup's result is
    // dereferenced here.
    Weapon& pistol() { return *arena.weapons().weaponNamed("Pistol"); }
    Weapon::FireResult fireOnce() {
        auto& p = arena.player();
        return pistol().fire(p.eyePosition(), p.aimDirection(), &p.body());
    }
};

TEST_F(WeaponTest, OnlyAnOwnedWeaponFires) {
    EXPECT_EQ(fireOnce(), Weapon::FireResult::NotOwned);
    ASSERT_TRUE(arena.weapons().giveWeapon("Pistol", 0));
    EXPECT_EQ(fireOnce(), Weapon::FireResult::Fired);
    EXPECT_FALSE(arena.weapons().giveWeapon("Crossbow", 10)) << "no weapon of that name in the list";
}

TEST_F(WeaponTest, RateOfFireSpacesTheShots) {
    arena.weapons().giveWeapon("Pistol", 0);  // 4 shots per second
    EXPECT_EQ(fireOnce(), Weapon::FireResult::Fired);
    EXPECT_EQ(fireOnce(), Weapon::FireResult::TooSoon);
    // Four shots a second are 0.25 s apart: 0.2 s is too early, and 0.06 s more makes 0.26 s. The
    // refused attempts must not restart the wait, or the last shot would fail too.
    arena.seconds(0.2);
    EXPECT_EQ(fireOnce(), Weapon::FireResult::TooSoon);
    arena.seconds(0.06);
    EXPECT_EQ(fireOnce(), Weapon::FireResult::Fired);
}

TEST_F(WeaponTest, AnEmptyMagazineReloadsByItselfFromTheReserve) {
    arena.weapons().giveWeapon("Pistol", 0);  // 12 in the magazine, 24 in reserve
    ASSERT_EQ(pistol().roundsInMagazine, 12);
    ASSERT_EQ(pistol().ammunition, 24);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(fireOnce(), Weapon::FireResult::Fired) << "shot " << i;
        // Just over the 0.25 s between shots, yet well short of the 1 s reload that follows the
        // twelfth.
        arena.seconds(0.26);
    }
    EXPECT_EQ(pistol().roundsInMagazine, 0);
    EXPECT_TRUE(pistol().isReloading());
    EXPECT_EQ(fireOnce(), Weapon::FireResult::Reloading);
    arena.seconds(1.05);  // reload time 1 s
    EXPECT_FALSE(pistol().isReloading());
    EXPECT_EQ(pistol().roundsInMagazine, 12);
    EXPECT_EQ(pistol().ammunition, 12);
}

TEST_F(WeaponTest, TheReloadKeyTopsUpAPartlyEmptyMagazine) {
    arena.weapons().giveWeapon("Pistol", 0);
    // 5 + 4 = 9 stays below the full 12, so the reserve and not the magazine size sets the result.
    pistol().roundsInMagazine = 5;
    pistol().ammunition = 4;
    arena.tapKey(engine::Key::R);
    EXPECT_TRUE(pistol().isReloading());
    arena.seconds(1.05);
    EXPECT_EQ(pistol().roundsInMagazine, 9) << "only as many rounds as the reserve holds";
    EXPECT_EQ(pistol().ammunition, 0);
    EXPECT_FALSE(pistol().reload()) << "nothing left to reload with";
}

TEST_F(WeaponTest, AWeaponWithNoRoundsLeftReportsEmpty) {
    arena.weapons().giveWeapon("Pistol", 0);
    pistol().roundsInMagazine = 0;
    pistol().ammunition = 0;
    EXPECT_EQ(fireOnce(), Weapon::FireResult::Empty);
}

TEST_F(WeaponTest, OnlyTheWeaponInHandIsShown) {
    auto& list = arena.weapons();
    EXPECT_EQ(list.current(), nullptr);
    list.giveWeapon("Pistol", 0);
    // Giving a weapon also puts it in hand, so the rifle replaces the pistol given just before.
    list.giveWeapon("Assault Rifle", 0);
    EXPECT_EQ(list.current()->gameObject().name(), "Assault Rifle");
    EXPECT_TRUE(list.weaponNamed("Assault Rifle")->gameObject().activeSelf());
    EXPECT_FALSE(list.weaponNamed("Pistol")->gameObject().activeSelf());
    EXPECT_TRUE(list.select("Pistol"));
    EXPECT_TRUE(list.weaponNamed("Pistol")->gameObject().activeSelf());
    EXPECT_FALSE(list.weaponNamed("Assault Rifle")->gameObject().activeSelf());
}

TEST_F(WeaponTest, AmmunitionAddedByNameReachesTheWeaponOfThatName) {
    auto& list = arena.weapons();
    EXPECT_TRUE(list.addAmmunition("Assault Rifle", 10000));
    // Neither weapon has been given here. The rifle's 90 becomes 10090 with no cap, and the
    // pistol's 36 is the same stock that shows as 12 + 24 once it is given.
    EXPECT_EQ(list.weaponNamed("Assault Rifle")->ammunition, 10090);
    EXPECT_EQ(list.weaponNamed("Pistol")->ammunition, 36);
    EXPECT_FALSE(list.addAmmunition("", 5)) << "no weapon in hand";
}

TEST_F(WeaponTest, HoldingTheLeftButtonFiresTheWeaponInHand) {
    arena.weapons().giveWeapon("Pistol", 0);
    arena.rt().input().queuePointerButton(0, true);
    arena.seconds(1.0);
    arena.rt().input().queuePointerButton(0, false);
    arena.frames(1);
    // Four shots a second; the first in the first frame.
    EXPECT_GE(pistol().shotsFired(), 4);
    EXPECT_LE(pistol().shotsFired(), 5);
}

TEST_F(WeaponTest, TheFireSwitchFiresWithoutAnyButton) {
    arena.weapons().giveWeapon("Pistol", 0);
    // canFire is static and not part of the arena, so it is put back to false before the test
    // ends.
    kit::FpsInput::canFire = true;
    arena.seconds(0.5);
    kit::FpsInput::canFire = false;
    int fired = pistol().shotsFired();
    EXPECT_GE(fired, 2);
    arena.seconds(0.5);
    EXPECT_EQ(pistol().shotsFired(), fired) << "switched off, it stops";
}

}  // namespace
}  // namespace kittest

namespace kittest {
namespace {

TEST(WeaponSound, ShotsAndReloadsAreHeardFromTheWeapon) {
    KitArena arena;
    // The built-in clips come from the asset folder's sounds.
    arena.rt().resources().setAssetFolder(std::filesystem::path(FORGEON_SOURCE_DIR) / "assets");
    kit::Weapon& pistol = *arena.weapons().weaponNamed("Pistol");
    arena.weapons().giveWeapon("Pistol", 0);
    auto& p = arena.player();
    ASSERT_EQ(pistol.fire(p.eyePosition(), p.aimDirection(), &p.body()), kit::Weapon::FireResult::Fired);
    auto* source = pistol.getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 1u);
    // Two seconds outlast the shot's clip. One round is gone by now, so the magazine has room and
    // reload() can start and be heard from the same source.
    arena.seconds(2);
    EXPECT_FALSE(source->isPlaying()) << "a one-shot ends";
    EXPECT_TRUE(pistol.reload());
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace kittest
