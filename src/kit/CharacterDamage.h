#pragma once
// Hit points of a character the kit's weapons can hurt (enemies; any object that should die when
// shot). When a hit brings them to 0 or below, in this order: the `onDie` callbacks run; the kit's
// own death handling runs (the enemy AI stops, the body falls and stays where it fell until no
// camera sees it, then it is removed); and the object tagged "Respawn" is sent "GotEnemyDie" with
// `KelIdxForRespawn`, so a spawner can bring the slot back or finish it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace kit {

class CharacterDamage : public engine::Component {
public:
    float hitPoints = 100;
    // The index a spawner gave this enemy; reported with the death. -1 = not spawned by one.
    int KelIdxForRespawn = -1;
    // Run once, first, when the character dies.
    std::vector<std::function<void()>> onDie;
    // Seconds the body takes to fall; the pose is then kept.
    float fallSeconds = 0.6f;
    // Removed once out of every camera's view after death (false keeps the body for good).
    bool removeBodyWhenUnseen = true;
    std::string deathSound = "zombie_death";  // heard from the body when it dies

    // Takes `damage` (negative counts as 0); dies when the hit points reach 0 or below.
    void ApplyDamage(float damage);
    bool isDead() const { return dead_; }
    bool isAlive() const { return !dead_ && hitPoints > 0; }
    // Hits taken so far (also those that did no damage).
    int hitsTaken() const { return hits_; }
    // True once the body has finished falling (at once for a figure whose death clip falls).
    bool hasFallen() const { return fallen_; }

    void onBecameInvisible() override;

    const engine::OperationTable* operations() const override { return &operationTable(); }
    static const engine::OperationTable& operationTable();

private:
    void die();
    engine::Task fall();

    bool dead_ = false;
    bool fallen_ = false;
    int hits_ = 0;
};

}  // namespace kit
