#pragma once
// A sound held in memory: 16-bit PCM samples, mono or stereo, at a sample rate. Read from WAV
// bytes by a reader that trusts no length or count in the file.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    int channels = 1;                    // 1 or 2; stereo samples are interleaved
    std::vector<std::int16_t> samples;   // frames * channels values

    std::size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // Seconds the clip lasts at pitch 1.
    double length() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0; }

    // Parses a RIFF/WAVE file of 16-bit PCM, mono or stereo, 8000..96000 Hz. Unknown chunks are
    // skipped; a chunk that claims more bytes than the file holds is an error, not a read.
    static Result<AudioClip> fromWav(std::span<const std::uint8_t> bytes, std::string name = {});
    // Encodes as a RIFF/WAVE file of 16-bit PCM (tests and tools write clips with it).
    std::vector<std::uint8_t> toWav() const;
};

using SharedAudioClip = std::shared_ptr<const AudioClip>;

}  // namespace engine
