/*
 * Binds a component to its owning object and passes its timers, tasks and changes of enabled state
 * on to the runtime. The owner is not a constructor argument: it is read from a variable that
 * GameObject.cpp sets for the time of construction. Operations called by name are looked up in the
 * class's table, then called through invokeEntry().
 */
#include "engine/core/Component.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
GameObject* constructingOwner();
}

// The owner is set in the base constructor, so a derived constructor can already use gameObject()
// and runtime().
Component::Component() : gameObject_(detail::constructingOwner()) {
    if (!gameObject_) throw std::logic_error("components are created with GameObject::addComponent");
}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform; }
Runtime& Component::runtime() const { return gameObject_->runtime(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the component has awoken only the flag changes, and the runtime is not told.
    if (awoken_) runtime().refreshLive(*this);
}

bool Component::invokeOperation(std::string_view name, const Arg& arg) {
    const OperationTable* table = operations();
    if (!table) return false;
    const OperationTable::Entry* e = table->find(name);
    // An unknown name gives false silently, while an argument that does not fit is logged by
    // invokeEntry().
    return e && invokeEntry(*e, name, arg);
}

bool Component::invokeEntry(const OperationTable::Entry& e, std::string_view name, const Arg& arg) {
    if (!e.call(*this, arg)) {
        spdlog::error("operation \"{}\" on \"{}\" takes {}, was given {}", name, gameObject_->name(),
                      argKindName(e.kind), argKindName(argKindOf(arg)));
        return false;
    }
    return true;
}

void Component::invoke(std::string name, float delaySeconds) {
    Runtime& rt = runtime();
    // The due time is absolute: a delay of 2 at game time 10 falls due at 12, and a negative delay
    // counts as 0. The interval of 0 marks a single call, which is why invokeRepeating() refuses
    // it.
    rt.timers().schedule(*this, std::move(name), rt.clock().time() + std::max(0.0f, delaySeconds), 0);
}

void Component::invokeRepeating(std::string name, float delaySeconds, float intervalSeconds) {
    // Written as a negation so that NaN is refused too.
    if (!(intervalSeconds > 0))
        throw std::invalid_argument("invokeRepeating(\"" + name + "\"): the interval must be positive");
    Runtime& rt = runtime();
    rt.timers().schedule(*this, std::move(name), rt.clock().time() + std::max(0.0f, delaySeconds), intervalSeconds);
}

void Component::cancelInvoke(std::string_view name) { runtime().timers().cancel(*this, name); }
void Component::cancelInvoke() { runtime().timers().cancelAll(*this); }
bool Component::isInvoking(std::string_view name) const { return runtime().timers().pending(*this, name); }
bool Component::isInvoking() const { return runtime().timers().pendingAny(*this); }

TaskHandle Component::startCoroutine(Task task) {
    // Only the object's state and teardown count here: a disabled component on an active object
    // may still start a task.
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        spdlog::error("a task cannot start on \"{}\": the object is inactive", gameObject_->name());
        return {};
    }
    return runtime().tasks().start(std::move(task), this);
}

void Component::stopCoroutine(TaskHandle task) { runtime().tasks().stop(task); }
void Component::stopAllCoroutines() { runtime().tasks().stopAllOf(*this); }

}  // namespace engine
