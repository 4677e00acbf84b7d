#pragma once
// Procedural ground and props for each environment scene, merged into one static
// mesh so a whole environment is a single draw call.
#include "frontend/MeshData.h"

#include <string_view>

namespace frontend {

enum class EnvironmentKind { Plain, Desert, Forest, Cave, Village, Mountain, Swamp, Volcano };

// "DesertScene" -> Desert, ...; any other name -> Plain.
EnvironmentKind environmentKindFor(std::string_view sceneName);

// Builds the environment; the same kind always gives the same mesh. The central
// play area (radius kPlayAreaRadius around the origin) stays level at height 0 so
// the engine's characters stand on what is drawn.
MeshData buildEnvironment(EnvironmentKind kind);

inline constexpr float kPlayAreaRadius = 66.0f;  // holds every spawn group and the start point
inline constexpr float kWorldHalfSize = 240.0f;

// Ground height of an environment at a point (metres).
float environmentGroundHeight(EnvironmentKind kind, float x, float z);

}  // namespace frontend
