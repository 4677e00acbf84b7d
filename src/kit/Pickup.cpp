/*
 * Hands its contents to the player, either through a direct takeBy() call or from update() when
 * the player walks into touch range. The kind decides which player or weapon list call receives
 * the amount, and a refusal leaves the pickup in place for another try.
 */
#include "kit/Pickup.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "kit/FpsPlayer.h"
#include "kit/KitSound.h"
#include "kit/WeaponList.h"

namespace kit {

bool Pickup::takeBy(FpsPlayer& player) {
    if (taken_ || player.isDead()) return false;
    WeaponList* list = player.weapons();
    bool ok = false;
    switch (kind) {
        // Without a weapon list, weapons, cartridges and grenades are refused; food, water and
        // health go straight to the player and are accepted even then.
        case PickupKind::Weapon: ok = list && list->giveWeapon(weaponName, amount); break;
        case PickupKind::Cartridge: ok = list && list->addAmmunition(weaponName, amount); break;
        case PickupKind::Food: player.eat(static_cast<float>(amount)); ok = true; break;
        case PickupKind::Water: player.drink(static_cast<float>(amount)); ok = true; break;
        case PickupKind::Health: player.heal(static_cast<float>(amount)); ok = true; break;
        case PickupKind::Grenade:
            if (list) list->grenades += amount;
            ok = list != nullptr;
            break;
    }
    if (!ok) {
        spdlog::info("kit: the player cannot use the pickup {}", gameObject().name());
        return false;
    }
    // Marks the pickup as used before it is destroyed, so a further takeBy() or update() cannot
    // grant it again.
    taken_ = true;
    KitSound::play(player.body(), kind == PickupKind::Cartridge ? "pickup_ammo"
                                  : kind == PickupKind::Food    ? "eat"
                                  : kind == PickupKind::Water   ? "drink"
                                                                : "pickup");
    spdlog::info("kit: the player took {}", gameObject().name());
    engine::destroy(gameObject());
    return true;
}

void Pickup::update() {
    if (!takeOnTouch || taken_) return;
    FpsPlayer* player = FpsPlayer::find();
    if (!player || player->isDead()) return;
    engine::Vec3 d = player->body().worldPosition() - gameObject().worldPosition();
    // Height is ignored, so touchRadius is a distance along the ground.
    d.y = 0;
    if (d.length() <= touchRadius) takeBy(*player);
}

}  // namespace kit
