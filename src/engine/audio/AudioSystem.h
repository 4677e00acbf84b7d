#pragma once
// The sources and listeners of a runtime and the device that makes them heard, updated once per
// frame in the audio slot. The device is OpenAL Soft when one opens; headless runs, machines with
// no sound device, and runs that ask for it use the silent device, which plays nothing and keeps
// every playing state exactly as the real one does.

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace engine {

class AudioListener;
class AudioSource;
class AudioBackend;

enum class AudioDeviceKind { Silent, OpenAl };

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the default OpenAL device; falls back to the silent device (logged) when none opens.
    // Returns the kind now in use.
    AudioDeviceKind openDevice();
    // Back to the silent device.
    void closeDevice();
    AudioDeviceKind deviceKind() const;
    // Voices the sound device plays now (0 on the silent device).
    std::size_t deviceVoiceCount() const;

    void add(AudioSource& s) { sources_.push_back(&s); }
    void remove(AudioSource& s);
    void add(AudioListener& l) { listeners_.push_back(&l); }
    void remove(AudioListener& l);
    // The listener sounds are heard from, or nullptr.
    AudioListener* activeListener() const;

    FrameSlot slot() const override { return FrameSlot::Audio; }
    // Moves every source on by the frame's game time (0 while paused), works out what the
    // listener hears, and hands it to the device.
    void frame(Runtime& runtime) override;
    void update(double deltaSeconds);

    // The runtime's audio system (every runtime has one).
    static AudioSystem& of(Runtime& runtime);

    // Gain and stereo side of a sound at `position` heard by the active listener.
    struct Heard {
        float gain = 0;
        float pan = 0;
    };
    Heard hear(const AudioSource& s) const;

private:
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::unique_ptr<AudioBackend> backend_;  // nullptr = the silent device
};

}  // namespace engine
