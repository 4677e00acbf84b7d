#pragma once
// A mine: explodes when a character (the player or an enemy) steps within `triggerRadius`, and is
// then removed. Hidden mines (an inactive parent) are not armed.

#include "engine/core/Component.h"

namespace kit {

class Mine : public engine::Component {
public:
    float triggerRadius = 1.0f;
    float blastRadius = 5;
    float blastDamage = 150;

    bool exploded() const { return exploded_; }
    void explode();

    void update() override;

private:
    bool exploded_ = false;
};

}  // namespace kit
