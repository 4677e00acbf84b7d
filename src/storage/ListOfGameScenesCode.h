#pragma once
// The seven scene-type codes and the environment scene each one opens (from storage/Environment.h).

#include <array>
#include <optional>
#include <string_view>

#include "storage/Environment.h"
#include "storage/flow/SceneNames.h"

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
    static constexpr std::array<SceneOfCode, 7> all = {{{desert, SceneNames::Desert},
                                                        {forest, SceneNames::Forest},
                                                        {cave, SceneNames::Cave},
                                                        {village, SceneNames::Village},
                                                        {mountain, SceneNames::Mountain},
                                                        {swamp, SceneNames::Swamp},
                                                        {volcano, SceneNames::Volcano}}};

    // The environment scene of a code (exact match), or none for an unknown code.
    static constexpr std::optional<std::string_view> sceneNameOf(std::string_view code) {
        for (const auto& s : all)
            if (s.code == code) return s.sceneName;
        return std::nullopt;
    }
    // The code whose environment scene is `sceneName`, or none.
    static constexpr std::optional<std::string_view> codeOfScene(std::string_view sceneName) {
        for (const auto& s : all)
            if (s.sceneName == sceneName) return s.code;
        return std::nullopt;
    }
};

}  // namespace forgeon::storage
