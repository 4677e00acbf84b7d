/*
 * Moves each source's playing state on, works out its gain and pan for the active listener, and
 * mirrors its voices onto the sound device when one is open. Sources and listeners are held by
 * plain pointer, entered and taken out by their enable and disable hooks. The sources advance with
 * or without a backend, so the device can be opened or closed while they play.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem() = default;

AudioSystem& AudioSystem::of(Runtime& runtime) {
    auto* s = runtime.system<AudioSystem>();
    if (!s) throw std::logic_error("the runtime has no audio system");
    return *s;
}

void AudioSystem::frame(Runtime& runtime) { update(runtime.clock().deltaTime()); }

AudioSystem::~AudioSystem() { closeDevice(); }

AudioDeviceKind AudioSystem::openDevice() {
    // A device that is already open is kept.
    if (!backend_) backend_ = AudioBackend::open();
    return deviceKind();
}

void AudioSystem::closeDevice() {
    if (!backend_) return;
    // Every voice the device plays goes before the device does; the sources keep playing silently.
    for (AudioSource* s : sources_) {
        for (std::uint32_t id : s->silenced_) backend_->stop(id);
        s->silenced_.clear();
        auto drop = [&](AudioSource::Voice& v) {
            if (v.deviceId != 0) backend_->stop(v.deviceId);
            // An id of 0 lets a device opened later start this voice again, from the position it
            // has reached by then.
            v.deviceId = 0;
        };
        drop(s->main_);
        for (AudioSource::Voice& v : s->oneShots_) drop(v);
    }
    backend_.reset();
}

AudioDeviceKind AudioSystem::deviceKind() const { return backend_ ? AudioDeviceKind::OpenAl : AudioDeviceKind::Silent; }

std::size_t AudioSystem::deviceVoiceCount() const { return backend_ ? backend_->voiceCount() : 0; }

void AudioSystem::remove(AudioSource& s) {
    // A source leaves stopped (onDisable stops it first); what it still held on the device goes now.
    if (backend_)
        for (std::uint32_t id : s.silenced_) backend_->stop(id);
    s.silenced_.clear();
    std::erase(sources_, &s);
}

void AudioSystem::remove(AudioListener& l) { std::erase(listeners_, &l); }

AudioListener* AudioSystem::activeListener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

AudioSystem::Heard AudioSystem::hear(const AudioSource& s) const {
    const AudioListener* l = activeListener();
    if (!l) return {};
    const float base = std::max(0.0f, s.volume) * std::max(0.0f, l->volume);
    if (!s.spatial) return {base, 0};
    const Vec3 offset = s.gameObject().worldPosition() - l->gameObject().worldPosition();
    const float d = offset.length();
    if (d > s.maxDistance) return {0, 0};
    // The floor keeps the radius of full loudness above zero. With minDistance 2, a source 8
    // metres away gets 2 / 8 = 0.25 of its volume.
    const float nearEnough = std::max(s.minDistance, 1e-3f);
    const float attenuation = d <= nearEnough ? 1.0f : nearEnough / d;
    float pan = 0;
    if (d > 1e-4f) {
        // The conjugate turns the world offset into the listener's own axes, so x tells the side.
        // For an unturned listener, an offset of (3, 0, 4) has length 5 and gives a pan of 0.6.
        const Vec3 local = l->gameObject().worldRotation().conjugate() * offset;
        pan = std::clamp(local.x / d, -1.0f, 1.0f);
    }
    return {base * attenuation, pan};
}

void AudioSystem::update(double deltaSeconds) {
    const double dt = std::max(0.0, deltaSeconds);
    // Advancing comes first, so a voice that ended in this frame is already in silenced_ and is
    // not synced below.
    for (AudioSource* s : sources_) s->advance(dt);
    for (AudioSource* s : sources_) {
        const Heard h = hear(*s);
        s->heardGain_ = h.gain;
        s->heardPan_ = h.pan;
    }
    if (!backend_) {
        for (AudioSource* s : sources_) s->silenced_.clear();
        return;
    }
    // A zero step, or a negative one clamped to zero, pauses the device voices instead of stopping
    // them.
    const bool paused = dt == 0;
    for (AudioSource* s : sources_) {
        // Ended voices are stopped before this source's others are synced, which frees device
        // voices that a new one may need.
        for (std::uint32_t id : s->silenced_) backend_->stop(id);
        s->silenced_.clear();
        auto sync = [&](AudioSource::Voice& v) {
            AudioBackend::VoiceState st{&v.clip, v.position, v.looping, s->heardGain_ * v.volumeScale, s->heardPan_,
                                        s->pitch, paused};
            backend_->sync(v.deviceId, st);
        };
        if (s->main_.clip) sync(s->main_);
        for (AudioSource::Voice& v : s->oneShots_) sync(v);
    }
}

}  // namespace engine
