#pragma once
// A mine: explodes when a character (the player or an enemy) steps within `triggerRadius`, and is
// then removed. Hidden mines (an inactive parent) are not armed; an armed mine beeps now and then,
// heard only near it.

#include "engine/core/Component.h"

namespace kit {

class Mine : public engine::Component {
public:
    float triggerRadius = 1.0f;
    float blastRadius = 5;
    float blastDamage = 150;
    float beepSeconds = 1.5f;

    bool exploded() const { return exploded_; }
    void explode();

    void update() override;

private:
    bool exploded_ = false;
    float sinceBeep_ = 0;
};

}  // namespace kit
