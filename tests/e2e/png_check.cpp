// Checks on captured screens for the end-to-end runs:
//   png_check size FILE W H   the picture decodes, is W x H and is not one flat colour
//   png_check differ A B [PER_MILLE]   two pictures of one size differ in at least PER_MILLE
//                                      thousandths of their pixels (default 10, 1 %)
//   png_check close A B PER_MILLE      two pictures of one size are the same screen: at most
//                                      PER_MILLE thousandths of their pixels differ by more than
//                                      a rounding step (24 of 255 in some channel); prints the share
//                                      and the mean difference per channel
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "engine/image/Image.h"

namespace {

// Returns the exit code 1, so a check can report and leave in one statement. Wrong usage gives 2
// instead, which lets a script tell the two apart.
int fail(const std::string& why) {
    std::fprintf(stderr, "png_check: %s\n", why.c_str());
    return 1;
}

// On failure only why is filled in, naming the file, and out keeps its former content.
bool load(const char* file, engine::Image& out, std::string& why) {
    auto image = engine::Image::loadFile(file);
    if (!image) {
        why = std::string(file) + ": " + image.error();
        return false;
    }
    out = std::move(*image);
    return true;
}

int checkSize(const char* file, int width, int height) {
    engine::Image image;
    std::string why;
    if (!load(file, image, why)) return fail(why);
    if (image.width() != width || image.height() != height)
        return fail(std::string(file) + " is " + std::to_string(image.width()) + "x" + std::to_string(image.height()));
    std::set<std::uint32_t> colours;
    const auto& b = image.bytes();
    // Looks at one pixel in 97, four bytes each, and ignores alpha; it stops early once 64 colours
    // are known. As 16 different samples are needed, a picture below 1456 pixels (15 * 97 + 1)
    // cannot pass.
    for (std::size_t i = 0; i + 3 < b.size() && colours.size() < 64; i += 4 * 97)
        colours.insert(std::uint32_t{b[i]} << 16 | std::uint32_t{b[i + 1]} << 8 | b[i + 2]);
    if (colours.size() < 16) return fail(std::string(file) + " holds almost no picture");
    return 0;
}

int checkDiffer(const char* first, const char* second, long perMille) {
    engine::Image a, b;
    std::string why;
    if (!load(first, a, why) || !load(second, b, why)) return fail(why);
    // Equal sizes are required before the loop below, which indexes both pictures with the length
    // of the first.
    if (a.width() != b.width() || a.height() != b.height()) return fail("the pictures differ in size");
    std::size_t differing = 0;
    const auto& pa = a.bytes();
    const auto& pb = b.bytes();
    for (std::size_t i = 0; i + 3 < pa.size(); i += 4)
        if (pa[i] != pb[i] || pa[i + 1] != pb[i + 1] || pa[i + 2] != pb[i + 2]) ++differing;
    const std::size_t pixels = pa.size() / 4;
    // Text that is no number arrives here as 0, which any pair would satisfy, and a negative value
    // would turn huge in the cast below.
    if (perMille < 1) return fail("the share of differing pixels must be at least 1 per mille");
    // Multiplying both sides avoids the rounding of a division. With 10000 pixels and 10 per
    // mille, 100 differing pixels pass (100000 against 100000) and 99 fail.
    if (differing * 1000 < pixels * static_cast<std::size_t>(perMille))
        return fail(std::string(first) + " and " + second + " are nearly the same (" + std::to_string(differing) +
                    " of " + std::to_string(pixels) + " pixels differ)");
    return 0;
}

int checkClose(const char* first, const char* second, long perMille) {
    engine::Image a, b;
    std::string why;
    if (!load(first, a, why) || !load(second, b, why)) return fail(why);
    if (a.width() != b.width() || a.height() != b.height()) return fail("the pictures differ in size");
    const auto& pa = a.bytes();
    const auto& pb = b.bytes();
    std::size_t differing = 0;
    double total = 0;
    for (std::size_t i = 0; i + 3 < pa.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int{pa[i + c]} - int{pb[i + c]});
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > 24) ++differing;
    }
    const std::size_t pixels = pa.size() / 4;
    const double share = 1000.0 * static_cast<double>(differing) / static_cast<double>(pixels);
    std::printf("%s %s: %zu of %zu pixels differ (%.2f per mille), mean difference %.3f of 255\n", first, second,
                differing, pixels, share, total / static_cast<double>(pixels * 3));
    if (share > static_cast<double>(perMille))
        return fail(std::string(first) + " and " + second + " are different screens");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "size" && argc == 5) return checkSize(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (mode == "differ" && argc == 4) return checkDiffer(argv[2], argv[3], 10);
    if (mode == "differ" && argc == 5) return checkDiffer(argv[2], argv[3], std::atol(argv[4]));
    if (mode == "close" && argc == 5) return checkClose(argv[2], argv[3], std::atol(argv[4]));
    std::fputs("usage: png_check size FILE W H | png_check differ A B [PER_MILLE] | png_check close A B PER_MILLE\n",
               stderr);
    return 2;
}
