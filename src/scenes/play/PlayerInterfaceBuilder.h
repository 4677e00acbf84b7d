#pragma once
// Sits on the player template's root: when the player is created it builds the player's
// interface canvas ("UI Canvas": the kit's display with the crosshair, and the life bar
// "PanelPlayerLife/SliderPlayerLife") and wires the play components that use it.

#include "engine/core/Component.h"

namespace forgeon::scenes {

class PlayerInterfaceBuilder : public engine::Component {
public:
    void awake() override;
};

}  // namespace forgeon::scenes
