#include "kit/CharacterDamage.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "kit/EnemyAI.h"
#include "kit/FightTally.h"
#include "kit/KitAgent.h"

namespace kit {

const engine::OperationTable& CharacterDamage::operationTable() {
    static const auto table = engine::OperationTable::of<CharacterDamage>({
        {"ApplyDamage", &CharacterDamage::ApplyDamage},
    });
    return table;
}

void CharacterDamage::ApplyDamage(float damage) {
    if (dead_) return;
    hitPoints -= std::max(damage, 0.0f);
    ++hits_;
    if (hitPoints <= 0) die();
}

void CharacterDamage::die() {
    dead_ = true;
    ++FightTally::current().enemiesBeaten;
    spdlog::info("kit: {} died (respawn index {})", gameObject().name(), KelIdxForRespawn);
    // Callbacks may remove things; iterate over a copy so one that edits the list is harmless.
    auto callbacks = onDie;
    for (auto& cb : callbacks)
        if (cb) cb();

    for (auto* ai : gameObject().getComponents<EnemyAI>()) ai->gotDie();
    for (auto* agent : gameObject().getComponents<KitAgent>()) agent->isStopped = true;
    // Shots and walkers pass through a body.
    for (auto* c : gameObject().getComponentsInChildren<engine::Collider>()) c->setEnabled(false);
    // A figure with an animation controller falls by its death clip; a plain body tips over.
    if (gameObject().getComponentInChildren<engine::Animator>())
        fallen_ = true;
    else if (gameObject().activeInHierarchy())
        startCoroutine(fall());

    if (engine::GameObject* respawn = engine::findWithTag("Respawn"))
        respawn->sendMessage("GotEnemyDie", KelIdxForRespawn);
}

engine::Task CharacterDamage::fall() {
    // Tips over backwards about the body's own right axis, pivoting at the feet.
    const engine::Quat start = transform().rotation;
    const engine::Quat lying = start * engine::Quat::angleAxis(-90.0f, engine::Vec3::right());
    float t = 0;
    while (t < fallSeconds) {
        t += engine::Time::deltaTime();
        float k = std::clamp(t / std::max(fallSeconds, 1e-3f), 0.0f, 1.0f);
        // Normalised linear blend: enough for a quarter turn.
        engine::Quat q{start.x + (lying.x - start.x) * k, start.y + (lying.y - start.y) * k,
                       start.z + (lying.z - start.z) * k, start.w + (lying.w - start.w) * k};
        float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        transform().rotation = {q.x / len, q.y / len, q.z / len, q.w / len};
        co_await engine::nextFrame();
    }
    transform().rotation = lying;
    fallen_ = true;
}

void CharacterDamage::onBecameInvisible() {
    if (dead_ && removeBodyWhenUnseen) engine::destroy(gameObject());
}

}  // namespace kit
