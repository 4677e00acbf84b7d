#pragma once
// Where a figure's parts sit and how they rest, worked out once from its look. The part meshes are
// built around these pivots and the clips key rotations relative to these rest poses, so a hunched
// zombie walks hunched and an armed soldier keeps his gun up while he walks.

#include <string_view>

#include "engine/core/GameObject.h"
#include "scenes/figures/FigureLook.h"

namespace forgeon::scenes {

struct FigureRig {
    float size = 1;  // height / the height the proportions are drawn for
    float bulk = 1;
    bool armed = false;

    // Each part's local transform at rest (position = pivot in the parent's space).
    engine::Transform hips, torso, head, armL, armR, forearmL, forearmR, legL, legR, shinL, shinR;

    static FigureRig of(const FigureLook& look);
    // The rest transform of a part by name (FigureParts.h); hips for an unknown name.
    const engine::Transform& rest(std::string_view part) const;
};

}  // namespace forgeon::scenes
