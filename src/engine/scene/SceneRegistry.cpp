/*
 * Keeps the known scenes and at most one pending request to load one of them. The load functions
 * look up an entry and record the request through request(); no scene is built there.
 * takeDueRequest() later hands the request over once its frame allows it. A newer request replaces
 * the pending one, and an AsyncOperation lets the asker follow what became of a background load.
 */
#include "engine/scene/SceneRegistry.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine {

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    return runtime_->createObject(std::move(name), parent);
}

void SceneRegistry::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    if (name.empty()) throw std::invalid_argument("scene registry: empty scene name");
    if (!builder) throw std::invalid_argument("scene registry: scene \"" + name + "\" has no builder");
    // -1 means the scene has no build index, and several scenes may share it; indices from 0 up
    // must be unique. The checks come before the insertion, so a refused scene leaves the registry
    // unchanged.
    if (buildIndex < -1) throw std::invalid_argument("scene registry: build index must be -1 or more");
    for (const auto& e : entries_) {
        if (e->name == name) throw std::invalid_argument("scene registry: scene \"" + name + "\" registered twice");
        if (buildIndex >= 0 && e->buildIndex == buildIndex)
            throw std::invalid_argument("scene registry: build index " + std::to_string(buildIndex) +
                                        " already belongs to \"" + e->name + "\"");
    }
    // Each entry has its own allocation because a pending Request holds a pointer to it, which
    // must stay valid when the vector grows.
    entries_.push_back(std::make_unique<Entry>(Entry{std::move(name), buildIndex, std::move(builder)}));
}

const SceneRegistry::Entry* SceneRegistry::entry(std::string_view name) const {
    for (const auto& e : entries_)
        if (e->name == name) return e.get();
    return nullptr;
}

bool SceneRegistry::hasScene(std::string_view name) const { return entry(name) != nullptr; }

int SceneRegistry::buildIndexOf(std::string_view name) const {
    const Entry* e = entry(name);
    return e ? e->buildIndex : -1;
}

std::string SceneRegistry::nameOfBuildIndex(int index) const {
    for (const auto& e : entries_)
        if (index >= 0 && e->buildIndex == index) return e->name;
    // Registered names cannot be empty, so callers can take an empty result as not found.
    return {};
}

int SceneRegistry::sceneCountInBuildSettings() const {
    int n = 0;
    for (const auto& e : entries_) n += e->buildIndex >= 0 ? 1 : 0;
    return n;
}

void SceneRegistry::request(const Entry& e, bool async, std::shared_ptr<AsyncOperation> op) {
    // The replaced operation is finished with an error first; otherwise its holder would wait for
    // a load that never comes. Plain loads carry no operation.
    if (pending_ && pending_->operation) {
        pending_->operation->error_ = "replaced by a later load of \"" + e.name + "\"";
        pending_->operation->done_ = true;
    }
    // Without a frame source the request counts as made in frame 0.
    pending_ = Request{&e, frame_ ? frame_() : 0, async, std::move(op)};
}

bool SceneRegistry::loadScene(std::string_view name) {
    const Entry* e = entry(name);
    if (!e) {
        spdlog::error("scene \"{}\" cannot be loaded: no such scene", name);
        return false;
    }
    request(*e, false, nullptr);
    // True means the request was recorded, not that the scene is loaded.
    return true;
}

bool SceneRegistry::loadScene(int buildIndex) {
    std::string name = nameOfBuildIndex(buildIndex);
    if (name.empty()) {
        spdlog::error("scene with build index {} cannot be loaded: no such scene", buildIndex);
        return false;
    }
    return loadScene(name);
}

std::shared_ptr<AsyncOperation> SceneRegistry::loadSceneAsync(std::string_view name) {
    // The result is never null: an unknown scene gives an operation that is already done and has
    // error_ set. A request already pending is then left alone.
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    const Entry* e = entry(name);
    if (!e) {
        spdlog::error("scene \"{}\" cannot be loaded: no such scene", name);
        op->error_ = "no such scene";
        op->done_ = true;
        return op;
    }
    request(*e, true, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneRegistry::loadSceneAsync(int buildIndex) {
    std::string name = nameOfBuildIndex(buildIndex);
    if (name.empty()) {
        auto op = std::make_shared<AsyncOperation>();
        spdlog::error("scene with build index {} cannot be loaded: no such scene", buildIndex);
        op->error_ = "no such scene";
        op->done_ = true;
        return op;
    }
    return loadSceneAsync(name);
}

std::optional<SceneRegistry::Request> SceneRegistry::takeDueRequest(std::uint64_t frame) {
    if (!pending_) return std::nullopt;
    // A background load never completes in the frame that asked for it.
    if (pending_->async && pending_->requestFrame >= frame) return std::nullopt;
    auto r = std::move(pending_);
    // Moving from an optional leaves it engaged, so without the reset the same request would be
    // handed out again.
    pending_.reset();
    // Marked done at the hand-over, before the caller receives the request.
    if (r->operation) r->operation->done_ = true;
    return r;
}

// These free functions use the current runtime's registry, so that runtime must exist when they
// are called.
bool loadScene(std::string_view name) { return Runtime::current().scenes().loadScene(name); }
bool loadScene(int buildIndex) { return Runtime::current().scenes().loadScene(buildIndex); }
std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name) {
    return Runtime::current().scenes().loadSceneAsync(name);
}
const std::string& activeSceneName() { return Runtime::current().scenes().activeSceneName(); }

}  // namespace engine
