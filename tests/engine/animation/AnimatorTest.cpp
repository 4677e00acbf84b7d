/*
 * Drives an Animator frame by frame and checks which state it is in and where it puts the parts of
 * a small figure. Most clips hold the arm at one fixed x, so the arm's x reveals which clips are
 * playing and with what weight. A test fills the controller with states and transitions, hands it
 * over with use(), then sets triggers and steps the world. Triggers set between frames are acted
 * on by the next frame, which also poses the figure, so every expectation comes after a call to
 * frames().
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Steps of 1/16 s are exact in binary, so times and weights compare exactly.
constexpr double kStep = 1.0 / 16.0;

// A clip that holds the part "Arm" at x for its whole length.
SharedClip holdX(const std::string& name, float x, float length = 1, bool loop = true) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    // One key is enough: outside its keys a track holds the nearest value.
    c->positionKey("Arm", 0, {x, 0, 0});
    return c;
}

// A figure "Figure" with a part "Body/Arm" (below a middle object, so parts are found at depth).
class AnimatorTest : public ::testing::Test {
protected:
    // The members below depend on each other in this order: the world makes the figure, and the
    // figure owns the parts and the animator.
    testsupport::TestWorld world{testsupport::TestWorldOptions{kStep}};
    GameObject& figure = world.runtime().createObject("Figure");
    GameObject& body = figure.createChild("Body");
    GameObject& arm = body.createChild("Arm");
    Animator& animator = figure.addComponent<Animator>();
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    // Called after the states have been added. The first state added is the one the animator
    // begins in.
    void use() { animator.controller = controller; }
    float armX() const { return arm.transform.position.x; }
};

TEST_F(AnimatorTest, TriggerCrossFadesOverItsDurationThenLeavesTheTarget) {
    controller->addState("A", holdX("A", 0)).addState("B", holdX("B", 10)).addTransition("A", "B", "go", 0.5f);
    use();
    world.frames(1);
    EXPECT_EQ(animator.currentState(), "A");
    animator.setTrigger("go");
    struct Case {
        int frames;  // frames since the trigger
        float x;
        bool fading;
    };
    // The fade of 0.5 s takes 8 frames and already advances in the frame that takes the trigger:
    // after one frame x is 10 * 1/8 = 1.25. The target counts as the current state from the start
    // of the fade, and the previous state is named only while the fade lasts.
    const Case cases[] = {{1, 1.25f, true}, {2, 2.5f, true}, {4, 5.0f, true}, {7, 8.75f, true}, {8, 10, false}, {12, 10, false}};
    int done = 0;
    for (const Case& c : cases) {
        // The table counts from the trigger, so only the difference is run: from row 4 to row 7
        // that is 3 frames.
        world.frames(c.frames - done);
        done = c.frames;
        SCOPED_TRACE(c.frames);
        EXPECT_FLOAT_EQ(armX(), c.x);
        EXPECT_EQ(animator.isInTransition(), c.fading);
        EXPECT_EQ(animator.currentState(), "B");
        EXPECT_EQ(animator.previousState(), c.fading ? "A" : "");
    }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheOneTransitionItStarts) {
    // A and B lead to each other on the same trigger: one setTrigger moves once, never back.
    controller->addState("A", holdX("A", 0)).addState("B", holdX("B", 1));
    controller->addTransition("A", "B", "go", 0).addTransition("B", "A", "go", 0);
    use();
    animator.setTrigger("go");
    world.frames(1);
    EXPECT_EQ(animator.currentState(), "B");
    EXPECT_FALSE(animator.isTriggerSet("go"));
    // No trigger is set now. If the first one had not been used up, B would lead back to A here.
    world.frames(5);
    EXPECT_EQ(animator.currentState(), "B");
    animator.setTrigger("go");
    world.frames(1);
    EXPECT_EQ(animator.currentState(), "A");
}

TEST_F(AnimatorTest, ATriggerNoTransitionUsesWaitsUntilOneDoesOrItIsReset) {
    controller->addState("A", holdX("A", 0)).addState("B", holdX("B", 1)).addState("C", holdX("C", 2));
    controller->addTransition("A", "B", "toB", 0).addTransition("B", "C", "toC", 0);
    use();
    animator.setTrigger("toC");  // nothing leads from A on it
    world.frames(3);
    EXPECT_EQ(animator.currentState(), "A");
    EXPECT_TRUE(animator.isTriggerSet("toC"));
    animator.setTrigger("toB");
    world.frames(1);
    EXPECT_EQ(animator.currentState(), "B");
    world.frames(1);  // the waiting trigger now has a transition
    EXPECT_EQ(animator.currentState(), "C");

    animator.play("A");
    animator.setTrigger("toC");
    // Clears the waiting trigger, so the second frame below does not carry the figure on from B to
    // C.
    animator.resetTrigger("toC");
    animator.setTrigger("toB");
    world.frames(2);
    EXPECT_EQ(animator.currentState(), "B");
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsTarget) {
    controller->addState("A", holdX("A", 0)).addState("B", holdX("B", 1)).addState("Die", holdX("Die", 5, 2, false));
    controller->addTransition("A", "B", "toB", 0).addAnyStateTransition("Die", "die", 0);
    use();
    for (bool fromB : {false, true}) {
        SCOPED_TRACE(fromB);
        // No transition leads out of Die, so the second round needs play to get back to A.
        animator.play("A");
        if (fromB) animator.setTrigger("toB");
        world.frames(1);
        EXPECT_EQ(animator.currentState(), fromB ? "B" : "A");
        animator.setTrigger("die");
        world.frames(1);
        EXPECT_EQ(animator.currentState(), "Die");
        EXPECT_FLOAT_EQ(armX(), 5);
    }
    // Set again every frame while already there: consumed each time, the clip runs on.
    world.frames(3);
    // Die lasts 2 s, or 32 frames, and does not loop. These few frames stay well inside it, so its
    // time can still grow.
    const float before = animator.stateTime();
    for (int i = 0; i < 4; ++i) {
        animator.setTrigger("die");
        world.frames(1);
        EXPECT_FALSE(animator.isTriggerSet("die"));
    }
    // Four frames add 0.25 s. A restart on any of the triggers would have put the time back
    // instead.
    EXPECT_FLOAT_EQ(animator.stateTime(), before + 4 * static_cast<float>(kStep));
}

TEST_F(AnimatorTest, ClipEndTransitionTakesEffectWhenTheClipHasPlayedOnce) {
    struct Case {
        bool loop;
        float stateSpeed;
        float animatorSpeed;
        int framesToEnd;  // frames until the clip of 0.5 s has played through
    };
    // The clip takes 8 frames at normal speed, and the two speeds multiply: 0.5 * 0.5 is a quarter
    // of the speed, hence 32 frames. A looping clip also leaves at its first end.
    const Case cases[] = {{false, 1, 1, 8}, {true, 1, 1, 8}, {false, 2, 1, 4}, {false, 1, 2, 4}, {false, 0.5f, 1, 16},
                          {true, 0.5f, 0.5f, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " state " << c.stateSpeed << " speed " << c.animatorSpeed);
        auto ctl = std::make_shared<AnimatorController>();
        ctl->addState("Attack", holdX("Attack", 3, 0.5f, c.loop), c.stateSpeed).addState("Idle", holdX("Idle", 0));
        ctl->addEndTransition("Attack", "Idle", 0);
        // A new controller starts in its own first state, so the Idle reached in the previous
        // round does not carry over.
        animator.controller = ctl;
        animator.speed = c.animatorSpeed;
        world.frames(c.framesToEnd - 1);
        EXPECT_EQ(animator.currentState(), "Attack");
        // One frame before the end, the missing part is one frame's advance over the clip length.
        // At state speed 2 that is 2 * 0.0625 / 0.5 = 0.25, leaving 0.75.
        EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.0f - c.stateSpeed * c.animatorSpeed * static_cast<float>(kStep) / 0.5f);
        world.frames(1);
        EXPECT_EQ(animator.currentState(), "Idle");
        // The lengths divide evenly into frames here, so no time is left over for Idle.
        EXPECT_FLOAT_EQ(animator.stateTime(), 0);
        EXPECT_FLOAT_EQ(armX(), 0);
    }
}

TEST_F(AnimatorTest, TimeLeftOverAtAClipEndGoesOnInTheNextState) {
    // The 0.2 s clip ends inside the fourth frame (at 0.25 s): the next state has played the 0.05 s left over.
    controller->addState("Short", holdX("Short", 1, 0.2f, false)).addState("Next", holdX("Next", 2));
    controller->addEndTransition("Short", "Next", 0);
    use();
    world.frames(4);
    EXPECT_EQ(animator.currentState(), "Next");
    // Compared with a tolerance, because 0.2 has no exact binary form.
    EXPECT_NEAR(animator.stateTime(), 0.05f, 1e-6f);
}

TEST_F(AnimatorTest, ZeroSpeedAndPausedGameTimeFreezeTheFigure) {
    auto walk = std::make_shared<AnimationClip>();
    walk->length = 1;
    walk->loop = true;
    // x rises from 0 to 1 over one second, so the arm's x equals the time played.
    walk->positionKey("Arm", 0, {0, 0, 0}).positionKey("Arm", 1, {1, 0, 0});
    controller->addState("Walk", walk);
    use();
    world.frames(4);
    EXPECT_FLOAT_EQ(armX(), 0.25f);
    animator.speed = 0;
    world.frames(4);
    EXPECT_FLOAT_EQ(armX(), 0.25f);
    animator.speed = -3;  // counts as 0
    world.frames(4);
    EXPECT_FLOAT_EQ(armX(), 0.25f);
    animator.speed = 1;
    // Stops game time for the whole runtime, whereas animator.speed affects this animator only.
    Time::setTimeScale(0);
    world.frames(4);
    EXPECT_FLOAT_EQ(armX(), 0.25f);
    Time::setTimeScale(1);
    world.frames(2);
    // Only six frames advanced the clip in total, and 6/16 is 0.375: the frozen stretches are not
    // made up for later.
    EXPECT_FLOAT_EQ(armX(), 0.375f);
}

TEST_F(AnimatorTest, ATransitionDuringAFadeStartsFromThePoseShown) {
    controller->addState("A", holdX("A", 0)).addState("B", holdX("B", 10)).addState("C", holdX("C", -10));
    // The fade to B takes 16 frames and the one to C takes 8, so the second can interrupt the
    // first half way.
    controller->addTransition("A", "B", "toB", 1).addAnyStateTransition("C", "toC", 0.5f);
    use();
    animator.setTrigger("toB");
    world.frames(8);  // half way: x = 5
    EXPECT_FLOAT_EQ(armX(), 5);
    animator.setTrigger("toC");
    world.frames(1);  // 1/8 of the way from 5 to -10
    // 5 - 15/8 = 3.125. Starting from either A's or B's own pose would give another value.
    EXPECT_FLOAT_EQ(armX(), 5 + (-10 - 5) / 8.0f);
    EXPECT_EQ(animator.currentState(), "C");
    EXPECT_EQ(animator.previousState(), "");  // fading from a frozen pose, not from a state
    EXPECT_TRUE(animator.isInTransition());
    // With the frame above, these make up the 8 frames of the fade, so nothing of the frozen pose
    // is left.
    world.frames(7);
    EXPECT_FLOAT_EQ(armX(), -10);
}

TEST_F(AnimatorTest, ChannelsAndPartsWithoutKeysKeepTheirRestPose) {
    GameObject& leg = body.createChild("Leg");
    // Rest values are set before the animator first runs. The clip keys only the arm's position
    // and the leg's rotation, so the other channels have to keep what is set here.
    leg.transform.position = {0, -1, 0};
    arm.transform.rotation = Quat::euler(0, 0, 30);
    arm.transform.scale = {2, 2, 2};
    auto wave = std::make_shared<AnimationClip>();
    wave->positionKey("Arm", 0, {4, 0, 0});
    wave->rotationKey("Leg", 0, Vec3{45, 0, 0});
    wave->positionKey("Missing", 0, {9, 9, 9});  // no such part: left out
    controller->addState("Wave", wave);
    use();
    world.frames(2);
    EXPECT_FLOAT_EQ(armX(), 4);
    EXPECT_EQ(arm.transform.rotation, Quat::euler(0, 0, 30));
    EXPECT_EQ(arm.transform.scale, Vec3(2, 2, 2));
    EXPECT_EQ(leg.transform.position, Vec3(0, -1, 0));
    // Only parts that a clip has keys for are counted: Arm and Leg, but neither Body nor the
    // missing name.
    EXPECT_EQ(animator.skeleton().parts().size(), 2u);
    // A part destroyed later is skipped.
    destroy(leg);
    // The leg is gone after this, so its reference must not be used again; the arm shows that
    // evaluation goes on.
    world.frames(2);
    EXPECT_FLOAT_EQ(armX(), 4);
}

TEST_F(AnimatorTest, PlayCutsOrFadesAndRefusesUnknownStates) {
    controller->addState("A", holdX("A", 0)).addState("B", holdX("B", 8));
    use();
    EXPECT_FALSE(animator.play("Nope"));
    // 0.25 s is a fade of 4 frames, so two frames later x is half way from 0 to 8.
    EXPECT_TRUE(animator.play("B", 0.25f));
    world.frames(2);
    EXPECT_FLOAT_EQ(armX(), 4);
    // Without a duration play cuts, and it drops the fade that is still running.
    EXPECT_TRUE(animator.play("A"));
    world.frames(1);
    EXPECT_FLOAT_EQ(armX(), 0);
    EXPECT_FALSE(animator.isInTransition());
}

// The animation slot lies between update and lateUpdate: a trigger set in update shows in lateUpdate.
TEST_F(AnimatorTest, EvaluatedBetweenUpdateAndLateUpdate) {
    controller->addState("A", holdX("A", 0)).addState("B", holdX("B", 7)).addAnyStateTransition("B", "go", 0);
    use();
    struct Driver : Component {
        Animator* a = nullptr;
        GameObject* arm = nullptr;
        float seenInUpdate = -1, seenInLate = -1;
        void update() override {
            seenInUpdate = arm->transform.position.x;
            a->setTrigger("go");
        }
        void lateUpdate() override { seenInLate = arm->transform.position.x; }
    };
    // Lets state A pose the arm once, so that the driver's trigger is what moves it.
    world.frames(1);
    auto& d = figure.addComponent<Driver>();
    d.a = &animator;
    d.arm = &arm;
    world.frames(2);  // the driver starts in the first of these
    // The trigger is set in update, and the pose for B is already in place when lateUpdate of the
    // same frame reads it.
    EXPECT_FLOAT_EQ(d.seenInLate, 7);
    world.frames(1);
    // Update runs before the animator, so it sees the pose left by the previous frame.
    EXPECT_FLOAT_EQ(d.seenInUpdate, 7);
}

TEST_F(AnimatorTest, DisabledAnimatorsAreNotEvaluated) {
    auto walk = std::make_shared<AnimationClip>();
    walk->positionKey("Arm", 0, {0, 0, 0}).positionKey("Arm", 1, {1, 0, 0});
    controller->addState("Walk", walk);
    use();
    world.frames(2);
    animator.setEnabled(false);
    world.frames(4);
    // Two frames of 1/16 s give 0.125, and the four frames while disabled add nothing.
    EXPECT_FLOAT_EQ(armX(), 0.125f);
    animator.setEnabled(true);
    world.frames(1);
    // Play goes on from where it stopped: one more frame makes 3/16, with no jump over the
    // disabled time and no restart.
    EXPECT_FLOAT_EQ(armX(), 0.1875f);
}

}  // namespace
