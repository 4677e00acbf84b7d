#pragma once
// What an Animator plays: states (each a clip at a speed), the transitions between them, and the
// state it starts in. Authored once per kind of figure and shared by every figure of that kind.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->addState("Idle", idleClip);
//   c->addState("Walk", walkClip);
//   c->addState("Die", dieClip);
//   c->addTransition("Idle", "Walk", "walk", 0.2f);    // on the trigger "walk", fading over 0.2 s
//   c->addAnyStateTransition("Die", "die", 0.1f);      // from whatever plays
//   c->addEndTransition("Attack", "Idle", 0.15f);      // when Attack's clip has played once
//   animator.controller = c;

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    SharedClip clip;   // nullptr = a state that holds the rest pose
    float speed = 1;   // multiplies the animator's speed
};

struct AnimatorTransition {
    std::string from;      // empty = from any state
    std::string to;
    std::string trigger;   // empty = when the source state's clip reaches its end (one pass when looping)
    float crossFade = 0.1f;  // seconds over which the target fades in; 0 = a cut
};

struct AnimatorController {
    std::string defaultState;  // empty = the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    AnimatorController& addState(std::string name, SharedClip clip, float speed = 1);
    AnimatorController& addTransition(std::string from, std::string to, std::string trigger, float crossFade = 0.1f);
    AnimatorController& addAnyStateTransition(std::string to, std::string trigger, float crossFade = 0.1f);
    AnimatorController& addEndTransition(std::string from, std::string to, float crossFade = 0.1f);

    // Index of the named state, or -1.
    int stateIndex(std::string_view name) const;
    int defaultStateIndex() const;
    // Every clip the states play (for binding a skeleton).
    std::vector<SharedClip> clips() const;
};

using SharedAnimatorController = std::shared_ptr<const AnimatorController>;

}  // namespace engine
