#pragma once
// A template ("prefab"): a named builder that fills a fresh root object. Instantiating it twice gives
// two independent subtrees; each instance root carries the template's name.

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

}  // namespace engine
