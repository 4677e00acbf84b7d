/*
 * Finds an object by tag, sends it damage on a repeating call, and takes hits from its own life.
 * start() either looks the target up once or polls for it every second, and each damage tick uses
 * the handle held at that moment. Repeating calls are started and cancelled by name, so those
 * strings must match the operation table.
 */
#include "play/EnemyDamageControl.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "play/EnemyController.h"

namespace forgeon::play {

const engine::OperationTable& EnemyDamageControl::operationTable() {
    static const auto table = engine::OperationTable::of<EnemyDamageControl>({
        {"findPlayerInvoke", &EnemyDamageControl::findPlayerInvoke},
        {"applyDamgeTimed", &EnemyDamageControl::applyDamgeTimed},
        {"applyDamageTimedInvoke", &EnemyDamageControl::applyDamageTimedInvoke},
        {"ApplyReceivedDamage", &EnemyDamageControl::ApplyReceivedDamage},
    });
    return table;
}

void EnemyDamageControl::start() {
    if (repeatFindPlayer)
        invokeRepeating("findPlayerInvoke", 1.0f, 1.0f);
    else
        toApplyDamagePlayer = engine::findWithTag(tagToApplyDamage);
}

void EnemyDamageControl::findPlayerInvoke() {
    toApplyDamagePlayer = engine::findWithTag(tagToApplyDamage);
    if (toApplyDamagePlayer) cancelInvoke("findPlayerInvoke");
}

void EnemyDamageControl::applyDamgeTimed(bool want) {
    if (!want) {
        cancelInvoke("applyDamageTimedInvoke");
        return;
    }
    // Without this check, a second start during an attack would schedule the repeating call again.
    if (!isInvoking("applyDamageTimedInvoke")) invokeRepeating("applyDamageTimedInvoke", 1.0f, 1.0f);
}

void EnemyDamageControl::applyDamageTimedInvoke() {
    // The handle is resolved on each tick, so a missing target only skips that tick's message.
    if (engine::GameObject* target = toApplyDamagePlayer.get())
        target->sendMessage("gotDamage", damageToApplyCaseTimedValueForSeconds);
}

void EnemyDamageControl::ApplyReceivedDamage(float damage) {
    // From 100, four hits of 25 leave 0 and no death; a fifth gives -25 and calls gotDie.
    enemyLife -= damage;
    spdlog::info("enemy {} damaged by {}, life {}", gameObject().name(), damage, enemyLife);
    if (enemyLife < 0)
        if (auto* controller = gameObject().getComponent<EnemyController>()) controller->gotDie();
}

}  // namespace forgeon::play
