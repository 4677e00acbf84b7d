/*
 * Holds RGBA pixels bottom row first and moves them to and from picture files. Pixel access goes
 * through one bounds-checked offset, and resizing is built on bilinear sampling. Decoding reads
 * just the header at first, checks format, size and plausible data length, and only then lets the
 * decoder allocate pixels. Both directions flip the rows, since files store the top row first.
 * Encoding, decoding and file problems come back as failed results, while bad sizes and
 * coordinates throw.
 */
#include "engine/image/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <limits>
#include <optional>

#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Zero sides are allowed and give an empty image. The 64-bit product cannot overflow once both
// sides are bounded: 16384x4096 is exactly the pixel limit, 16384x4097 is refused.
bool validSize(std::int64_t w, std::int64_t h) {
    return w >= 0 && h >= 0 && w <= Image::kMaxSide && h <= Image::kMaxSide && w * h <= Image::kMaxPixels;
}
enum class PictureFormat { Png, Jpeg, Other };

// Judges by the leading bytes alone; data too short for a signature falls through to Other.
PictureFormat formatOf(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::equal(kPng, kPng + 8, b.begin())) return PictureFormat::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return PictureFormat::Jpeg;
    return PictureFormat::Other;
}

// Deflate turns at most about 1032 bytes into one (a run of 258-byte matches at two bits each).
constexpr std::uint64_t kDeflateMaxRatio = 1032;
// Baseline JPEG spends at least two bits on each 8x8 block (256 pixels a byte); a margin above
// that leaves room for progressive files, whose runs of empty blocks code tighter.
constexpr std::uint64_t kJpegMaxPixelsPerByte = 1024;

// The fewest bytes a file of this format and header could take; nothing when the header is unreadable.
std::optional<std::uint64_t> smallestEncoding(PictureFormat format, std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
    // A claimed 8192x4096 JPEG, for example, needs at least 32768 bytes.
    if (format == PictureFormat::Jpeg) return (w * h) / kJpegMaxPixelsPerByte;
    // IHDR is the first chunk: length, "IHDR", width, height, bit depth, colour type.
    if (b.size() < 26 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    // Signature 8, length 4, chunk name 4, width 4 and height 4 put the depth at byte 24 and the
    // colour type at 25, hence the minimum of 26 bytes.
    const std::uint64_t depth = b[24];
    const int colourType = b[25];
    // Grey and palette pictures store one value per pixel, which is the fallback here.
    const std::uint64_t channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // Bits are rounded up to whole bytes. For 1000x1000 RGBA at 8 bits a row takes 4001 bytes, so
    // the file must have at least 4001000 / 1032 = 3876.
    const std::uint64_t rowBytes = 1 + (w * channels * depth + 7) / 8;  // a filter byte per row
    return (rowBytes * h) / kDeflateMaxRatio;
}

}  // namespace

Color32 Color32::from(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Image::Image(int width, int height, Color32 fill) {
    if (!validSize(width, height))
        throw std::invalid_argument("image size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is negative or too large");
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(width) * height * 4);
    // The parameter hides the method of the same name, hence the explicit this.
    this->fill(fill);
}

std::size_t Image::offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " +
                                std::to_string(width_) + "x" + std::to_string(height_) + " image");
    // Four bytes per pixel, row by row from the bottom: in an image 4 wide, pixel (1, 2) starts at
    // (2 * 4 + 1) * 4 = 36.
    return (static_cast<std::size_t>(y) * width_ + x) * 4;
}

Color32 Image::pixel32(int x, int y) const {
    std::size_t o = offset(x, y);
    return {pixels_[o], pixels_[o + 1], pixels_[o + 2], pixels_[o + 3]};
}

void Image::setPixel32(int x, int y, Color32 c) {
    std::size_t o = offset(x, y);
    pixels_[o] = c.r;
    pixels_[o + 1] = c.g;
    pixels_[o + 2] = c.b;
    pixels_[o + 3] = c.a;
}

void Image::fill(Color32 c) {
    for (std::size_t o = 0; o < pixels_.size(); o += 4) {
        pixels_[o] = c.r;
        pixels_[o + 1] = c.g;
        pixels_[o + 2] = c.b;
        pixels_[o + 3] = c.a;
    }
}

Color Image::sampleBilinear(float u, float v) const {
    if (empty()) return Color::clear();
    // Subtracting 0.5 puts whole numbers on texel centres. With width 4, u = 0.5 gives 1.5, an
    // even blend of columns 1 and 2.
    float fx = u * width_ - 0.5f;
    float fy = v * height_ - 0.5f;
    // Floor is needed because a plain cast rounds towards zero: u = 0 gives -0.5, whose floor -1
    // keeps the weight within 0 to 1, and both columns then clamp to 0.
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    auto clampX = [&](int x) { return std::clamp(x, 0, width_ - 1); };
    auto clampY = [&](int y) { return std::clamp(y, 0, height_ - 1); };
    int x0 = clampX(static_cast<int>(x0f)), x1 = clampX(static_cast<int>(x0f) + 1);
    int y0 = clampY(static_cast<int>(y0f)), y1 = clampY(static_cast<int>(y0f) + 1);
    Color a = Color::lerp(getPixel(x0, y0), getPixel(x1, y0), tx);
    Color b = Color::lerp(getPixel(x0, y1), getPixel(x1, y1), tx);
    return Color::lerp(a, b, ty);
}

