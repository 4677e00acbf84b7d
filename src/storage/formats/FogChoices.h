#pragma once
// The fog a level may choose: the editor's two drop-downs offer these values, the level file stores
// the value itself ("LEVEL_FOG_DENSITY=20"), and play uses whatever number it finds there.

#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "storage/formats/NameFields.h"

namespace forgeon::storage {

struct FogChoices {
    // Thousandths per metre, thinnest first; 20 is the fog every level had before it could choose.
    static constexpr std::array<int, 5> kDensities = {5, 10, 20, 35, 50};
    static constexpr int kDefaultDensity = 20;
    // Metres of clear air before the fog begins.
    static constexpr std::array<int, 5> kStarts = {0, 10, 20, 40, 80};
    static constexpr int kDefaultStart = 0;

    // The choice nearest to `value` (a file may hold any number).
    template <std::size_t N>
    static int nearestIndex(const std::array<int, N>& choices, int value) {
        int best = 0;
        for (std::size_t i = 1; i < N; ++i)
            if (std::abs(choices[i] - value) < std::abs(choices[static_cast<std::size_t>(best)] - value))
                best = static_cast<int>(i);
        return best;
    }
    // The number of an entry's value ("LEVEL_FOG_START=10" gives 10); nothing for a value that is no
    // whole number or lies outside [0, 1000].
    static std::optional<int> valueOf(std::string_view entry) {
        int value = 0;
        if (entry.empty() || !NameFields::wholeNumber(NameFields::valueAfterFirst(entry), value)) return std::nullopt;
        if (value < 0 || value > 1000) return std::nullopt;
        return value;
    }
};

}  // namespace forgeon::storage
