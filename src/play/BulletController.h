#pragma once
// Carried by an enemy bullet (tagged "enemyBullet"): the life it takes from the player it hits.

#include "engine/core/Component.h"

namespace forgeon::play {

class BulletController : public engine::Component {
public:
    float enemyDamageToApply = 20;
};

}  // namespace forgeon::play
