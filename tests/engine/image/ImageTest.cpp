/*
 * Checks pixel storage, PNG and JPEG decoding, file saving, sampling and resizing of pictures.
 * Round trips encode a small patterned picture and compare every pixel after decoding. The refusal
 * tests edit the header bytes of real PNG and JPEG data so that the claimed size no longer fits,
 * then check the error that comes back. Sampling and resizing are checked on pictures of a few
 * pixels, where the expected blend can be worked out by hand.
 */
#include "engine/image/Image.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestWorld.h"

using namespace engine;

namespace {

// Red follows x and green follows y, while blue and alpha vary slightly, so flipped rows, swapped
// axes or mixed channels break equality. Red stays distinct up to 6 columns (5 * 40 = 200, 6 * 40
// = 240 still fits in a byte) and wraps from x = 7. Alpha is never fully opaque at these sizes, so
// a lost alpha channel shows too.
Image gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel32(x, y, {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                                  static_cast<std::uint8_t>(255 - x), static_cast<std::uint8_t>(128 + y)});
    return img;
}

TEST(Image, PixelAccessAndBounds) {
    Image img(3, 2, {1, 2, 3, 4});
    EXPECT_EQ(img.pixel32(2, 1), (Color32{1, 2, 3, 4}));
    img.setPixel(0, 0, Color{1, 0, 0, 1});
    EXPECT_EQ(img.pixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(img.getPixel(0, 0), Color::red());
    // Each pair lies one step outside the 3x2 picture, on each of its four sides; width and height
    // themselves are already out of range.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) EXPECT_THROW(img.pixel32(x, y), std::out_of_range);
    EXPECT_THROW(Image(-1, 2), std::invalid_argument);
    // One past the limit on a single side is enough to be refused, however small the other side
    // is.
    EXPECT_THROW(Image(Image::kMaxSide + 1, 1), std::invalid_argument);
}

TEST(Image, PngRoundTripKeepsEveryPixelAndOrientation) {
    Image img = gradient(5, 4);
    auto png = img.encodePng();
    ASSERT_TRUE(png) << png.error();
    // A PNG signature, and the file's first row is our top row.
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
    auto back = Image::decode(*png);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, img);
    // Row 3 is the bottom row, so this names the orientation directly should the rows ever come
    // back flipped.
    EXPECT_EQ(back->pixel32(0, 3), img.pixel32(0, 3));
}

TEST(Image, SaveAndLoadFile) {
    testsupport::TestWorld world;
    auto file = world.dataFolder() / "playerIcon.png";
    Image img = gradient(4, 4);
    ASSERT_TRUE(img.savePng(file));
    auto loaded = Image::loadFile(file);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(*loaded, img);
    // Saving over an existing file with a picture that cannot be encoded must fail without
    // touching that file, which the next check reads again.
    EXPECT_FALSE(Image().savePng(file)) << "an empty picture is refused";
    EXPECT_EQ(*Image::loadFile(file), img) << "and the good file is still there";
    EXPECT_FALSE(Image::loadFile(world.dataFolder() / "missing.png"));
}

TEST(Image, DecodeRefusesBadBytes) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    auto png = gradient(2, 2).encodePng().value();
    // Twenty bytes keep the 8-byte signature, the IHDR length and type and the width, but end
    // before the height.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 20);
    std::vector<std::uint8_t> hugeHeader = png;
    // IHDR width at offset 16..19: claim 100000 pixels wide.
    hugeHeader[16] = 0; hugeHeader[17] = 0x01; hugeHeader[18] = 0x86; hugeHeader[19] = 0xA0;
    // The width bytes 00 01 86 A0 are big-endian for 100000, while the rest of that file is
    // unchanged.
    const Case cases[] = {{"empty", {}}, {"text", {'h', 'e', 'l', 'l', 'o'}}, {"truncated png", truncated}, {"huge size", hugeHeader}};
    for (const auto& c : cases) {
        auto r = Image::decode(c.bytes);
        EXPECT_FALSE(r) << c.what;
        // A refusal must also carry a reason, so callers have something to report.
        EXPECT_FALSE(r.error().empty()) << c.what;
    }
}

