// Feeds arbitrary bytes to the WAV reader: it must never crash or read past the input, never hold
// more samples than the bytes carry, and what it accepts must survive a round trip unchanged.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clip = engine::AudioClip::fromWav(std::span<const std::uint8_t>(data, size));
    if (!clip) return 0;
    if (clip->samples.size() * 2 > size) std::abort();
    auto again = engine::AudioClip::fromWav(clip->toWav());
    if (!again || again->samples != clip->samples || again->sampleRate != clip->sampleRate ||
        again->channels != clip->channels)
        std::abort();
    return 0;
}
