/*
 * Treats the weapons as child objects and remembers the one in hand as an index into the list that
 * weapons() builds afresh on each call. Adding, removing or reordering weapon children can
 * therefore make the index mean another weapon. select() moves the index, giveWeapon() goes
 * through it, and showInHand() then activates that child alone. handle() passes each frame's input
 * on to the weapon in hand.
 */
#include "kit/WeaponList.h"

#include "engine/core/Runtime.h"
#include "kit/FpsInput.h"
#include "kit/Grenade.h"
#include "kit/KitSound.h"
#include "kit/Weapon.h"

namespace kit {

const engine::OperationTable& WeaponList::operationTable() {
    // The entry goes through selectByName, which drops the result of select(), so a caller by name
    // is not told of a failure.
    static const auto table = engine::OperationTable::of<WeaponList>({
        {"select", &WeaponList::selectByName},
    });
    return table;
}

std::vector<Weapon*> WeaponList::weapons() const {
    std::vector<Weapon*> out;
    for (std::size_t i = 0; i < gameObject().childCount(); ++i)
        if (auto* w = gameObject().child(i).getComponent<Weapon>()) out.push_back(w);
    return out;
}

Weapon* WeaponList::weaponNamed(std::string_view name) const {
    for (Weapon* w : weapons())
        if (w->gameObject().name() == name) return w;
    return nullptr;
}

Weapon* WeaponList::current() const {
    auto all = weapons();
    // Covers both the initial -1, when nothing is in hand, and an index left past the end after
    // children were removed.
    if (current_ < 0 || current_ >= static_cast<int>(all.size())) return nullptr;
    return all[static_cast<std::size_t>(current_)];
}

void WeaponList::start() {
    // A weapon owned from the start is taken in hand.
    if (!current()) {
        // Reached only when nothing is in hand yet, so a weapon selected before start() is kept.
        // Otherwise the first owned one in child order wins.
        auto all = weapons();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->owned) {
                current_ = static_cast<int>(i);
                break;
            }
    }
    showInHand();
}

bool WeaponList::giveWeapon(std::string_view name, int rounds) {
    Weapon* w = weaponNamed(name);
    if (!w) return false;
    w->owned = true;
    w->ammunition += std::max(rounds, 0);
    // A weapon picked up with an empty magazine is ready to fire at once.
    if (w->roundsInMagazine == 0) {
        // Given 30 rounds, an empty weapon with a magazine of 12 and no reserve ends with 12
        // loaded and 18 in reserve.
        int moved = std::min(w->magazineSize, w->ammunition);
        w->roundsInMagazine = moved;
        w->ammunition -= moved;
    }
    return select(name);
}

bool WeaponList::addAmmunition(std::string_view name, int rounds) {
    Weapon* w = name.empty() ? current() : weaponNamed(name);
    if (!w) return false;
    w->ammunition += std::max(rounds, 0);
    return true;
}

bool WeaponList::select(std::string_view name) {
    auto all = weapons();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->gameObject().name() == name && all[i]->owned) {
            current_ = static_cast<int>(i);
            showInHand();
            return true;
        }
    return false;
}

void WeaponList::showInHand() {
    auto all = weapons();
    // With the index at -1 no child matches and every weapon is hidden.
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->gameObject().setActive(static_cast<int>(i) == current_);
}

void WeaponList::handle(const FpsInputState& in, engine::Vec3 eye, engine::Vec3 aim,
                        const engine::GameObject* shooter) {
    // Comes before the check for a weapon, so grenades can be thrown with empty hands.
    if (in.throwGrenade) throwGrenade(eye, aim);
    Weapon* w = current();
    if (!w) return;
    // Only the weapon in hand is ticked here; one put away during a reload gets its rounds when it
    // is next in hand and the time has passed.
    w->tick();
    if (in.reload) w->reload();
    if (w->roundsInMagazine == 0 && w->ammunition > 0) w->reload();
    // Comes after the reload requests, so when both are pressed in one frame a reload that starts
    // holds back the shot.
    if (in.fire) w->fire(eye, aim, shooter);
}

bool WeaponList::throwGrenade(engine::Vec3 from, engine::Vec3 aim) {
    if (grenades <= 0) return false;
    --grenades;
    engine::Vec3 dir = aim.normalized();
    // Starts 0.6 ahead of `from`. A level aim along z at the default speed of 14 gives (0, 3, 14),
    // the 3 lifting the throw into an arc.
    Grenade::spawn(runtime(), from + dir * 0.6f, dir * grenadeThrowSpeed + engine::Vec3{0, 3, 0}, grenadeTemplate);
    KitSound::play(gameObject(), "grenade_throw");
    return true;
}

}  // namespace kit
