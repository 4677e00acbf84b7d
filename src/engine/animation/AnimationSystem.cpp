#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::remove(Animator& a) { std::erase(animators_, &a); }

void AnimationSystem::evaluate(double deltaSeconds) {
    // Evaluating writes transforms only; no animator joins or leaves the list meanwhile.
    for (Animator* a : animators_) a->evaluate(deltaSeconds);
}

}  // namespace engine
