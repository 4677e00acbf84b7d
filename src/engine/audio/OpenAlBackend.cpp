/*
 * Plays the engine's voices through OpenAL. open() sets up the device and context, sync() creates
 * or updates one OpenAL source per voice, and stop() deletes it. Buffers are cached by clip and
 * stay until the backend is destroyed. The caller keeps the voice ids and has to stop them before
 * that, since OpenAL refuses to delete a buffer that a source still uses.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <spdlog/spdlog.h>

#include <cmath>

namespace engine {

std::unique_ptr<AudioBackend> AudioBackend::open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        spdlog::info("audio: no sound device; sounds play silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        spdlog::warn("audio: the sound device refused a context; sounds play silently");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    alDistanceModel(AL_NONE);  // loudness is worked out by the engine
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<AudioBackend> b(new AudioBackend());
    b->device_ = device;
    b->context_ = context;
    return b;
}

AudioBackend::~AudioBackend() {
    // Sources first (they hold buffers), then buffers, then the context and device.
    ALCcontext* context = static_cast<ALCcontext*>(context_);
    // OpenAL calls act on the current context, so it must be this one while the buffers are
    // deleted.
    alcMakeContextCurrent(context);
    for (auto& [clip, entry] : buffers_) {
        (void)clip;
        ALuint b = entry.second;
        alDeleteBuffers(1, &b);
    }
    // A context has to be released as current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

std::uint32_t AudioBackend::bufferFor(const SharedAudioClip& clip) {
    // The map entry shares ownership of the clip, so its address cannot be reused by another clip
    // while it serves as the key.
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.second;
    ALuint b = 0;
    // Clears any earlier error, so that the check below reports on this call alone.
    alGetError();
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b, format, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)),
                 clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    buffers_.emplace(clip.get(), std::make_pair(clip, static_cast<std::uint32_t>(b)));
    return b;
}

bool AudioBackend::sync(std::uint32_t& id, const VoiceState& v) {
    ALuint s = id;
    if (s == 0) {
        // The id stays 0, so an empty clip takes up no device voice.
        if (v.clip->get()->samples.empty()) return true;  // nothing to hear
        const ALuint buffer = bufferFor(*v.clip);
        if (buffer == 0) return false;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedFull_) spdlog::warn("audio: the device has no voice left; some sounds are not heard");
            warnedFull_ = true;
            return false;
        }
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        // A voice that gets its source late joins at the engine's position, not at the clip's
        // start.
        alSourcef(s, AL_SEC_OFFSET, static_cast<float>(v.position));
        alSourcePlay(s);
        id = s;
        ++voices_;
    }
    alSourcei(s, AL_LOOPING, v.looping ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_GAIN, v.gain);
    alSourcef(s, AL_PITCH, std::clamp(v.pitch, 0.01f, 4.0f));
    const float pan = std::clamp(v.pan, -1.0f, 1.0f);
    // Puts the source on a half circle of radius 1 in front of the listener: pan 0.6 gives (0.6,
    // 0, -0.8).
    alSource3f(s, AL_POSITION, pan, 0, -std::sqrt(1 - pan * pan));
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    // A source that has run out is in neither of these states, so it is not started again here.
    if (v.paused && state == AL_PLAYING) alSourcePause(s);
    if (!v.paused && state == AL_PAUSED) alSourcePlay(s);
    return true;
}

void AudioBackend::stop(std::uint32_t id) {
    ALuint s = id;
    alSourceStop(s);
    alDeleteSources(1, &s);
    // The check keeps the unsigned count from wrapping below zero.
    if (voices_ > 0) --voices_;
}

}  // namespace engine
