/*
 * Checks when sounds start, advance and stop, and how loud and from which side a listener hears
 * them. Time moves only when a test runs frames of a fixed 1/16 s, so durations are asserted as
 * exact frame counts. The base fixture supplies a world and one speaker object, and the derived
 * one adds an object that can carry a listener. Gain and pan are read after a frame has run,
 * because changes to position, rotation or listeners are picked up there. The last test repeats
 * the life of a sound on an OpenAL device and counts its voices.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A power of two is exact in binary, so adding steps gives no rounding drift and times can be
// compared with EXPECT_DOUBLE_EQ.
constexpr double kStep = 1.0 / 16.0;

// At 16000 Hz one frame of kStep covers exactly 1000 samples. Zero seconds gives a clip that
// exists but has no samples, which is a different case from a null clip.
SharedAudioClip clipOf(double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = 16000;
    c->samples.assign(static_cast<std::size_t>(seconds * 16000), 100);
    return c;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Declared before speaker, whose initialiser creates its object in this world.
    testsupport::TestWorld world{testsupport::TestWorldOptions{kStep}};
    GameObject& speaker = world.runtime().createObject("Speaker");

    // The build scope closes as this returns, so the source has woken with its clip and
    // playOnAwake set by the time the caller gets it.
    AudioSource& source(SharedAudioClip clip, bool playOnAwake = false) {
        // Fields are set before the source wakes, as a builder does.
        Runtime::BuildScope scope(world.runtime());
        auto& s = speaker.addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.playOnAwake = playOnAwake;
        return s;
    }
    // Frames until the source stops (at most `limit`).
    int framesUntilSilent(AudioSource& s, int limit = 200) {
        int n = 0;
        while (s.isPlaying() && n < limit) {
            world.frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(AudioSourceTest, HeadlessRunsUseTheSilentDevice) {
    EXPECT_EQ(AudioSystem::of(world.runtime()).deviceKind(), AudioDeviceKind::Silent);
}

TEST_F(AudioSourceTest, ANonLoopingClipPlaysForItsLengthOverThePitchInGameTime) {
    struct Case {
        double length;
        float pitch;
        int frames;  // frames of 1/16 s until it stops
    };
    // The count is length / pitch / (1/16), rounded up: 0.5 s at pitch 2 lasts 0.25 s or 4 frames,
    // and 0.3 s is 4.8 steps, so it stops in the fifth. An empty clip still counts as playing
    // until the first frame has run.
    const Case cases[] = {{0.5, 1, 8}, {0.5, 2, 4}, {0.5, 0.5f, 16}, {0.3, 1, 5}, {0.0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " s at pitch " << c.pitch);
        AudioSource& s = source(clipOf(c.length));
        s.pitch = c.pitch;
        s.play();
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(framesUntilSilent(s), c.frames);
        // The source is removed and a frame run before the next case adds another one to the same
        // speaker.
        destroy(s);
        world.frames(1);
    }
}

TEST_F(AudioSourceTest, LoopingPlaysOnUntilStoppedAndWrapsItsTime) {
    AudioSource& s = source(clipOf(0.25));
    s.loop = true;
    s.play();
    world.frames(5);  // 0.3125 s
    EXPECT_TRUE(s.isPlaying());
    // 0.3125 s into a 0.25 s loop is 0.0625 s into the second pass.
    EXPECT_DOUBLE_EQ(s.time(), 0.0625);
    s.loop = false;  // the rest of this pass, then silence
    // 0.1875 s of the pass remain, which is three frames.
    EXPECT_EQ(framesUntilSilent(s), 3);
    s.loop = true;
    s.play();
    world.frames(2);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0);
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndNothingPlaysWithoutAClip) {
    AudioSource& s = source(clipOf(0.5));
    s.play();
    // Six of the clip's eight frames are used up here, so the full eight counted below show a
    // restart and not a continuation.
    world.frames(6);
    s.play();
    EXPECT_DOUBLE_EQ(s.time(), 0);
    EXPECT_EQ(framesUntilSilent(s), 8);
    s.clip = nullptr;
    s.play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipEachForItsOwnLength) {
    // The source has no clip of its own; one-shots bring theirs with them.
    AudioSource& s = source(nullptr);
    s.playOneShot(clipOf(0.25));
    s.playOneShot(clipOf(0.5), 0.5f);
    s.playOneShot(nullptr);  // ignored
    EXPECT_EQ(s.oneShotCount(), 2u);
    world.frames(4);
    // After 4 frames, 0.25 s, the shorter one-shot has ended, and the longer one alone keeps
    // isPlaying() true.
    EXPECT_EQ(s.oneShotCount(), 1u);
    EXPECT_TRUE(s.isPlaying());
    world.frames(4);
    EXPECT_FALSE(s.isPlaying());
    // A one-shot never loops, and stop() ends one-shots too.
    s.loop = true;
    s.playOneShot(clipOf(0.125));
    EXPECT_EQ(framesUntilSilent(s), 2);
    s.playOneShot(clipOf(1));
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PausedGameTimeHoldsPlayingSounds) {
    AudioSource& s = source(clipOf(0.25));
    s.play();
    world.frames(2);
    Time::setTimeScale(0);
    // Frames still run at time scale 0 but add no game time, so the position stays at the 0.125 s
    // reached by the first two.
    world.frames(30);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.125);
    // The scale has to return to 1 for the remaining 0.125 s, two frames, to play out.
    Time::setTimeScale(1);
    EXPECT_EQ(framesUntilSilent(s), 2);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    AudioSource& quiet = source(clipOf(1), false);
    EXPECT_FALSE(quiet.isPlaying());
    GameObject& other = world.runtime().createObject("Other");
    AudioSource* loud = nullptr;
    {
        Runtime::BuildScope scope(world.runtime());
        loud = &other.addComponent<AudioSource>();
        // playOnAwake is left at its default here, and the source is expected to play as soon as
        // the scope closes.
        loud->clip = clipOf(1);
    }
    EXPECT_TRUE(loud->isPlaying());
    world.frames(3);
    other.setActive(false);
    EXPECT_FALSE(loud->isPlaying());
    other.setActive(true);  // enabled again: plays from the start
    EXPECT_DOUBLE_EQ(loud->time(), 0);
    EXPECT_TRUE(loud->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledOrInactiveSourcePlaysNothing) {
    AudioSource& s = source(clipOf(0.25));
    // Both ways of starting a sound are tried, since each must respect the disabled state.
    s.setEnabled(false);
    s.play();
    s.playOneShot(clipOf(0.25));
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    speaker.setActive(false);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    speaker.setActive(true);
    s.play();
    EXPECT_EQ(framesUntilSilent(s), 4);
}

// ---- what the listener hears ---------------------------------------------------------------------

class ListenerTest : public AudioSourceTest {
protected:
    // Starts without a listener component; a test that wants to hear something adds one.
    GameObject& ear = world.runtime().createObject("Camera");
};

TEST_F(ListenerTest, NothingIsHeardWithoutAListener) {
    AudioSource& s = source(clipOf(1));
    // Turning spatial off rules out distance as the cause of the silence, leaving only the lack of
    // a listener.
    s.spatial = false;
    s.play();
    world.frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.heardGain(), 0);
}

TEST_F(ListenerTest, SpatialLoudnessFallsWithDistanceAndEndsAtTheMaximum) {
    ear.addComponent<AudioListener>();
    AudioSource& s = source(clipOf(10));
    s.volume = 0.8f;
    s.minDistance = 2;
    s.maxDistance = 50;
    s.play();
    struct Case {
        float distance;
        float gain;
    };
    // Up to minDistance the gain is the volume; beyond it, volume * minDistance / distance, so at
    // 4 it is 0.8 * 2 / 4 = 0.4. At maxDistance exactly the sound is still heard, 0.8 * 2 / 50 =
    // 0.032, and past it the gain drops straight to 0.
    const Case cases[] = {{0, 0.8f}, {1, 0.8f}, {2, 0.8f}, {4, 0.4f}, {40, 0.04f}, {50, 0.032f}, {51, 0}};
    for (const Case& c : cases) {
        speaker.transform.position = {0, 0, c.distance};
        world.frames(1);
        EXPECT_NEAR(s.heardGain(), c.gain, 1e-6) << c.distance;
        EXPECT_NEAR(s.heardPan(), 0, 1e-6) << c.distance;  // straight ahead
    }
    // The speaker is still at 51, where a spatial source was just silent.
    s.spatial = false;  // the same everywhere
    world.frames(1);
    EXPECT_FLOAT_EQ(s.heardGain(), 0.8f);
}

TEST_F(ListenerTest, PanFollowsTheListenersFacing) {
    ear.addComponent<AudioListener>();
    AudioSource& s = source(clipOf(10));
    s.play();
    speaker.transform.position = {5, 0, 0};  // to the world's right
    struct Case {
        float yaw;
        float pan;
    };
    // Facing +Z the sound is on the right; turned right by 90 it is ahead; turned left by 90 behind;
    // turned round it is on the left.
    const Case cases[] = {{0, 1}, {90, 0}, {-90, 0}, {180, -1}, {45, std::sqrt(0.5f)}};
    // Pan is the sideways part of the direction to the sound as the listener faces it. Ahead and
    // behind therefore both give 0, and a 45 degree turn gives sqrt(0.5).
    for (const Case& c : cases) {
        ear.transform.rotation = Quat::euler(0, c.yaw, 0);
        world.frames(1);
        EXPECT_NEAR(s.heardPan(), c.pan, 1e-5) << c.yaw;
    }
    // Listening from elsewhere: the listener's own place counts, on any parent.
    GameObject& rig = world.runtime().createObject("Rig");
    ear.setParent(&rig);
    ear.transform.rotation = Quat::identity();
    // The rig carries the ear to x = 10 while the sound stays at x = 5, so facing +Z the sound is
    // now on the left.
    rig.transform.position = {10, 0, 0};
    world.frames(1);
    EXPECT_NEAR(s.heardPan(), -1, 1e-5);
}

TEST_F(ListenerTest, TheFirstEnabledListenerIsUsedAndItsVolumeScalesEverything) {
    auto& first = ear.addComponent<AudioListener>();
    first.volume = 0.5f;
    GameObject& far = world.runtime().createObject("Far");
    // Far enough from the speaker at the origin to be past the source's default maxDistance.
    far.transform.position = {0, 0, 150};
    far.addComponent<AudioListener>();
    AudioSource& s = source(clipOf(10));
    s.play();
    world.frames(1);
    EXPECT_EQ(AudioSystem::of(world.runtime()).activeListener(), &first);
    // Speaker and first listener share the origin, so distance takes nothing away and only the
    // listener's volume of 0.5 remains.
    EXPECT_FLOAT_EQ(s.heardGain(), 0.5f);
    first.setEnabled(false);  // the far one takes over; the sound is beyond its reach
    world.frames(1);
    EXPECT_FLOAT_EQ(s.heardGain(), 0);
}

// The OpenAL device itself, on OpenAL Soft's output-less driver, so the real code path runs on any machine.
TEST_F(ListenerTest, TheOpenAlDevicePlaysAndReleasesAVoicePerSound) {
    // Must come before openDevice(), because OpenAL Soft reads its driver choice from the
    // environment when it initialises.
    setenv("ALSOFT_DRIVERS", "null", 1);
    AudioSystem& audio = AudioSystem::of(world.runtime());
    if (audio.openDevice() != AudioDeviceKind::OpenAl) GTEST_SKIP() << "OpenAL Soft's null driver is not available";
    ear.addComponent<AudioListener>();
    AudioSource& s = source(clipOf(0.25));
    s.play();
    s.playOneShot(clipOf(0.125));
    world.frames(1);
    EXPECT_EQ(audio.deviceVoiceCount(), 2u);
    // Three frames, 0.1875 s, have now passed: more than the one-shot's 0.125 s and less than the
    // clip's 0.25 s.
    world.frames(2);  // the one-shot ended
    EXPECT_EQ(audio.deviceVoiceCount(), 1u);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(framesUntilSilent(s), 1);
    // One more frame runs after the sound has ended before its voice is expected to be gone.
    world.frames(1);
    EXPECT_EQ(audio.deviceVoiceCount(), 0u);
    s.loop = true;
    s.play();
    world.frames(1);
    EXPECT_EQ(audio.deviceVoiceCount(), 1u);
    // Destroying a source in the middle of a loop must give back its voice, as no end of clip will
    // ever do so.
    destroy(s);
    world.frames(1);
    EXPECT_EQ(audio.deviceVoiceCount(), 0u);
    audio.closeDevice();
    EXPECT_EQ(audio.deviceKind(), AudioDeviceKind::Silent);
}

}  // namespace
