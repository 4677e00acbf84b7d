/*
 * Converts between WAV bytes and a clip of 16-bit samples. fromWav walks the chunks, checks the
 * format and returns at the first data chunk, so the format must come before it; unknown chunks
 * are skipped. toWav writes a fixed 44-byte header followed by the samples, without the clip's
 * name. Both go through the little-endian helpers, so the result does not depend on the host's
 * byte order.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

namespace engine {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    // The casts come before the shifts because a byte promoted to int could be shifted into the
    // sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Byte by byte: GCC 12 at -O2 misreads a four-byte range insert here as an overflow.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

Result<AudioClip> AudioClip::fromWav(std::span<const std::uint8_t> bytes, std::string name) {
    using R = Result<AudioClip>;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return R::failure("not a RIFF/WAVE file");
    bool haveFormat = false;
    int channels = 0, rate = 0;
    std::size_t at = 12;
    // `at` never exceeds the size here: the first check guarantees 12 bytes and the break below
    // stops an overshoot. Otherwise this unsigned subtraction would wrap to a huge value.
    while (bytes.size() - at >= 8) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = le32(chunk + 4);
        const std::size_t bodyAt = at + 8;
        // Compares against the bytes left instead of adding size to an offset, so a huge claimed
        // size cannot overflow the test.
        if (size > bytes.size() - bodyAt) return R::failure("a chunk claims more bytes than the file holds");
        const std::uint8_t* body = bytes.data() + bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The last field read below, the bit depth, occupies bytes 14 and 15.
            if (size < 16) return R::failure("format chunk too short");
            const std::uint16_t format = le16(body);
            channels = le16(body + 2);
            rate = static_cast<int>(le32(body + 4));
            const std::uint16_t bits = le16(body + 14);
            if (format != 1) return R::failure("not PCM");
            if (bits != 16) return R::failure("not 16-bit samples");
            if (channels != 1 && channels != 2) return R::failure("only mono and stereo are read");
            // A stored rate too large for int turns negative in the cast above and is rejected
            // here too.
            if (rate < 8000 || rate > 96000) return R::failure("sample rate out of range");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return R::failure("sample data before the format");
            const std::size_t frameBytes = 2u * static_cast<std::size_t>(channels);
            // For stereo a frame is 4 bytes, so a 10-byte chunk gives 8 usable bytes and 4
            // samples, two per channel.
            const std::size_t usable = size - size % frameBytes;  // a torn last frame is dropped
            AudioClip clip;
            clip.name = std::move(name);
            clip.sampleRate = rate;
            clip.channels = channels;
            clip.samples.resize(usable / 2);
            for (std::size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = static_cast<std::int16_t>(le16(body + 2 * i));
            return clip;
        }
        // A chunk of 5 bytes advances by 6. If the file ends without that pad byte, `at` lands one
        // past the end and the loop stops.
        at = bodyAt + size + (size & 1u);  // chunks are padded to an even length
        if (at > bytes.size()) break;
    }
    return R::failure(haveFormat ? "no sample data" : "no format chunk");
}

std::vector<std::uint8_t> AudioClip::toWav() const {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and size field: 44 - 8 = 36, plus the data. 100
    // mono samples give 200 data bytes, a size of 236 and a file of 244 bytes.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine
