#pragma once
// RGBA8 picture with per-pixel access. Pixel (0, 0) is the lower-left corner, rows go upwards
// (files store the top row first; encoding and decoding flip accordingly).

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
    static Color32 from(Color c);
    Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class Image {
public:
    // Largest side and pixel count of a picture held in memory.
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
    // Tighter bounds for pictures decoded from outside bytes (icons, imports, resources): a
    // header is only a claim, and the decoder allocates by it.
    static constexpr int kMaxDecodedSide = 8192;
    static constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 25;
    // Largest picture file read at all.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

    Image() = default;
    // Throws std::invalid_argument for negative or oversized dimensions.
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Throw std::out_of_range outside the picture.
    Color32 pixel32(int x, int y) const;
    void setPixel32(int x, int y, Color32 c);
    Color getPixel(int x, int y) const { return pixel32(x, y).toColor(); }
    void setPixel(int x, int y, Color c) { setPixel32(x, y, Color32::from(c)); }
    void fill(Color32 c);

    // Bilinear sample at normalised (u, v): texel centres sit at (i + 0.5) / size; edges clamp.
    Color sampleBilinear(float u, float v) const;
    // A copy scaled to the new size with bilinear sampling.
    Image resized(int width, int height) const;

    // Raw RGBA bytes, bottom row first.
    const std::vector<std::uint8_t>& bytes() const { return pixels_; }

    Result<std::vector<std::uint8_t>> encodePng() const;
    Status savePng(const std::filesystem::path& file) const;
    // PNG or JPEG, converted to RGBA. Refused before any pixel memory is taken: other formats,
    // sides or pixel counts above the decoded bounds, and data shorter than the smallest
    // encoding its header's size could have (so an 18-byte header cannot claim a poster).
    static Result<Image> decode(std::span<const std::uint8_t> bytes);
    static Result<Image> loadFile(const std::filesystem::path& file);

    bool operator==(const Image&) const = default;

private:
    std::size_t offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
