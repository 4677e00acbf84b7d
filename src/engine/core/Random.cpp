/*
 * Spreads one 64-bit seed over four 32-bit words, then steps them with shifts, xors and rotations,
 * so equal seeds give equal sequences. A float or integer draw takes one nextU32() and scales it,
 * while an empty range returns min without advancing the sequence. sceneRandom() hands out the
 * generator of the current runtime and throws when none is current.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {

std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix64 spreads one seed over the four words of state (never all zero).
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    std::uint64_t a = splitMix(x), b = splitMix(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
    return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    return min + (max - min) * value();
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widening to 64 bits keeps max - min from overflowing. The product's high half is the offset:
    // span 6 and a draw of 2^31 give 3.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(nextU32()) * span) >> 32));
}

Random& sceneRandom() { return Runtime::current().random(); }

}  // namespace engine
