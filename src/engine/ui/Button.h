#pragma once
// A push button: a click while usable calls the onClick listeners in order.

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;
    void onPointerClick(PointerEvent& event) override;
};

}  // namespace engine
