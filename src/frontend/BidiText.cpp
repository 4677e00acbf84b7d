#include "frontend/BidiText.h"

#include <fribidi.h>

#include <vector>

namespace frontend {
namespace {

// Lead bytes of U+0590..U+08FF (Hebrew, Arabic, Syriac, Thaana, NKo, Samaritan, Arabic Extended)
// and of U+FB1D..U+FEFF (their presentation forms): the only text that needs reordering here.
bool mayHoldRightToLeft(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0xD6 && b <= 0xE0 && (b != 0xE0 || (i + 1 < utf8.size() &&
                                                     static_cast<unsigned char>(utf8[i + 1]) <= 0xA3)))
            return true;
        if (b == 0xEF && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0xAC && next <= 0xBB) return true;
        }
    }
    return false;
}

std::string lineInVisualOrder(std::string_view line) {
    if (line.empty() || !mayHoldRightToLeft(line)) return std::string(line);
    std::vector<FriBidiChar> logical(line.size() + 1);
    const FriBidiStrIndex length = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, line.data(),
                                                              static_cast<FriBidiStrIndex>(line.size()), logical.data());
    std::vector<FriBidiChar> visual(static_cast<std::size_t>(length) + 1);
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // Reorders and, with the default flags, joins Arabic letters into their presentation forms.
    if (length <= 0 || fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr) == 0)
        return std::string(line);
    // A ligature (lam with alef) leaves a zero-width filler where its second letter was; the
    // fonts would draw it as a missing glyph.
    visual.resize(static_cast<std::size_t>(length));
    std::erase(visual, FriBidiChar{0xFEFF});
    std::string out(visual.size() * 4 + 1, '\0');
    const FriBidiStrIndex bytes = fribidi_unicode_to_charset(
        FRIBIDI_CHAR_SET_UTF8, visual.data(), static_cast<FriBidiStrIndex>(visual.size()), out.data());
    out.resize(static_cast<std::size_t>(bytes));
    return out;
}

}  // namespace

std::string visualOrder(std::string_view utf8) {
    if (!mayHoldRightToLeft(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t start = 0;;) {
        const std::size_t end = utf8.find('\n', start);
        out += lineInVisualOrder(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace frontend
