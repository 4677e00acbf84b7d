/*
 * Each frame an unexploded mine looks for a live character in its trigger zone, the player first
 * and the others only if the player is not there. It explodes on the first one found; otherwise it
 * counts time towards the next beep.
 */
#include "kit/Mine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kit/Blast.h"
#include "kit/CharacterDamage.h"
#include "kit/FpsPlayer.h"
#include "kit/KitSound.h"

namespace kit {

namespace {
bool within(engine::Vec3 a, engine::Vec3 b, float r) {
    engine::Vec3 d = a - b;
    // The zone is an upright cylinder: `r` across the ground, and from 1 below the mine to 2 above
    // it, both ends excluded.
    return d.x * d.x + d.z * d.z <= r * r && d.y > -1.0f && d.y < 2.0f;
}
}  // namespace

void Mine::update() {
    if (exploded_) return;
    const engine::Vec3 here = gameObject().worldPosition();
    bool touched = false;
    if (FpsPlayer* p = FpsPlayer::find(); p && !p->isDead()) touched = within(p->body().worldPosition(), here, triggerRadius);
    if (!touched)
        for (CharacterDamage* c : engine::findObjectsOfType<CharacterDamage>())
            if (c->isAlive() && within(c->gameObject().worldPosition(), here, triggerRadius)) {
                touched = true;
                break;
            }
    if (touched) {
        explode();
        return;
    }
    sinceBeep_ += engine::Time::deltaTime();
    if (sinceBeep_ >= beepSeconds) {
        sinceBeep_ = 0;
        KitSound::play(gameObject(), "mine_beep", 0.35f);
    }
}

void Mine::explode() {
    if (exploded_) return;
    // Set before the blast, so a call that comes back here during it returns at once.
    exploded_ = true;
    Blast::explode(gameObject().worldPosition(), blastRadius, blastDamage, &gameObject(), "explosion_mine");
    engine::destroy(gameObject());
}

}  // namespace kit
