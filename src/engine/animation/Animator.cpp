// Sections: triggers | states | the frame | poses.
#include "engine/animation/Animator.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// currentState and previousState return references, so the no-state answer needs a string that
// outlives the call.
const std::string kNoState;

float clipLength(const AnimatorState* s) { return s && s->clip ? s->clip->length : 0.0f; }
}  // namespace

// ---- triggers ------------------------------------------------------------------------------------

void Animator::setTrigger(std::string_view name) {
    // Each name is held once, so setting a trigger twice before it is taken still starts one
    // transition.
    if (!isTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool Animator::isTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// ---- states --------------------------------------------------------------------------------------

const AnimatorState* Animator::stateAt(int index) const {
    // Index -1 (nothing playing, or a default state that was not found) and an unbound animator
    // both end here as nullptr, which the callers treat as no state.
    if (!bound_ || index < 0 || index >= static_cast<int>(bound_->states.size())) return nullptr;
    return &bound_->states[static_cast<std::size_t>(index)];
}

const std::string& Animator::currentState() const {
    const AnimatorState* s = stateAt(current_.state);
    return s ? s->name : kNoState;
}

const std::string& Animator::previousState() const {
    const AnimatorState* s = isInTransition() && !fromFrozen_ ? stateAt(previous_.state) : nullptr;
    return s ? s->name : kNoState;
}

// 0.05 s into a 0.2 s fade gives 0.25. The clamp matters when takeEndTransition interrupts a fade
// that advance has just carried past its end.
float Animator::currentWeight() const {
    return fadeDuration_ > 0 ? clamp01(fadeElapsed_ / fadeDuration_) : 1.0f;
}

float Animator::normalizedTime() const {
    const float length = clipLength(stateAt(current_.state));
    return length > 0 ? current_.time / length : 0.0f;
}

// Binds first, so it works before the first evaluation. Naming the state already playing restarts
// it at time 0, unlike an any-state trigger.
bool Animator::play(std::string_view state, float crossFade) {
    if (!ensureBound()) return false;
    const int index = bound_->stateIndex(state);
    if (index < 0) {
        spdlog::warn("animator on \"{}\": no state named \"{}\"", gameObject().name(), state);
        return false;
    }
    startTransition(index, crossFade, 0);
    return true;
}

// Dropping bound_ makes the next play or evaluate bind again through ensureBound, which also
// returns to the default state; set triggers are kept.
void Animator::rebind() { bound_.reset(); }

bool Animator::ensureBound() {
    if (!controller) return false;
    // bound_ shares ownership, so the old controller's address cannot be reused by a new one while
    // the two are compared here.
    if (bound_ == controller) return true;
    bound_ = controller;
    skeleton_.bind(gameObject(), bound_->clips());
    // Resolves part names to track indices once, so poseOf needs no string search per frame. A
    // part that a state's clip does not name stays -1 and shows its rest pose.
    trackOf_.assign(bound_->states.size(), std::vector<int>(skeleton_.parts().size(), -1));
    for (std::size_t s = 0; s < bound_->states.size(); ++s) {
        const SharedClip& clip = bound_->states[s].clip;
        if (!clip) continue;
        for (std::size_t p = 0; p < skeleton_.parts().size(); ++p)
            for (std::size_t t = 0; t < clip->tracks.size(); ++t)
                if (clip->tracks[t].part == skeleton_.parts()[p].name) trackOf_[s][p] = static_cast<int>(t);
    }
    current_ = Playing{bound_->defaultStateIndex(), 0};
    previous_ = Playing{};
    fromFrozen_ = false;
    fadeDuration_ = fadeElapsed_ = 0;
    return true;
}

void Animator::startTransition(int target, float crossFade, float startTime) {
    if (crossFade <= 0) {
        previous_ = Playing{};
        fromFrozen_ = false;
        fadeDuration_ = fadeElapsed_ = 0;
    } else if (fadeDuration_ > 0) {
        // Interrupting a fade: what shows now is the pose to fade from.
        frozen_.resize(skeleton_.parts().size());
        // The weight and both poses must be read before current_ and the fade fields change below.
        // When the interrupted fade itself began from a frozen pose, `from` is a copy taken before
        // frozen_[i] is overwritten, so the blend can be done in place.
        const float w = currentWeight();
        for (std::size_t i = 0; i < frozen_.size(); ++i) {
            const PartPose from = fromFrozen_ ? frozen_[i] : poseOf(previous_, i);
            frozen_[i] = blendPoses(from, poseOf(current_, i), w, skeleton_.parts()[i].rest);
        }
        fromFrozen_ = true;
        previous_ = Playing{};
        fadeDuration_ = crossFade;
        fadeElapsed_ = 0;
    } else {
        previous_ = current_;
        fromFrozen_ = false;
        fadeDuration_ = crossFade;
        fadeElapsed_ = 0;
    }
    current_ = Playing{target, startTime};
}

bool Animator::takeTriggerTransition() {
    if (triggers_.empty()) return false;
    const std::string& here = currentState();
    // Any-state transitions first, then the current state's own, each list in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : bound_->transitions) {
            if (t.trigger.empty() || !isTriggerSet(t.trigger)) continue;
            const bool anyState = t.from.empty();
            if (anyState != (pass == 0)) continue;
            if (!anyState && t.from != here) continue;
            const int target = bound_->stateIndex(t.to);
            // A transition to an unknown state is passed over with its trigger still set, so a
            // later one on the same trigger can take it.
            if (target < 0) continue;
            resetTrigger(t.trigger);
            if (anyState && target == current_.state) continue;  // already there: consumed, no restart
            startTransition(target, t.crossFade, 0);
            return true;
        }
    }
    return false;
}

