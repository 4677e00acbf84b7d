#pragma once
// The props and obstacles of each environment (rocks, trees, houses, walls, lava, water, reeds):
// static objects with their meshes and colliders, laid out the same way on every run.
#include "scenes/environment/WorldKind.h"

namespace engine {
class GameObject;
}

namespace forgeon::scenes {

// Adds every prop of the world under `parent`. Props stand outside the play area, except flat ones
// (pools, lava) that characters walk over or through.
void buildProps(engine::GameObject& parent, WorldKind kind);

}  // namespace forgeon::scenes
