/*
 * Checks that audio clips survive being written as WAV bytes and read back, that damaged bytes are
 * refused with a reason, and that a resource store finds clips by bare name. The byte-level tests
 * start from a valid file made by toWav() and alter chosen offsets, relying on a 44-byte header
 * with samples after it. The fixture tests write files into a temporary sounds folder and look
 * them up through Resources. The last test runs the same lookup over the project's own sound
 * files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// Neighbouring samples differ by 37, so a dropped, swapped or shifted sample shows up when the
// vectors are compared. Samples are interleaved, which is why the loop runs frames * channels
// times.
AudioClip ramp(int frames, int channels = 1, int rate = 22050) {
    AudioClip c;
    c.sampleRate = rate;
    c.channels = channels;
    for (int i = 0; i < frames * channels; ++i) c.samples.push_back(static_cast<std::int16_t>(i * 37 - 9000));
    return c;
}

// Overwrites four bytes in little-endian order, the order WAV uses for its sizes and rates. The
// vector must already reach at + 4, as nothing is grown here.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(AudioClip, WavRoundTripKeepsSamplesRateAndChannels) {
    for (int channels : {1, 2}) {
        const AudioClip c = ramp(441, channels, 44100);
        auto back = AudioClip::fromWav(c.toWav(), "ramp");
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->name, "ramp");
        EXPECT_EQ(back->channels, channels);
        EXPECT_EQ(back->sampleRate, 44100);
        EXPECT_EQ(back->samples, c.samples);
        // 441 frames at 44100 Hz last 0.01 s for both channel counts, so length has to count
        // frames and not samples.
        EXPECT_DOUBLE_EQ(back->length(), 0.01);
    }
}

TEST(AudioClip, SkipsUnknownChunksIncludingOddSizedOnes) {
    std::vector<std::uint8_t> wav = ramp(10).toWav();
    // Insert a 3-byte "LIST" chunk (padded to 4) between the format and the data.
    const std::uint8_t extra[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the 16-byte format chunk ends: 12 bytes of RIFF header, 8 of chunk
    // header, 16 of format.
    wav.insert(wav.begin() + 36, std::begin(extra), std::end(extra));
    // The RIFF size leaves out its own 8-byte tag and size field, and has to grow with the
    // inserted chunk.
    put32(wav, 4, static_cast<std::uint32_t>(wav.size() - 8));
    auto c = AudioClip::fromWav(wav);
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->samples, ramp(10).samples);
}

TEST(AudioClip, RefusesMalformedFiles) {
    const std::vector<std::uint8_t> good = ramp(8).toWav();
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
    };
    // Each entry spoils one thing in a valid file, so the refusal can be tied to it. The offsets
    // are those of the plain header: 16 format size, 20 encoding, 22 channels, 24 rate, 34 bits
    // per sample, 36 data tag, 40 data size. The last entry renames the format chunk, so the data
    // chunk is reached with no format known.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"not riff", [](auto& b) { b[0] = 'X'; }},
        {"not wave", [](auto& b) { b[8] = 'X'; }},
        {"header only", [](auto& b) { b.resize(12); }},
        {"data chunk longer than the file", [](auto& b) { put32(b, 40, 0xFFFFFFF0u); }},
        {"format chunk longer than the file", [](auto& b) { put32(b, 16, 0x7FFFFFFFu); }},
        {"format chunk too short", [](auto& b) { put32(b, 16, 8); }},
        {"not pcm", [](auto& b) { b[20] = 3; }},
        {"8-bit", [](auto& b) { b[34] = 8; }},
        {"three channels", [](auto& b) { b[22] = 3; }},
        {"rate zero", [](auto& b) { put32(b, 24, 0); }},
        {"rate absurd", [](auto& b) { put32(b, 24, 10'000'000); }},
        {"no data chunk", [](auto& b) { std::memcpy(b.data() + 36, "junk", 4); }},
        {"data before format", [](auto& b) { std::memcpy(b.data() + 12, "xxxx", 4); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        auto r = AudioClip::fromWav(bytes);
        EXPECT_FALSE(r) << c.what;
        if (!r) {
            EXPECT_FALSE(r.error().empty()) << c.what;
        }
    }
}

TEST(AudioClip, ATornLastFrameIsDropped) {
    std::vector<std::uint8_t> wav = ramp(4, 2).toWav();
    wav.push_back(0x11);  // one byte of a fifth frame
    // Four stereo 16-bit frames take 4 * 4 = 16 bytes, so the data chunk now claims 17, matching
    // the extra byte.
    put32(wav, 40, 4 * 4 + 1);
    auto c = AudioClip::fromWav(wav);
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->frameCount(), 4u);
}

class SoundResources : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("forgeon-sounds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    Resources res;
    void SetUp() override {
        std::filesystem::create_directories(folder / "sounds");
        res.setAssetFolder(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before a test reads them.
        std::ofstream(folder / "sounds" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                         static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(SoundResources, ReadsSoundsByNameFromTheSoundFolderOnce) {
    writeFile("beep.wav", ramp(2205).toWav());
    auto a = res.sound("beep");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "beep");
    EXPECT_DOUBLE_EQ(a->length(), 0.1);
    // With the file gone, a second lookup can succeed only from memory, and it must give the same
    // clip object.
    std::filesystem::remove(folder / "sounds" / "beep.wav");
    EXPECT_EQ(res.sound("beep"), a);  // cached
}

TEST_F(SoundResources, MissingBrokenAndUnsafeNamesGiveNothing) {
    writeFile("broken.wav", {'R', 'I', 'F', 'F'});
    // This clip is valid and "../sounds/secret" would lead to it, so that lookup must fail because
    // of the name itself.
    writeFile("secret.wav", ramp(10).toWav());
    for (const char* name : {"missing", "broken", "../sounds/secret", "/etc/passwd", ""}) EXPECT_FALSE(res.sound(name)) << name;
    auto registered = std::make_shared<const AudioClip>(ramp(5));
    // "missing" has already failed once above, so this also shows that an earlier miss does not
    // hide a clip registered later.
    res.addSound("missing", registered);
    EXPECT_EQ(res.sound("missing"), registered);
}

// Every committed clip is a short, small mono file at 22050 Hz that the reader accepts.
TEST(CommittedSounds, AreShortMonoClipsTheReaderAccepts) {
    Resources res;
    res.setAssetFolder(std::filesystem::path(FORGEON_SOURCE_DIR) / "assets");
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(FORGEON_SOURCE_DIR) / "assets/sounds")) {
        if (e.path().extension() != ".wav") continue;
        ++count;
        const std::string name = e.path().stem().string();
        auto clip = res.sound(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_EQ(clip->sampleRate, 22050) << name;
        EXPECT_GT(clip->length(), 0.02) << name;
        EXPECT_LT(clip->length(), 2.0) << name;
        // Two seconds of 16-bit mono at 22050 Hz take 88,200 bytes, so the size limit leaves some
        // room above the length limit.
        EXPECT_LT(e.file_size(), 100'000u) << name;
    }
    // Without a minimum count, a folder with no clips would pass the loop unchecked.
    EXPECT_GE(count, 30);
    for (const char* needed : {"shot_pistol", "shot_shotgun", "reload", "empty_click", "hit_flesh", "hit_ground",
                               "explosion_grenade", "explosion_mine", "explosion_barrel", "footstep_1", "zombie_groan",
                               "zombie_attack", "zombie_death", "soldier_shout", "soldier_death", "pickup", "drink", "eat",
                               "mine_beep", "ui_click"})
        EXPECT_TRUE(res.sound(needed)) << needed;
}

}  // namespace