bool Animator::takeEndTransition() {
    const AnimatorState* s = stateAt(current_.state);
    const float length = clipLength(s);
    // current_.time is not wrapped, so a looping clip also gets past this test after one pass. A
    // state without a clip, or with a clip of length 0, has no end to reach.
    if (!s || !(length > 0) || current_.time < length) return false;
    for (const AnimatorTransition& t : bound_->transitions) {
        if (!t.trigger.empty() || t.from != s->name) continue;
        const int target = bound_->stateIndex(t.to);
        if (target < 0) continue;
        // The time played past the end, in animator seconds, goes on in the next state.
        const float sourceSpeed = std::max(s->speed, 1e-6f);
        // With length 1, time 1.1 and speed 2, `over` is 0.05 s; a next state at speed 3 then
        // starts at clip time 0.15. The floor on sourceSpeed keeps a speed of 0 from dividing by
        // zero.
        const float over = (current_.time - length) / sourceSpeed;
        const AnimatorState* next = stateAt(target);
        startTransition(target, t.crossFade, over * std::max(next->speed, 0.0f));
        // The leftover time counts toward the new fade as well. Capped at the full duration, it
        // lets evaluate close a fade shorter than the leftover in this same frame.
        if (fadeDuration_ > 0) fadeElapsed_ = std::min(over, fadeDuration_);
        return true;
    }
    return false;
}

// ---- the frame -----------------------------------------------------------------------------------

void Animator::advance(double deltaSeconds) {
    const float d = static_cast<float>(deltaSeconds);
    auto stateSpeed = [&](const Playing& p) {
        const AnimatorState* s = stateAt(p.state);
        return s ? std::max(s->speed, 0.0f) : 0.0f;
    };
    current_.time += d * stateSpeed(current_);
    if (previous_.state >= 0) previous_.time += d * stateSpeed(previous_);
    // The fade runs on animator time, not on either state's speed: a 0.2 s fade into a state at
    // speed 2 still lasts 0.2 s.
    if (fadeDuration_ > 0) fadeElapsed_ += d;
}

void Animator::evaluate(double deltaSeconds) {
    if (!ensureBound()) return;
    const double d = std::max(0.0, deltaSeconds) * std::max(0.0f, speed);
    // Triggers go before advance so that a newly started state already moves by this frame's time.
    // End transitions go after it, since only then is the time past the clip's end known. With d
    // at 0, triggers are still taken and the pose is still written.
    takeTriggerTransition();
    advance(d);
    takeEndTransition();
    if (fadeDuration_ > 0 && fadeElapsed_ >= fadeDuration_) {
        fadeDuration_ = fadeElapsed_ = 0;
        previous_ = Playing{};
        fromFrozen_ = false;
    }
    writePose();
}

// ---- poses ---------------------------------------------------------------------------------------

PartPose Animator::poseOf(const Playing& p, std::size_t partIndex) const {
    const AnimatorState* s = stateAt(p.state);
    if (!s || !s->clip) return {};
    const int track = trackOf_[static_cast<std::size_t>(p.state)][partIndex];
    if (track < 0) return {};
    return AnimationClip::sample(s->clip->tracks[static_cast<std::size_t>(track)], s->clip->localTime(p.time));
}

void Animator::writePose() {
    const auto& parts = skeleton_.parts();
    const bool fading = fadeDuration_ > 0;
    const float w = currentWeight();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        PartPose pose = poseOf(current_, i);
        if (fading) {
            const PartPose from = fromFrozen_ ? frozen_[i] : poseOf(previous_, i);
            pose = blendPoses(from, pose, w, parts[i].rest);
        }
        skeleton_.apply(i, pose);
    }
}

// The system keeps a raw pointer, so this add must be matched by the remove in onDisable before
// the animator is destroyed.
void Animator::onEnable() { AnimationSystem::of(runtime()).add(*this); }

void Animator::onDisable() { AnimationSystem::of(runtime()).remove(*this); }

}  // namespace engine
