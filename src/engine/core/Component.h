#pragma once
// Base class of everything attached to a scene object.
//
// Life cycle (all hooks optional): awake() once when the object is first active; onEnable() each time
// it becomes enabled and active in the hierarchy; start() once, before its first update(); update()
// and lateUpdate() once per frame while enabled and active; onDisable(); onDestroy() at the end of
// the frame in which it (or its object) was destroyed. Disabled components get no frame steps and
// no pointer events. Timers and operations by name still reach them.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Operations.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Task.h"

namespace engine {

class Collider;
class GameObject;
class Runtime;
struct Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    // Called when no camera sees the object's renderer any longer.
    virtual void onBecameInvisible() {}
    virtual void onPointerDown(PointerEvent& /*event*/) {}
    virtual void onPointerUp(PointerEvent& /*event*/) {}
    virtual void onPointerClick(PointerEvent& /*event*/) {}
    virtual void onBeginDrag(PointerEvent& /*event*/) {}
    virtual void onDrag(PointerEvent& /*event*/) {}
    virtual void onEndDrag(PointerEvent& /*event*/) {}
    // True for components that take pointer events: a press on a child without such a component
    // (a caption, an icon) goes up to the nearest ancestor that has one.
    virtual bool handlesPointerEvents() const { return false; }

    // The class's table of operations callable by name (see Operations.h); nullptr = none.
    virtual const OperationTable* operations() const { return nullptr; }
    // Calls the named operation on this component. False when it has none of that name (no error)
    // or when the argument does not fit its parameter (logged).
    bool invokeOperation(std::string_view name, const Arg& arg = {});
    // Calls an entry already looked up in this component's table (one lookup per delivery).
    bool invokeEntry(const OperationTable::Entry& entry, std::string_view name, const Arg& arg);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Runtime& runtime() const;
    Handle<Component> handle() { return Handle<Component>(this); }

    template <class T>
    T* getComponent() const;

    // Timers by operation name, on game time; they stop with the object.
    void invoke(std::string name, float delaySeconds);
    // Throws std::invalid_argument when interval <= 0.
    void invokeRepeating(std::string name, float delaySeconds, float intervalSeconds);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    // Runs the task at once up to its first wait. Refused (logged, empty handle) while the object
    // is inactive, since such a task could never run.
    TaskHandle startCoroutine(Task task);
    void stopCoroutine(TaskHandle task);
    void stopAllCoroutines();

private:
    friend class GameObject;
    friend class Runtime;
    friend class TaskScheduler;

    GameObject* gameObject_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;       // in the runtime's list of components that get frame steps
    bool destroyed_ = false;  // teardown has begun
    bool pendingDestroy_ = false;
    std::uint32_t liveIndex_ = 0;
    std::uint32_t taskCount_ = 0;
};

}  // namespace engine

// Component::getComponent and the object type come together; include order does not matter.
#include "engine/core/GameObject.h"
