#pragma once
// The life of an enemy driven by EnemyController, and the damage it deals while it attacks: one
// "gotDamage" message to the object tagged `tagToApplyDamage` a second after the attack begins and
// every second after that, until the attack stops.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace forgeon::play {

enum class DamageToApplyMode { Timed = 0, Hitted = 1 };

class EnemyDamageControl : public engine::Component {
public:
    // ---- authored fields ----
    DamageToApplyMode damageToApplyMode = DamageToApplyMode::Timed;  // not read
    std::string tagToApplyDamage = "Player";
    float damageToApplyCaseTimedValueForSeconds = 1;
    float damageToApplyCaseHit = 10;  // not read
    bool repeatFindPlayer = false;

    // ---- state ----
    engine::ObjectHandle toApplyDamagePlayer;
    float enemyLife = 100;

    void start() override;
    void findPlayerInvoke();
    // Starts (true) or stops (false) the timed damage.
    void applyDamgeTimed(bool want);
    void applyDamageTimedInvoke();
    // A hit: the life falls by the damage; below 0 (not at 0) the enemy dies.
    void ApplyReceivedDamage(float damage);

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

}  // namespace forgeon::play
