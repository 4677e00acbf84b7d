#pragma once
// A small deterministic generator, so every run lays out the same world.
#include <cstdint>

namespace forgeon::scenes {

class WorldRandom {
public:
    explicit WorldRandom(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    // 0 .. 1
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float range(float a, float b) { return a + (b - a) * next(); }

private:
    std::uint32_t s_;
};

}  // namespace forgeon::scenes
