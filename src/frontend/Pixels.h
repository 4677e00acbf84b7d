#pragma once
// A captured picture: RGBA8, rows from the top.
#include <cstdint>
#include <vector>

namespace frontend {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace frontend
