#pragma once
// The enabled animators of a runtime, evaluated once per frame in the animation slot.

#include <vector>

namespace engine {

class Animator;

class AnimationSystem {
public:
    void add(Animator& a) { animators_.push_back(&a); }
    void remove(Animator& a);
    // Evaluates every enabled animator by the frame's game time (0 while paused).
    void evaluate(double deltaSeconds);
    const std::vector<Animator*>& animators() const { return animators_; }

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
