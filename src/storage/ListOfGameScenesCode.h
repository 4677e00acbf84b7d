#pragma once
// The seven scene-type codes and the environment scene each one opens (from storage/Environment.h).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "storage/Environment.h"

namespace forgeon::storage {

struct ListOfGameScenesCode {
    static constexpr std::string_view desert = namesOf(Environment::Desert).code;
    static constexpr std::string_view forest = namesOf(Environment::Forest).code;
    static constexpr std::string_view cave = namesOf(Environment::Cave).code;
    static constexpr std::string_view village = namesOf(Environment::Village).code;
    static constexpr std::string_view mountain = namesOf(Environment::Mountain).code;
    static constexpr std::string_view swamp = namesOf(Environment::Swamp).code;
    static constexpr std::string_view volcano = namesOf(Environment::Volcano).code;

    struct SceneOfCode {
        std::string_view code;
        std::string_view sceneName;
    };
    // Derived from the environment table, in its order, so the two can never disagree.
    static constexpr std::array<SceneOfCode, kEnvironments.size()> all = [] {
        std::array<SceneOfCode, kEnvironments.size()> pairs{};
        for (std::size_t i = 0; i < kEnvironments.size(); ++i)
            pairs[i] = {kEnvironments[i].code, kEnvironments[i].sceneName};
        return pairs;
    }();

    // The environment scene of a code (exact match), or none for an unknown code.
    static constexpr std::optional<std::string_view> sceneNameOf(std::string_view code) {
        if (auto environment = environmentOfCode(code)) return namesOf(*environment).sceneName;
        return std::nullopt;
    }
    // The code whose environment scene is `sceneName`, or none.
    static constexpr std::optional<std::string_view> codeOfScene(std::string_view sceneName) {
        if (auto environment = environmentOfScene(sceneName)) return namesOf(*environment).code;
        return std::nullopt;
    }
};

}  // namespace forgeon::storage
