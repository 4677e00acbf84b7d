#pragma once
// The OpenAL Soft device behind AudioSystem: one OpenAL buffer per clip (made on first use), one
// OpenAL source per playing voice. The engine decides what plays and how loud; this only makes it
// heard, so OpenAL's own distance model is off and spatial sounds arrive already attenuated, placed
// left or right of the listener.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    // nullptr (logged) when no device or context can be opened.
    static std::unique_ptr<AudioBackend> open();
    ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    struct VoiceState {
        const SharedAudioClip* clip;
        double position;  // seconds into the clip where a new voice starts
        bool looping;
        float gain;
        float pan;        // -1 left .. 1 right
        float pitch;
        bool paused;      // game time stands still
    };
    // Starts the voice when `id` is 0 (and sets it), else updates it. False when the device has
    // no voice left for it (it is tried again next frame).
    bool sync(std::uint32_t& id, const VoiceState& v);
    void stop(std::uint32_t id);
    // Voices the device plays now (for tests).
    std::size_t voiceCount() const { return voices_; }

private:
    AudioBackend() = default;
    std::uint32_t bufferFor(const SharedAudioClip& clip);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::unordered_map<const AudioClip*, std::pair<SharedAudioClip, std::uint32_t>> buffers_;
    std::size_t voices_ = 0;
    bool warnedFull_ = false;
};

}  // namespace engine
