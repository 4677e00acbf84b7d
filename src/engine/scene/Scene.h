#pragma once
// What a scene builder receives: the scene being built and a way to create its objects.

#include <string>

namespace engine {

class GameObject;
class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex)
        : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return *runtime_; }
    // A new active object at the scene root (or below `parent`).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);

private:
    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
};

}  // namespace engine
