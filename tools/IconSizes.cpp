// Makes the application's icons from one committed picture:
//   forgeon_icon_sizes SOURCE.png OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/<S>x<S>/apps/NAME.png for every size, as desktop icon themes lay them out.
// The pictures are pixel art: larger sizes repeat whole pixels so edges stay sharp, smaller ones
// halve step by step (each step averages 2x2 pixels) before a last bilinear step, so no pixel of
// the source is skipped.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/image/Image.h"

namespace {

engine::Image repeatedPixels(const engine::Image& source, int factor) {
    engine::Image out(source.width() * factor, source.height() * factor);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) out.setPixel32(x, y, source.pixel32(x / factor, y / factor));
    }
    return out;
}

engine::Image scaled(const engine::Image& source, int size) {
    engine::Image image = source;
    if (size >= image.width()) {
        const int factor = size / image.width();
        if (factor > 1) image = repeatedPixels(image, factor);
    }
    while (image.width() >= 2 * size && image.height() >= 2 * size) {
        image = image.resized(image.width() / 2, image.height() / 2);
    }
    if (image.width() != size || image.height() != size) image = image.resized(size, size);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: forgeon_icon_sizes SOURCE.png OUTPUT_DIR NAME SIZE...\n";
        return 2;
    }
    auto source = engine::Image::loadFile(argv[1]);
    if (!source) {
        std::cerr << "forgeon_icon_sizes: " << source.error() << "\n";
        return 1;
    }
    if (source->width() != source->height()) {
        std::cerr << "forgeon_icon_sizes: " << argv[1] << " is not square\n";
        return 1;
    }
    const std::filesystem::path output = argv[2];
    const std::string name = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 8 || size > 1024) {
            std::cerr << "forgeon_icon_sizes: size " << text << " is not a number from 8 to 1024\n";
            return 2;
        }
        const std::string side = std::to_string(size);
        const auto folder = output / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (auto saved = scaled(*source, size).savePng(folder / (name + ".png")); !saved) {
            std::cerr << "forgeon_icon_sizes: " << saved.error() << "\n";
            return 1;
        }
    }
    return 0;
}