// A 1x1 grey baseline JPEG.
const std::uint8_t jpeg[] = {
    0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06, 0x05, 0x08, 0x07, 0x07, 0x07, 0x09,
    0x09, 0x08, 0x0A, 0x0C, 0x14, 0x0D, 0x0C, 0x0B, 0x0B, 0x0C, 0x19, 0x12, 0x13, 0x0F, 0x14, 0x1D, 0x1A, 0x1F,
    0x1E, 0x1D, 0x1A, 0x1C, 0x1C, 0x20, 0x24, 0x2E, 0x27, 0x20, 0x22, 0x2C, 0x23, 0x1C, 0x1C, 0x28, 0x37, 0x29,
    0x2C, 0x30, 0x31, 0x34, 0x34, 0x34, 0x1F, 0x27, 0x39, 0x3D, 0x38, 0x32, 0x3C, 0x2E, 0x33, 0x34, 0x32, 0xFF,
    0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x1F, 0x00, 0x00,
    0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02,
    0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xFF, 0xC4, 0x00, 0xB5, 0x10, 0x00, 0x02, 0x01, 0x03,
    0x03, 0x02, 0x04, 0x03, 0x05, 0x05, 0x04, 0x04, 0x00, 0x00, 0x01, 0x7D, 0x01, 0x02, 0x03, 0x00, 0x04, 0x11,
    0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08,
    0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18,
    0x19, 0x1A, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67,
    0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9,
    0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9,
    0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8,
    0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01,
    0x00, 0x00, 0x3F, 0x00, 0xFB, 0xD3, 0xFF, 0xD9};

// A header is only a claim: a picture whose data could not hold the size it claims, one larger
// than the decoded bounds, or one of another format is refused before pixels are allocated.
TEST(Image, DecodeRefusesClaimsTheDataCannotBackBeforeAllocating) {
    const auto png = gradient(2, 2).encodePng().value();
    // Takes a real 2x2 PNG, overwrites width (offset 16) and height (offset 20) in big-endian
    // order, then cuts or zero-pads the result to exactly keep bytes. The IHDR checksum is not
    // recomputed, so the reasons expected below depend on the size being judged from the header
    // first.
    auto pngClaiming = [&](std::uint32_t w, std::uint32_t h, std::size_t keep) {
        std::vector<std::uint8_t> b(png.begin(), png.end());
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            b[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        b.resize(std::min(keep, b.size()));
        b.resize(keep, 0);
        return b;
    };
    std::vector<std::uint8_t> jpegClaim(jpeg, jpeg + sizeof jpeg);
    // Looks for the baseline frame header marker in the sample JPEG. The bound i + 8 keeps the
    // furthest byte written inside the vector.
    for (std::size_t i = 0; i + 8 < jpegClaim.size(); ++i) {
        if (jpegClaim[i] == 0xFF && jpegClaim[i + 1] == 0xC0) {  // height, then width, after 0xFFC0 len precision
            jpegClaim[i + 5] = 0x0F; jpegClaim[i + 6] = 0xA0;  // 4000
            jpegClaim[i + 7] = 0x0F; jpegClaim[i + 8] = 0xA0;
        }
    }
    // The start of a BMP header with no pixels after it; the refusal has to come from the format,
    // not from the length.
    const std::vector<std::uint8_t> bmp = {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0,
                                           1,   0,   0,    0, 1, 0, 0, 0, 1, 0, 0x18, 0, 0, 0, 0, 0, 4, 0};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reasonPart;
    };
    // The expected text ties each case to a particular check. Eighteen bytes stop in the middle of
    // the width, so no size can be quoted. With a whole header, 16384x4096 is refused for its
    // size, whereas 8192x4096, half as many pixels, gets past that bound and fails because 300
    // bytes cannot hold it.
    const Case cases[] = {
        {"an 18-byte header claiming 16384x4096", pngClaiming(16384, 4096, 18), "picture"},
        {"a whole header claiming 16384x4096", pngClaiming(16384, 4096, 200), "16384x4096 refused"},
        {"a side above the bound", pngClaiming(Image::kMaxDecodedSide + 1, 16, 4096), "refused"},
        {"8192x4096 in 300 bytes", pngClaiming(8192, 4096, 300), "shorter than"},
        {"a jpeg claiming 4000x4000 in a few hundred bytes", jpegClaim, "shorter than"},
        {"another format", bmp, "not a PNG or JPEG"},
    };
    for (const auto& c : cases) {
        auto r = Image::decode(c.bytes);
        // Stops the test on an unexpected success, because the next line reads the error.
        ASSERT_FALSE(r) << c.what;
        EXPECT_NE(r.error().find(c.reasonPart), std::string::npos) << c.what << ": " << r.error();
    }
    // A large picture that really is that large, though very regular, still decodes.
    Image plain(2048, 1024, {10, 20, 30, 255});
    // One flat colour squeezes 2048 * 1024 * 4 bytes, 8 MiB of pixels, into a small file. The
    // check that compares data length with claimed size must therefore allow for very strong
    // compression.
    auto encoded = plain.encodePng().value();
    auto back = Image::decode(encoded);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->width(), 2048);
}

