#pragma once
// The enabled animators of a runtime, evaluated once per frame in the animation slot by the
// frame's game time (0 while paused).

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Animation; }
    void frame(Runtime& runtime) override;

    void add(Animator& a) { animators_.push_back(&a); }
    void remove(Animator& a);
    // Evaluates every enabled animator by `deltaSeconds` of game time.
    void evaluate(double deltaSeconds);
    const std::vector<Animator*>& animators() const { return animators_; }

    // The runtime's animation system (every runtime has one).
    static AnimationSystem& of(Runtime& runtime);

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
