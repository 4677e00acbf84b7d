#pragma once
// Carried by an enemy bullet (tagged "enemyBullet"): the life it takes from the player it hits,
// and the time after which the bullet is removed.

#include "engine/core/Component.h"

namespace forgeon::play {

class BulletController : public engine::Component {
public:
    float enemyDamageToApply = 20;

    // Removes the bullet this many seconds of game time from now.
    void removeAfter(float seconds) { invoke("removeBullet", seconds); }
    void removeBullet();

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

}  // namespace forgeon::play
