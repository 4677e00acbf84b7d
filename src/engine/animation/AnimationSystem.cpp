#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"

namespace engine {

void AnimationSystem::frame(Runtime& runtime) { evaluate(runtime.clock().deltaTime()); }

AnimationSystem& AnimationSystem::of(Runtime& runtime) {
    auto* s = runtime.system<AnimationSystem>();
    if (!s) throw std::logic_error("the runtime has no animation system");
    return *s;
}

void AnimationSystem::remove(Animator& a) { std::erase(animators_, &a); }

void AnimationSystem::evaluate(double deltaSeconds) {
    // Evaluating writes transforms only; no animator joins or leaves the list meanwhile.
    for (Animator* a : animators_) a->evaluate(deltaSeconds);
}

}  // namespace engine
