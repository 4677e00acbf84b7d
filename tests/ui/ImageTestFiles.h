#pragma once
// Picture files made at test time: real PNG and JPEG encodings, a damaged file and a PNG whose
// header claims a picture far too large to decode.

#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace imagetest {

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture whose left half is red and right half blue, so stretching and flips show.
inline engine::Image halves(int width, int height) {
    engine::Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel32(x, y, x < width / 2 ? engine::Color32{255, 0, 0, 255} : engine::Color32{0, 0, 255, 255});
    return img;
}

inline void writePng(const std::filesystem::path& file, const engine::Image& img) {
    auto png = img.encodePng();
    if (!png) throw std::runtime_error(png.error());
    writeBytes(file, std::string(png->begin(), png->end()));
}

inline void writeJpeg(const std::filesystem::path& file, const engine::Image& img) {
    std::vector<std::uint8_t> rgb;
    for (int y = img.height() - 1; y >= 0; --y)  // JPEG rows go downwards
        for (int x = 0; x < img.width(); ++x) {
            engine::Color32 c = img.pixel32(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    std::string out;
    auto sink = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_jpg_to_func(sink, &out, img.width(), img.height(), 3, rgb.data(), 95))
        throw std::runtime_error("JPEG encoding failed");
    writeBytes(file, out);
}

// A real PNG cut off in the middle of its data.
inline void writeTruncatedPng(const std::filesystem::path& file) {
    auto png = halves(64, 64).encodePng();
    writeBytes(file, std::string(png->begin(), png->begin() + static_cast<std::ptrdiff_t>(png->size() / 3)));
}

// A PNG header that says 30000 x 30000 pixels.
inline void writeHugePngHeader(const std::filesystem::path& file) {
    auto png = halves(2, 2).encodePng();
    std::string bytes(png->begin(), png->end());
    const unsigned char side[4] = {0x00, 0x00, 0x75, 0x30};  // 30000, big-endian
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<char>(side[i]);  // IHDR width
        bytes[20 + i] = static_cast<char>(side[i]);  // IHDR height
    }
    writeBytes(file, bytes);
}

}  // namespace imagetest
