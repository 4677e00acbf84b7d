#pragma once
// The world: owns every scene object, the clock, timers, tasks, scenes, resources and input.
// Exactly one runtime is current at a time; free functions (find, destroy, Time) act on it.
//
// One frame (step) runs, in this fixed order:
//   1. input         the queued input events take effect; engine systems of FrameSlot::Input (Escape
//                    closes an open list or panel); start() of components that have not started
//   2. physics       engine systems of FrameSlot::Physics (fixed steps, trigger entries after each)
//   3. navigation    engine systems of FrameSlot::Navigation (agents moved)
//   4. update        update() of every enabled component on an active object
//   5. timers        operations by name whose timer is due
//   6. tasks         tasks waiting for a next frame, for game or real time, for a condition or a task
//   7. animation     engine systems of FrameSlot::Animation
//   8. lateUpdate    lateUpdate() of every enabled component on an active object
//   9. audio         engine systems of FrameSlot::Audio
//  10. draw          visibility checks (onBecameInvisible), then the draw hook (window or headless capture)
//  11. end of frame  tasks waiting for the end of the frame
//  12. destruction   objects and components destroyed during the frame go away (onDisable, onDestroy)
//  13. scene switch  a requested scene replaces every object

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TimerQueue.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneRegistry.h"

namespace engine {

// Creation settings of a runtime; the defaults suit a headless test.
struct RuntimeOptions {
    double fixedStep = 1.0 / 60.0;         // seconds per step() without an explicit frame time
    std::filesystem::path dataFolder;      // the application's private data folder
    std::filesystem::path configFolder;    // preferences and settings
    std::filesystem::path assetFolder;     // built-in pictures and texts not registered in code
    std::string deviceId;                  // empty = let the platform decide
    std::uint64_t randomSeed = Random::kDefaultSeed;  // the scene generator starts here at every scene load
    bool headless = true;                  // no window: URLs are recorded, not opened, and sound is silent
    bool sound = true;                     // open the sound device in a windowed run (false = silent)
    int screenWidth = 1280;
    int screenHeight = 720;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime; throws std::logic_error when there is none.
    static Runtime& current();
    static Runtime* currentOrNull();
    void makeCurrent();

    // Runs one frame of options().fixedStep seconds, or of `realDelta` seconds.
    void step();
    void step(double realDelta);
    bool inFrame() const { return inFrame_; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds an independent copy of the template below `parent` (nullptr = scene root).
    GameObject& instantiate(const Template& t, GameObject* parent = nullptr);
    // By template name; throws std::invalid_argument when no such template is registered.
    GameObject& instantiate(std::string_view templateName, GameObject* parent = nullptr);
    // At a place in the world, set before any of the instance's components wakes.
    GameObject& instantiate(const Template& t, Vec3 worldPosition, Quat worldRotation, GameObject* parent = nullptr);
    void destroy(GameObject& object);
    void destroy(Component& component);

    // Switches to the scene now (outside a frame: start-up and tests). Throws std::invalid_argument
    // for an unknown scene and std::logic_error inside a frame (use loadScene there).
    void loadSceneNow(std::string_view name);

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t index) const { return roots_.at(index); }
    // Every object in hierarchy order (depth first, roots in order) until fn returns false.
    void forEachObject(const std::function<bool(GameObject&)>& fn, IncludeInactive inactive) const;
    std::size_t objectCount() const;

    // While a scope is open, awake/onEnable of new components wait until the outermost scope closes,
    // so builders can create a whole subtree and set fields first (scene loads and instantiate use it).
    class BuildScope {
    public:
        explicit BuildScope(Runtime& rt) : rt_(rt) { ++rt_.buildDepth_; }
        ~BuildScope() { rt_.closeBuildScope(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Runtime& rt_;
    };

    const RuntimeOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    TimerQueue& timers() { return timers_; }
    TaskScheduler& tasks() { return tasks_; }
    SceneRegistry& scenes() { return scenes_; }
    Resources& resources() { return resources_; }
    Input& input() { return input_; }
    RenderSettings& renderSettings() { return renderSettings_; }
    Visibility& visibility() { return visibility_; }
    Platform& platform() { return platform_; }
    // The scene's one seeded generator (reseeded from options().randomSeed at every scene load).
    Random& random() { return random_; }

    // Called once per frame in the draw slot (after visibility checks).
    void setDrawHook(std::function<void(Runtime&)> hook) { drawHook_ = std::move(hook); }
    // Called once per frame just before the draw hook (render settings use it for visibility).
    void setPreDrawHook(std::function<void(Runtime&)> hook) { preDrawHook_ = std::move(hook); }

    // Engine systems (physics, navigation, ...), run in their frame slot in the order added.
    EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
    // The first system of type T, or nullptr.
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // The object a pointer went down on and has not been released yet (pointer input keeps it).
    ObjectHandle& pointerPressed() { return pointerPressed_; }

    // ---- used by GameObject and Component ----
    void componentAttached(Component& c);
    void activeChanged(GameObject& o);
    void refreshLive(Component& c);
    ObjectList& roots() { return roots_; }
    const ObjectList& roots() const { return roots_; }

private:
    // Hands the folders and the device identifier to the platform services.
    void configurePlatform();
    void closeBuildScope();
    void flushAwakeQueue();
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void runDestruction();
    void runSystems(FrameSlot slot);
    void runSceneSwitch();
    void switchScene(const SceneRegistry::Entry& e);
    void destroyAllObjects();
    void teardown(GameObject& o);
    void teardownComponent(Component& c);
    void eraseObjects(const std::vector<ObjectHandle>& objs);
    void compactLive();
    template <class F>
    void guarded(const char* hook, Component& c, F&& fn);

    RuntimeOptions options_;
    Clock clock_;
    TimerQueue timers_;
    TaskScheduler tasks_;
    SceneRegistry scenes_;
    Resources resources_;
    Input input_;
    RenderSettings renderSettings_;
    Visibility visibility_;
    Platform platform_;
    Random random_;
    ObjectList roots_;
    // Declared after roots_ so they outlive nothing that refers to them; the destructor empties roots_ first.
    std::vector<std::unique_ptr<EngineSystem>> systems_;

    std::vector<Component*> live_;  // components that get frame steps; nullptr = hole until compaction
    std::size_t liveHoles_ = 0;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Component>> awakeQueue_;
    std::vector<ObjectHandle> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    bool tearingDown_ = false;
    ObjectHandle pointerPressed_;
    std::function<void(Runtime&)> drawHook_;
    std::function<void(Runtime&)> preDrawHook_;
};

}  // namespace engine
