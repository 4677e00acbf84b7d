#pragma once
// Size wishes of one element for the layout group of its parent.

#include "engine/core/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;              // -1 = none
    float preferredWidth = -1, preferredHeight = -1;  // -1 = keep the element's own size
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine
