#pragma once
// A sound emitter on a scene object. Its playing state is the engine's own, kept on game time in
// the audio slot, so it is the same with a sound device, with the silent device, and headless: a
// clip that does not loop stops once it has played for its length divided by the pitch. The
// device only makes it heard.
//
// Loudness: volume, and for a spatial source the distance to the enabled AudioListener (full up to
// minDistance, then falling as minDistance / distance, silent beyond maxDistance) and the side it
// is on. Nothing is heard without an enabled listener (sources still play).

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    SharedAudioClip clip;
    float volume = 1;         // 0..1
    float pitch = 1;          // playback rate; <= 0 counts as stopped time
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
    bool spatial = true;      // heard from its place in the world; false = the same everywhere
    float minDistance = 1;    // metres of full loudness
    float maxDistance = 100;  // metres beyond which it is not heard

    // Plays `clip` from its start (again, when it already plays). Nothing happens without a clip,
    // or while the source is disabled or its object inactive.
    void play();
    // Stops `clip` and every one-shot.
    void stop();
    // Plays a clip once beside whatever plays, at volume * volumeScale; it never loops. Ignored,
    // as play() is, while the source is disabled or its object inactive.
    void playOneShot(SharedAudioClip oneShot, float volumeScale = 1);
    // True while `clip` or any one-shot still plays.
    bool isPlaying() const;
    // Seconds into `clip` (0 when it does not play).
    double time() const;
    std::size_t oneShotCount() const { return oneShots_.size(); }

    // The gain and stereo side (-1 left .. 1 right) the device was last given (after the audio slot).
    float heardGain() const { return heardGain_; }
    float heardPan() const { return heardPan_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;

    struct Voice {
        SharedAudioClip clip;
        double position = 0;   // seconds into the clip
        float volumeScale = 1;
        bool looping = false;    // one-shots never loop; the main voice follows `loop`
        std::uint32_t deviceId = 0;  // the device's voice; 0 = none yet
    };
    // Moves every voice on by `seconds` of game time; the ones that ended go to silenced_.
    void advance(double seconds);
    void silence(Voice& v);

    Voice main_;  // main_.clip == nullptr: not playing
    std::vector<Voice> oneShots_;
    std::vector<std::uint32_t> silenced_;  // device voices to stop in the next audio slot
    float heardGain_ = 0;
    float heardPan_ = 0;
};

}  // namespace engine
