#pragma once
// What the game checker needs to know of one environment: its spawn points (position number and
// slot) and which of them the player can walk to from the start. Built headless from the scene's
// own world builder and its navigation mesh, once per environment per check.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace forgeon::scenes::check {

struct EnvironmentFacts {
    std::string sceneName;  // the environment's scene
    int positions = 0;      // position numbers run from 0 to positions - 1
    // Every spawn point, by (number, slot): whether a path leads there from the player's start.
    std::map<std::pair<int, int>, bool> reachable;

    bool hasPoint(int number, int slot) const { return reachable.count({number, slot}) != 0; }
    // Slots of one position (0 when the position is missing).
    int slotsOf(int number) const;
};

class EnvironmentProbe {
public:
    // The facts of the environment of a scene-type code, or none for an unknown code.
    // Builds the world in a runtime of its own and makes the caller's runtime current again.
    static std::optional<EnvironmentFacts> probe(std::string_view sceneType);
};

}  // namespace forgeon::scenes::check
