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

// The drawn ground's height at a point: the triangles between the samples, interpolated as the
// look and the collider have them (things laid on the ground, like lava, follow this).
float sampledGroundHeight(WorldKind kind, float x, float z);

// The volcano's cone behind the play area, with a crater in its summit.
inline constexpr engine::Vec3 kVolcanoCentre{0.0f, 0.0f, -175.0f};
inline constexpr float kVolcanoRadius = 105.0f;
inline constexpr float kVolcanoHeight = 50.0f;
inline constexpr float kVolcanoCraterRadius = 18.0f;
inline constexpr float kVolcanoCraterDepth = 8.0f;
// The cone's own height at a point, before it is blended out towards the play area.
float volcanoCone(float x, float z);

// The swamp's open water lies at this height; the ground dips under it in the hollows.
inline constexpr float kSwampWaterLevel = -0.45f;

// Adds the ground under `parent`: a Terrain of groundHeight, its coloured look and a walkable
// height-field collider on the ground layer.
engine::Terrain& buildGround(engine::GameObject& parent, WorldKind kind);

}  // namespace forgeon::scenes
