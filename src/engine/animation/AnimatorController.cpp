/*
 * Builds the state and transition lists that an Animator reads, and looks states up by name. The
 * add calls only append and return the controller for chaining. Names are not checked, so a
 * transition may be added before the states it names; the Animator looks up the target when it
 * considers the transition.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

AnimatorController& AnimatorController::addState(std::string name, SharedClip clip, float speed) {
    states.push_back(AnimatorState{std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::addTransition(std::string from, std::string to, std::string trigger,
                                                      float crossFade) {
    transitions.push_back(AnimatorTransition{std::move(from), std::move(to), std::move(trigger), crossFade});
    return *this;
}

AnimatorController& AnimatorController::addAnyStateTransition(std::string to, std::string trigger, float crossFade) {
    return addTransition({}, std::move(to), std::move(trigger), crossFade);
}

AnimatorController& AnimatorController::addEndTransition(std::string from, std::string to, float crossFade) {
    return addTransition(std::move(from), std::move(to), {}, crossFade);
}

// With duplicate names the first state added wins.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A defaultState that matches nothing gives -1, not the first state.
int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    return stateIndex(defaultState);
}

std::vector<SharedClip> AnimatorController::clips() const {
    std::vector<SharedClip> out;
    for (const AnimatorState& s : states)
        if (s.clip) out.push_back(s.clip);
    return out;
}

}  // namespace engine
