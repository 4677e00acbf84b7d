#pragma once
// An engine facility with a slot of its own in the frame (input, physics, navigation, animation, audio).
// The runtime owns its systems, calls frame() on each in the slot it names (see the frame order in
// Runtime.h) and tells every system when a scene's objects are gone and when the next scene is built.
//
//   class Wind : public EngineSystem {
//   public:
//       FrameSlot slot() const override { return FrameSlot::Physics; }
//       void frame(Runtime& rt) override { ... }
//   };
//   rt.addSystem(std::make_unique<Wind>());      // defaults: addDefaultSystems in EngineSystems.cpp
//   Wind* w = rt.system<Wind>();

namespace engine {

class Runtime;

// Where a system runs in the frame; Runtime.h numbers the whole order.
enum class FrameSlot {
    Input,       // right after the queued input took effect, before start() and physics
    Physics,     // after input, before update()
    Navigation,  // after physics, before update()
    Animation,   // after tasks, before lateUpdate()
    Audio,       // after lateUpdate(), before drawing
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual FrameSlot slot() const = 0;
    // The frame's work in its slot.
    virtual void frame(Runtime& runtime) = 0;
    // Every object of the old scene has gone (its components have left the system); the next
    // scene is not built yet. Per-scene state starts afresh here.
    virtual void sceneCleared(Runtime& /*runtime*/) {}
    // A scene was built and its components woke; its world geometry is in place.
    virtual void sceneBuilt(Runtime& /*runtime*/) {}
};

// Adds the engine's own systems to a new runtime (one line per system).
void addDefaultSystems(Runtime& runtime);

}  // namespace engine
