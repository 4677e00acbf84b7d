#pragma once
// The low-poly meshes of a figure's parts, each built around its part's pivot (FigureRig).

#include "engine/render/Mesh.h"
#include "scenes/figures/FigureLook.h"
#include "scenes/figures/FigureRig.h"

namespace forgeon::scenes {

struct FigureMeshes {
    engine::SharedMesh hips, torso, head, armL, armR, forearmL, forearmR, legL, legR, shinL, shinR;
    engine::SharedMesh gun;  // nullptr when unarmed; held in the right hand, barrel along the forearm

    static FigureMeshes of(const FigureLook& look, const FigureRig& rig);
};

}  // namespace forgeon::scenes
