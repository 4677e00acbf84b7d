#pragma once
// Builds a figure from a look: the parts of FigureParts.h below a root, each with a low-poly
// mesh of its own (MeshRenderer of kind Custom), an Animator on the root playing the figure's
// clips, and the held gun when the look carries one. The root's own transform is left alone, so
// the figure stands on the root's origin facing +Z.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "scenes/figures/FigureLook.h"

namespace forgeon::scenes {

// The clips of a figure; every one keys the part names of FigureParts.h.
struct FigureClips {
    engine::SharedClip idle;       // breathing (zombies sway)
    engine::SharedClip walk;
    engine::SharedClip walkSlow;   // a shuffle (zombies) or a patrol walk
    engine::SharedClip run;
    engine::SharedClip attack;     // a melee swing or lunge
    engine::SharedClip attackAlt;  // a second melee swing
    engine::SharedClip attackArmed;  // a rifle-butt strike
    engine::SharedClip shoot;      // aiming and firing
    engine::SharedClip angry;      // a roar or a shout
    engine::SharedClip hit;        // a flinch
    engine::SharedClip dieBack;    // falls on its back and stays
    engine::SharedClip dieFront;   // falls on its face and stays
};

// Clips for the look's build (a hunched zombie sways differently from an upright soldier).
FigureClips makeFigureClips(const FigureLook& look);
// The controller over those clips: the states of FigureParts.h, each reached from any state by its
// trigger. Attacks and shooting repeat while their state lasts; angry and hit go back to idle at
// their end; the deaths hold their last pose.
engine::SharedAnimatorController makeFigureController(const FigureLook& look);

// Adds the parts and the Animator to `root`; returns the Animator. Meshes and the controller are
// made once per look name and shared by every figure of that look.
engine::Animator& buildFigure(engine::GameObject& root, const FigureLook& look);

}  // namespace forgeon::scenes
