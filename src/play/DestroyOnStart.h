#pragma once
// Removes its object when the scene starts: placement aids that only the scene's author sees.

#include "engine/core/Component.h"

namespace forgeon::play {

class DestroyOnStart : public engine::Component {
public:
    void start() override;
};

}  // namespace forgeon::play
