#pragma once
// The ground of each environment: its height field and its coloured look, authored as a Terrain
// with a height-field collider.
#include "engine/core/Math.h"
#include "scenes/environment/WorldKind.h"

namespace engine {
class GameObject;
class Terrain;
}  // namespace engine

namespace forgeon::scenes {

// Ground height at a point, in metres; 0 all over the play area so characters stand on what is drawn.
float groundHeight(WorldKind kind, float x, float z);

// Grid of the authored height field: samples along each side, over the whole world square.
inline constexpr int kGroundSamplesPerSide = 101;

// Adds the ground under `parent`: a Terrain of groundHeight, its coloured look and a walkable
// height-field collider on the ground layer.
engine::Terrain& buildGround(engine::GameObject& parent, WorldKind kind);

}  // namespace forgeon::scenes
