/*
 * Keeps a life number for the player that enemy bullets lower on contact and that gotDamage lowers
 * on request. A bullet contact clears canGetDamage and schedules freeCanGetDamage by name, so
 * further bullets do nothing until that delayed call sets the flag again.
 */
#include "play/PlayerDamageController.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "play/BulletController.h"

namespace forgeon::play {

// The text passed to invoke in onTriggerEnter has to match an entry here, so rename both together.
const engine::OperationTable& PlayerDamageController::operationTable() {
    static const auto table = engine::OperationTable::of<PlayerDamageController>({
        {"gotDamage", &PlayerDamageController::gotDamage},
        {"freeCanGetDamage", &PlayerDamageController::freeCanGetDamage},
    });
    return table;
}

void PlayerDamageController::start() {
    engine::GameObject* canvas = canvasPlayerUI.get();
    if (!canvas) return;
    if (!sliderPlayerLife)
        if (engine::GameObject* bar = canvas->find("PanelPlayerLife/SliderPlayerLife"))
            sliderPlayerLife = bar->getComponent<engine::Slider>();
    currentePlayerLife = playerLifeAtStart;
    if (auto* bar = sliderPlayerLife.get()) {
        bar->setRange(0, playerLifeAtStart);
        bar->setValue(currentePlayerLife);
    }
}

void PlayerDamageController::gotDamage(float damage) {
    currentePlayerLife -= damage;
    spdlog::info("PLAYER GOT Damage : {} life {}", damage, currentePlayerLife);
}

void PlayerDamageController::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("enemyBullet") || !canGetDamage) return;
    // The flag drops before the bullet's component is looked up, so a tagged object without a
    // BulletController costs no life but still plays the sound and starts the protection.
    canGetDamage = false;
    if (playerHittedSound)
        if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->playOneShot(playerHittedSound);
    if (auto* bullet = other.gameObject().getComponent<BulletController>()) {
        currentePlayerLife -= bullet->enemyDamageToApply;
        if (auto* bar = sliderPlayerLife.get()) bar->setValue(currentePlayerLife);
    }
    invoke("freeCanGetDamage", kProtectionSeconds);
}

void PlayerDamageController::freeCanGetDamage() { canGetDamage = true; }

}  // namespace forgeon::play
