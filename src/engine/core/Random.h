#pragma once
// The one seeded generator of a scene: every random choice of the simulation (weapon spread, AI)
// draws from it, so the same inputs give the same run. The runtime reseeds it from `seed` whenever
// a scene is loaded; tests may reseed it at any time.
//
// The generator is xoshiro128** (small, fast, and its sequence is fixed by its definition, unlike
// the standard distributions whose results differ between library versions).

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5EED5EEDu;

    explicit Random(std::uint64_t seed = kDefaultSeed) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform in [0, 2^32).
    std::uint32_t nextU32();
    // Uniform in [0, 1).
    float value();
    // Uniform in [min, max); min when max <= min.
    float range(float min, float max);
    // Uniform in [min, max) for integers; min when max <= min.
    int range(int min, int max);

private:
    std::uint64_t seed_ = 0;
    std::uint32_t s_[4] = {};
};

// The current runtime's scene generator.
Random& sceneRandom();

}  // namespace engine
