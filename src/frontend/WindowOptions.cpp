/*
 * Reads a window size by splitting at the first x or X and parsing each side strictly.
 */
#include "frontend/WindowOptions.h"

#include <charconv>

namespace frontend {

namespace {

std::optional<int> parseSide(std::string_view s) {
    if (s.empty() || s.size() > 5) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first non-digit, so the end check rejects "20x30", the second side
    // of "10x20x30".
    if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > 16384) return std::nullopt;
    return v;
}

}  // namespace

std::optional<WindowSize> parseWindowSize(std::string_view text) {
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto w = parseSide(text.substr(0, x));
    auto h = parseSide(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return WindowSize{*w, *h};
}

}  // namespace frontend
