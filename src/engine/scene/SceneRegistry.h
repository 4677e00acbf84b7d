#pragma once
// Scenes registered by name with a build index (0 = the first scene). Loading replaces every object
// of the old scene at the end of the frame; background loading completes on a later frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

// Progress of a background scene load.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    const std::string& sceneName() const { return sceneName_; }
    // Set when the load was refused (unknown scene) or replaced by a later request.
    const std::string& error() const { return error_; }

private:
    friend class SceneRegistry;
    std::string sceneName_;
    std::string error_;
    bool done_ = false;
};

class SceneRegistry {
public:
    // Build index -1 = not in the build list (loadable by name only). Throws std::invalid_argument
    // for an empty or repeated name, a repeated build index, or an empty builder.
    void registerScene(std::string name, int buildIndex, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // -1 when unknown.
    int buildIndexOf(std::string_view name) const;
    // Empty when no scene has that index.
    std::string nameOfBuildIndex(int index) const;
    int sceneCountInBuildSettings() const;

    // Request a switch at the end of the current frame. False (and logged) for an unknown scene.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Request a switch that completes at the end of a later frame than this one.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneBuildIndex() const { return activeIndex_; }

    // ---- used by the runtime ----
    struct Entry {
        std::string name;
        int buildIndex = -1;
        SceneBuilder builder;
    };
    struct Request {
        const Entry* entry = nullptr;
        std::uint64_t requestFrame = 0;
        bool async = false;
        std::shared_ptr<AsyncOperation> operation;
    };
    const Entry* entry(std::string_view name) const;
    // The request due at the end of `frame`, taken out of the registry.
    std::optional<Request> takeDueRequest(std::uint64_t frame);
    void setActive(const Entry& e) {
        activeName_ = e.name;
        activeIndex_ = e.buildIndex;
    }
    void setFrameSource(std::function<std::uint64_t()> frame) { frame_ = std::move(frame); }

private:
    void request(const Entry& e, bool async, std::shared_ptr<AsyncOperation> op);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::optional<Request> pending_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::function<std::uint64_t()> frame_;
};

// On the current runtime.
bool loadScene(std::string_view name);
bool loadScene(int buildIndex);
std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
const std::string& activeSceneName();

}  // namespace engine
