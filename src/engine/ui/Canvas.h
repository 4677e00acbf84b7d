#pragma once
// The root of an interface: its rectangle is the whole 1280x720 reference screen. Canvases with a
// higher sort order draw (and take presses) above the others.

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    int sortOrder = 0;
};

}  // namespace engine
