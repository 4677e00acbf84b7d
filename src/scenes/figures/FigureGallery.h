#pragma once
// A showcase of every figure and prop: the catalogue's enemies and characters in a row, each in
// a pose of its own, and in front of them the weapons, ammunition, explosives, supplies and
// effects, on a plain floor under a camera and a light. Used to look at the authored meshes in a
// window or a headless capture.

#include "engine/core/GameObject.h"

namespace forgeon::scenes {

// Builds the showcase below `root` (camera included).
void buildFigureGallery(engine::GameObject& root);

}  // namespace forgeon::scenes
