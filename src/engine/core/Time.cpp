/*
 * Keeps scaled game time and unscaled real time side by side, and offers both through static calls
 * on the current runtime's clock.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

void Clock::advance(double realDelta) {
    // Written as a negated comparison so that NaN is refused too, before any field changes.
    if (!(realDelta >= 0) || !std::isfinite(realDelta))
        throw std::invalid_argument("clock: frame time must be a finite, non-negative number of seconds");
    ++frame_;
    unscaledDelta_ = realDelta;
    realtime_ += realDelta;
    // With a real delta of 0.02 and a scale of 0.5, game time moves by 0.01 and real time by 0.02.
    deltaTime_ = realDelta * timeScale_;
    time_ += deltaTime_;
}

void Clock::setTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale))
        throw std::invalid_argument("time scale must be a finite number >= 0, got " + std::to_string(scale));
    // Takes effect at the next advance(); the current frame's delta stays as computed.
    timeScale_ = scale;
}

float Time::deltaTime() { return static_cast<float>(Runtime::current().clock().deltaTime()); }
float Time::time() { return static_cast<float>(Runtime::current().clock().time()); }
double Time::timeAsDouble() { return Runtime::current().clock().time(); }
float Time::timeScale() { return Runtime::current().clock().timeScale(); }
void Time::setTimeScale(float scale) { Runtime::current().clock().setTimeScale(scale); }
float Time::unscaledDeltaTime() { return static_cast<float>(Runtime::current().clock().unscaledDeltaTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Runtime::current().clock().realtimeSinceStartup()); }
std::uint64_t Time::frameCount() { return Runtime::current().clock().frameCount(); }

}  // namespace engine