TEST(Image, DecodesJpeg) {
    // A tiny baseline JPEG written by stb would need the writer's JPEG path; decode a 1x1 grey one.

    auto r = Image::decode(std::span<const std::uint8_t>(jpeg, sizeof jpeg));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->width(), 1);
    EXPECT_EQ(r->height(), 1);
    // JPEG stores no alpha, so the decoder has to fill in full opacity.
    EXPECT_EQ(r->pixel32(0, 0).a, 255);
    EXPECT_EQ(r->pixel32(0, 0).r, r->pixel32(0, 0).g) << "grey stays grey";
}

TEST(Image, BilinearSampling) {
    // 2x1: black on the left, white on the right. Texel centres at u = 0.25 and 0.75.
    Image img(2, 1);
    img.setPixel32(0, 0, {0, 0, 0, 255});
    img.setPixel32(1, 0, {255, 255, 255, 255});
    struct Case {
        float u;
        float expected;
    };
    // Position in texels is u * 2 - 0.5, so u = 0.625 gives 0.75, three quarters of the way to
    // white. At u = 0 the position is -0.5 and the edge texel is held, with no wrap to the other
    // side and no fade to clear.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.5f, 0.5f}, {0.625f, 0.75f}, {0.75f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) EXPECT_NEAR(img.sampleBilinear(c.u, 0.5f).r, c.expected, 1e-5) << c.u;
    // 2x2 with one white corner: the centre averages the four.
    Image sq(2, 2, {0, 0, 0, 255});
    sq.setPixel32(1, 1, {255, 255, 255, 255});
    // The centre is equally far from all four texels, so the single white one contributes a
    // quarter.
    EXPECT_NEAR(sq.sampleBilinear(0.5f, 0.5f).r, 0.25f, 1e-5);
    // This is exactly the centre of the white texel, so its neighbours have no weight.
    EXPECT_NEAR(sq.sampleBilinear(0.75f, 0.75f).r, 1.0f, 1e-5);
    // An empty picture has no texel to read and gives clear instead of throwing, unlike pixel32()
    // outside the bounds.
    EXPECT_EQ(Image().sampleBilinear(0.5f, 0.5f), Color::clear());
}

TEST(Image, ResizeKeepsUniformColourAndScalesGradient) {
    Image flat(7, 3, {10, 20, 30, 255});
    // Neither side scales by a whole number, so a blend whose weights did not add up to one would
    // shift the flat colour.
    Image big = flat.resized(512, 512);
    EXPECT_EQ(big.width(), 512);
    EXPECT_EQ(big.pixel32(300, 100), (Color32{10, 20, 30, 255}));
    Image ramp(2, 1);
    ramp.setPixel32(0, 0, {0, 0, 0, 255});
    ramp.setPixel32(1, 0, {200, 0, 0, 255});
    // Target pixel centres map to source positions (i + 0.5) / 2 - 0.5, which are -0.25, 0.25,
    // 0.75 and 1.25. The outer two are held at the edges, giving 0 and 200; the inner two blend to
    // 200 * 0.25 = 50 and 200 * 0.75 = 150.
    Image four = ramp.resized(4, 1);
    EXPECT_EQ(four.pixel32(0, 0).r, 0);
    EXPECT_EQ(four.pixel32(1, 0).r, 50);
    EXPECT_EQ(four.pixel32(2, 0).r, 150);
    EXPECT_EQ(four.pixel32(3, 0).r, 200);
}

}  // namespace
