#pragma once
// Moves its object to the last place among its siblings whenever it is enabled, so it draws on top.

#include "engine/core/Component.h"

namespace forgeon::ui {

class BringToFront : public engine::Component {
public:
    void onEnable() override { gameObject().setAsLastSibling(); }
};

}  // namespace forgeon::ui
