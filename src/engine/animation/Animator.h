#pragma once
// Plays an AnimatorController on a skeleton of parts below its object (the parts are the objects
// the clips name). Evaluated once per frame in the animation slot, on game time, in a window and
// headless alike, so a figure's timings never depend on how the run is shown.
//
// Each frame: transitions on a set trigger (any-state ones first, then the current state's, in the
// order authored) start a cross-fade and consume their trigger; the states advance by the game
// time times `speed` times the state's speed; a state whose clip has played to its end takes its
// end transition, carrying the time left over; the blended pose is written onto the parts.
// A trigger no transition uses stays set until one does or it is reset. A trigger that leads from
// any state to the state already playing (or fading in) is consumed and changes nothing, so a
// controller that sets its trigger every frame does not restart its clip every frame.
// A transition that starts during a cross-fade fades from the pose shown at that moment.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    SharedAnimatorController controller;
    float speed = 1;  // the global speed of every state; 0 freezes the figure, negative counts as 0

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void resetAllTriggers() { triggers_.clear(); }
    bool isTriggerSet(std::string_view name) const;

    // Switches to the state now, fading over `crossFade` seconds; false (logged) for an unknown state.
    bool play(std::string_view state, float crossFade = 0);

    // The state that plays, or fades in during a transition; empty before the first evaluation
    // or without a controller.
    const std::string& currentState() const;
    // The state fading out during a transition; empty otherwise (also when fading from a frozen pose).
    const std::string& previousState() const;
    bool isInTransition() const { return fadeDuration_ > 0 && fadeElapsed_ < fadeDuration_; }
    // Weight of the current state in the shown pose: 1 outside transitions.
    float currentWeight() const;
    // Time in the current state divided by its clip's length; not wrapped (1.5 = one and a half passes).
    float normalizedTime() const;
    // Seconds played in the current state.
    float stateTime() const { return current_.time; }
    const Skeleton& skeleton() const { return skeleton_; }

    // Advances by `deltaSeconds` of game time and writes the pose (the animation slot calls this).
    void evaluate(double deltaSeconds);
    // Binds the parts again (after a builder added or renamed parts).
    void rebind();

    void onEnable() override;
    void onDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;
    };

    bool ensureBound();
    void startTransition(int target, float crossFade, float startTime);
    bool takeTriggerTransition();
    bool takeEndTransition();
    void advance(double deltaSeconds);
    void writePose();
    PartPose poseOf(const Playing& p, std::size_t partIndex) const;
    const AnimatorState* stateAt(int index) const;

    SharedAnimatorController bound_;  // the controller the skeleton was bound for
    Skeleton skeleton_;
    std::vector<std::vector<int>> trackOf_;  // [state][part]: index into the state clip's tracks, -1 = none
    std::vector<std::string> triggers_;
    Playing current_;
    Playing previous_;                 // fading out; state -1 with a frozen pose
    std::vector<PartPose> frozen_;     // the pose a transition started from when it interrupted another
    bool fromFrozen_ = false;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
};

}  // namespace engine
