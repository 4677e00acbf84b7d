/*
 * Keeps what a source plays as voices, each with a position in clip seconds that the audio system
 * moves on through advance(). A voice that ends or is cut leaves its device id in silenced_, which
 * the audio system empties, so nothing here talks to the device.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioSource::play() {
    // A disabled source, or one on an inactive object, plays nothing (it would never stop).
    if (!clip || !isActiveAndEnabled()) return;
    silence(main_);
    // With a device id of 0, the next audio slot starts a fresh device voice.
    main_ = Voice{clip, 0, 1, loop, 0};
}

void AudioSource::stop() {
    silence(main_);
    for (Voice& v : oneShots_) silence(v);
    oneShots_.clear();
}

void AudioSource::playOneShot(SharedAudioClip oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    oneShots_.push_back(Voice{std::move(oneShot), 0, volumeScale, false, 0});
}

bool AudioSource::isPlaying() const { return main_.clip != nullptr || !oneShots_.empty(); }

double AudioSource::time() const { return main_.clip ? main_.position : 0.0; }

// Must run before a voice is overwritten or erased, or the id needed to stop it on the device is
// lost.
void AudioSource::silence(Voice& v) {
    if (v.deviceId != 0) silenced_.push_back(v.deviceId);
    v = Voice{};
}

void AudioSource::advance(double seconds) {
    const double played = seconds * std::max(0.0f, pitch);
    auto step = [&](Voice& v, bool looping) {
        const double length = v.clip->length();
        v.position += played;
        if (!looping) return v.position < length;  // ended once it has played its whole length
        // The remainder keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5 s.
        if (length > 0) v.position = std::fmod(v.position, length);
        return true;
    };
    if (main_.clip) {
        main_.looping = loop;
        if (!step(main_, loop)) silence(main_);
    }
    for (std::size_t i = 0; i < oneShots_.size();) {
        if (step(oneShots_[i], false)) {
            ++i;
            continue;
        }
        // After the erase the next voice sits at i, so i stays put.
        silence(oneShots_[i]);
        oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioSource::onEnable() {
    AudioSystem::of(runtime()).add(*this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // Stopping first fills silenced_, which remove() then stops on the device.
    stop();
    AudioSystem::of(runtime()).remove(*this);
}

}  // namespace engine
