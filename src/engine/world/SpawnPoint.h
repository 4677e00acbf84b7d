#pragma once
// Marks an object as a numbered spawn point (where the editor places enemy records and play mode
// spawns them). The object's position is the point; `number` is the position number players see.
// A position may offer several slots side by side (one enemy each): they share the number and
// differ in `slot`, counted from 0.

#include "engine/core/Component.h"

namespace engine {

class SpawnPoint : public Component {
public:
    int number = 0;
    int slot = 0;
};

}  // namespace engine
