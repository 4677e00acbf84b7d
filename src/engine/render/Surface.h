#pragma once
// What a mesh's surface is made of, so a renderer can lay the matching tiling picture over it
// (sand ripples, grass blades, bark...). The mesh's colour still gives the hue: the picture adds
// only its pattern. Plain surfaces (characters, weapons, lava) carry no picture.

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

enum class Surface : std::uint8_t { Plain, Sand, Grass, Earth, Snow, Rock, Basalt, Mud, Wood, Foliage, Stone };

inline constexpr int kSurfaceCount = 11;

// The picture resource of a surface ("pictures/surfaces/sand"); empty for Plain.
constexpr std::string_view surfacePictureName(Surface s) {
    constexpr std::array<std::string_view, kSurfaceCount> names = {
        "",
        "pictures/surfaces/sand",
        "pictures/surfaces/grass",
        "pictures/surfaces/earth",
        "pictures/surfaces/snow",
        "pictures/surfaces/rock",
        "pictures/surfaces/basalt",
        "pictures/surfaces/mud",
        "pictures/surfaces/wood",
        "pictures/surfaces/foliage",
        "pictures/surfaces/stone",
    };
    const auto i = static_cast<std::size_t>(s);
    return i < names.size() ? names[i] : std::string_view{};
}

}  // namespace engine
