#pragma once
// The player's weapons, on the object tagged "gun" (below the camera): every child with a Weapon
// is one weapon, named by its object. Only the weapon in hand is shown. The list also holds the
// grenades, thrown with G.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kit {

struct FpsInputState;
class Weapon;

class WeaponList : public engine::Component {
public:
    int grenades = 0;
    float grenadeThrowSpeed = 14;
    std::string grenadeTemplate;  // template of a thrown grenade's look; empty = a bare grenade

    // Every weapon, in child order (also hidden ones).
    std::vector<Weapon*> weapons() const;
    // The weapon whose object bears the name; nullptr when none.
    Weapon* weaponNamed(std::string_view name) const;
    // The weapon in hand; nullptr when the player holds none.
    Weapon* current() const;

    // The player picked the weapon up: it becomes owned, gets `rounds` more ammunition and is
    // taken in hand. False when the list has no weapon of that name.
    bool giveWeapon(std::string_view name, int rounds);
    // Adds rounds to the named weapon (empty name: the weapon in hand); false when there is none.
    bool addAmmunition(std::string_view name, int rounds);
    // Takes an owned weapon in hand; false when it is not owned or not in the list.
    bool select(std::string_view name);

    // One frame of the player's wishes: reload, fire, throw. The weapon in hand also reloads by
    // itself when its magazine is empty and rounds remain.
    void handle(const FpsInputState& in, engine::Vec3 eye, engine::Vec3 aim, const engine::GameObject* shooter);
    // Throws one grenade from `from` towards `aim`; false when none is left.
    bool throwGrenade(engine::Vec3 from, engine::Vec3 aim);

    void start() override;

    const engine::OperationTable* operations() const override { return &operationTable(); }
    static const engine::OperationTable& operationTable();

private:
    void showInHand();
    void selectByName(const std::string& name) { select(name); }

    int current_ = -1;
};

}  // namespace kit
