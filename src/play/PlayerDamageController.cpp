/*
 * Keeps the life bar in step with the kit player's hit points. start finds the bar and sets its
 * range, after which showLife copies the hit points to it from both lateUpdate and gotDamage.
 * Without a kit player, currentePlayerLife is the only count and gotDamage lowers it itself.
 */
#include "play/PlayerDamageController.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "kit/FpsPlayer.h"

namespace forgeon::play {

const engine::OperationTable& PlayerDamageController::operationTable() {
    static const auto table = engine::OperationTable::of<PlayerDamageController>({
        {"gotDamage", &PlayerDamageController::gotDamage},
    });
    return table;
}

kit::FpsPlayer* PlayerDamageController::player() const {
    return gameObject().getComponentInChildren<kit::FpsPlayer>();
}

void PlayerDamageController::start() {
    engine::GameObject* canvas = canvasPlayerUI.get();
    if (!canvas) return;
    if (!sliderPlayerLife)
        if (engine::GameObject* bar = canvas->find("PanelPlayerLife/SliderPlayerLife"))
            sliderPlayerLife = bar->getComponent<engine::Slider>();
    if (kit::FpsPlayer* p = player()) playerLifeAtStart = p->maxHitPoints;
    currentePlayerLife = playerLifeAtStart;
    if (auto* bar = sliderPlayerLife.get()) bar->setRange(0, playerLifeAtStart);
    // Must be set before showLife, which returns at once until then. Without a canvas start never
    // gets here, so the bar is left alone.
    started_ = true;
    showLife();
}

void PlayerDamageController::showLife() {
    if (!started_) return;
    if (kit::FpsPlayer* p = player()) currentePlayerLife = p->hitPoints;
    if (auto* bar = sliderPlayerLife.get(); bar && bar->value() != currentePlayerLife) bar->setValue(currentePlayerLife);
}

// Healing has no message of its own: the bar follows the hit points after every frame.
void PlayerDamageController::lateUpdate() { showLife(); }

void PlayerDamageController::gotDamage(float damage) {
    // With a kit player showLife overwrites this value from the hit points, so subtracting is left
    // to the case without one: 100 less a hit of 30 leaves 70.
    if (!player()) currentePlayerLife -= damage;
    showLife();
    spdlog::info("PLAYER GOT Damage : {} life {}", damage, currentePlayerLife);
    if (playerHittedSound)
        if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->playOneShot(playerHittedSound);
}

}  // namespace forgeon::play
