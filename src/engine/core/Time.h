#pragma once
// Game clock: scaled game time (a time scale of 0 pauses it) and unscaled real time.

#include <cstdint>

namespace engine {

// The runtime's clock; advanced once at the start of every frame.
class Clock {
public:
    void advance(double realDelta);
    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double realtimeSinceStartup() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    // Throws std::invalid_argument for a negative or non-finite scale.
    void setTimeScale(float scale);
    std::uint64_t frameCount() const { return frame_; }

private:
    double time_ = 0;
    double deltaTime_ = 0;
    double unscaledDelta_ = 0;
    double realtime_ = 0;
    float timeScale_ = 1.0f;
    std::uint64_t frame_ = 0;
};

// The current runtime's clock, for code that has no runtime at hand.
class Time {
public:
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static float timeScale();
    static void setTimeScale(float scale);
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static std::uint64_t frameCount();
};

}  // namespace engine
