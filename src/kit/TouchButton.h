#pragma once
#include <string>

#include "engine/core/Component.h"

namespace kit {

// An on-screen button ("Shoot", "ButtonGetWeapon") that presses a virtual input button while held.
class TouchButton : public engine::Component {
public:
    std::string virtualButton;

    void onPointerDown(engine::PointerEvent& e) override;
    void onPointerUp(engine::PointerEvent& e) override;
    bool handlesPointerEvents() const override { return true; }
};

}  // namespace kit