Image Image::resized(int width, int height) const {
    Image out(width, height);
    // Sampling at output pixel centres keeps the picture from shifting. Going from 4 to 2 wide, x
    // = 0 gives u = 0.25 and blends columns 0 and 1. Each output pixel mixes at most four source
    // pixels whatever the scale.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, sampleBilinear((x + 0.5f) / width, (y + 0.5f) / height));
    return out;
}

Result<std::vector<std::uint8_t>> Image::encodePng() const {
    // This check must come first: with zero height the start of the top row below would lie
    // outside the buffer.
    if (empty()) return Result<std::vector<std::uint8_t>>::failure("cannot encode an empty image");
    std::vector<std::uint8_t> out;
    // The encoder hands over its output through this callback. It captures nothing, so it converts
    // to a plain function pointer, and the vector travels in the context argument.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        auto* p = static_cast<std::uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    // Our rows go upwards; PNG rows go downwards: start at the top row with a negative stride.
    const std::uint8_t* top = pixels_.data() + static_cast<std::size_t>(height_ - 1) * width_ * 4;
    int ok = stbi_write_png_to_func(sink, &out, width_, height_, 4, top, -width_ * 4);
    if (!ok) return Result<std::vector<std::uint8_t>>::failure("PNG encoding failed");
    return out;
}

Status Image::savePng(const std::filesystem::path& file) const {
    auto png = encodePng();
    if (!png) return Status::failure(png.error());
    // The view borrows the encoded bytes, so png has to stay alive until the write returns.
    WriteStatus w = AtomicFile::write(file, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
    if (!w) return Status::failure(w.error());
    return Status::success();
}

Result<Image> Image::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return Result<Image>::failure("no picture data");
    // The decoder takes its length as an int, so the cast below must not overflow.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Result<Image>::failure("picture data too large");
    int w = 0, h = 0, n = 0;
    const int len = static_cast<int>(bytes.size());
    // Reads the header alone, so the size is known before pixel memory is requested.
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &n))
        return Result<Image>::failure(std::string("not a readable picture: ") + stbi_failure_reason());
    const PictureFormat format = formatOf(bytes);
    // The decoder library also accepts other formats, which are turned away here by signature.
    if (format == PictureFormat::Other) return Result<Image>::failure("not a PNG or JPEG picture");
    // The product is taken in 64 bits, because w and h are still unchecked claims when this
    // condition starts.
    if (w <= 0 || h <= 0 || w > kMaxDecodedSide || h > kMaxDecodedSide ||
        std::int64_t{w} * h > kMaxDecodedPixels || !validSize(w, h))
        return Result<Image>::failure("picture size " + std::to_string(w) + "x" + std::to_string(h) + " refused");
    const auto smallest =
        smallestEncoding(format, bytes, static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h));
    if (!smallest) return Result<Image>::failure("picture header damaged");
    if (bytes.size() < *smallest)
        return Result<Image>::failure("picture data (" + std::to_string(bytes.size()) + " bytes) is shorter than its " +
                                      std::to_string(w) + "x" + std::to_string(h) + " size claims");
    // Asking for 4 channels yields RGBA whatever the file holds; n still reports the file's own
    // count.
    unsigned char* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &n, 4);
    if (!data) return Result<Image>::failure(std::string("picture decoding failed: ") + stbi_failure_reason());
    Image img(w, h);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Image row y comes from file row h - 1 - y: with h = 3, row 0 is file row 2.
    for (int y = 0; y < h; ++y)
        std::copy(data + static_cast<std::size_t>(h - 1 - y) * row, data + static_cast<std::size_t>(h - y) * row,
                  img.pixels_.begin() + static_cast<std::ptrdiff_t>(y * row));
    // The decoder allocated this buffer, so its own function must release it once the rows are
    // copied.
    stbi_image_free(data);
    return img;
}

Result<Image> Image::loadFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // A failed size query is not an error here; opening the file below decides whether it can be
    // read.
    if (!ec && size > kMaxFileBytes)
        return Result<Image>::failure(file.string() + ": a picture file of " + std::to_string(size) + " bytes refused");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<Image>::failure("cannot open " + file.string());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Result<Image>::failure("cannot read " + file.string());
    auto r = decode(bytes);
    // Adds the path, which decode() does not know, to the message.
    if (!r) return Result<Image>::failure(file.string() + ": " + r.error());
    return r;
}

}  // namespace engine
