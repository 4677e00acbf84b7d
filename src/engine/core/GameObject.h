#pragma once
// A scene object: name, tag, active flag, parent, ordered children, transform, ordered components.
// Objects are owned by their parent (or by the runtime for roots); everyone else holds an
// ObjectHandle or a plain pointer for the duration of a call.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectList.h"
#include "engine/core/Operations.h"

namespace engine {

class Runtime;

// Position, rotation and scale relative to the parent.
struct Transform {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

enum class IncludeInactive { No, Yes };
// What setParent keeps: the local transform (as authored) or the place in the world.
enum class ParentKeep { Local, World };

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    void setActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    GameObject* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr = scene root), as its last child.
    // Throws std::invalid_argument when `parent` is this object or one of its descendants.
    void setParent(GameObject* parent, ParentKeep keep = ParentKeep::Local);
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return children_.at(index); }
    // Index among the siblings (or among the scene roots).
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // Creates a new active child at the end of the children.
    GameObject& createChild(std::string name);

    Transform transform;
    Vec3 worldPosition() const;
    Quat worldRotation() const;
    Vec3 worldScale() const;
    void setWorldPosition(Vec3 position);
    void setWorldRotation(Quat rotation);
    // Direction of the local +Z axis in the world.
    Vec3 forward() const { return worldRotation() * Vec3::forward(); }

    template <class T, class... A>
    T& addComponent(A&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its descendants depth first. Inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(IncludeInactive inactive = IncludeInactive::No) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(IncludeInactive inactive = IncludeInactive::No) const;
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_.at(index); }

    // The object at "A/B/C" below this one (children by exact name, inactive ones included), or nullptr.
    GameObject* find(std::string_view path) const;

    // Invokes the named operation on every component of this object that has it; returns how many had it.
    int sendMessage(std::string_view name, const Arg& arg = {});
    // The same on this object and every descendant (depth first, inactive ones included).
    int broadcastMessage(std::string_view name, const Arg& arg = {});

    ObjectHandle handle() { return ObjectHandle(this); }
    Runtime& runtime() const { return *runtime_; }
    // True once destroy() was called on this object or an ancestor (it goes away at the end of the frame).
    bool isDestroyed() const;

    // Depth-first walk of this object and its descendants; `fn` returns false to stop.
    template <class F>
    bool visit(F&& fn, IncludeInactive inactive = IncludeInactive::Yes);

private:
    friend class Runtime;
    friend class ObjectList;
    GameObject(Runtime& runtime, std::string name);

    void attachComponent(std::unique_ptr<Component> component);
    void propagateActive(bool inHierarchy);
    ObjectList& siblings() const;

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    GameObject* parent_ = nullptr;
    std::uint32_t listSlot_ = 0;  // where ObjectList keeps this object in its siblings' list
    ObjectList children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- lookups on the current runtime ---------------------------------------------------------

// First active object in hierarchy order named `name`; with '/' a path "A/B/C" whose first part may
// be at any depth ("/A/B" = A must be a scene root). Every object on the path must be active.
GameObject* find(std::string_view nameOrPath);
// First active object with the tag, in hierarchy order.
GameObject* findWithTag(std::string_view tag);
// Every active object with the tag, in hierarchy order.
std::vector<GameObject*> findAllWithTag(std::string_view tag);
// Destroys the object (with its subtree) at the end of the frame.
void destroy(GameObject& object);
// Removes the component at the end of the frame.
void destroy(Component& component);

namespace detail {
// Calls fn on every object of the current runtime in hierarchy order until it returns false.
void forEachObject(const std::function<bool(GameObject&)>& fn, IncludeInactive inactive);
// Sets the object that components constructed right now belong to.
struct ConstructingOwner {
    explicit ConstructingOwner(GameObject* owner);
    ~ConstructingOwner();
    GameObject* previous;
};
}  // namespace detail

// First enabled component of type T on an active object, in hierarchy order.
template <class T>
T* findObjectOfType() {
    T* found = nullptr;
    detail::forEachObject(
        [&](GameObject& o) {
            for (std::size_t i = 0; i < o.componentCount(); ++i)
                if (auto* t = dynamic_cast<T*>(&o.component(i)); t && t->enabled()) {
                    found = t;
                    return false;
                }
            return true;
        },
        IncludeInactive::No);
    return found;
}

template <class T>
std::vector<T*> findObjectsOfType() {
    std::vector<T*> found;
    detail::forEachObject(
        [&](GameObject& o) {
            for (std::size_t i = 0; i < o.componentCount(); ++i)
                if (auto* t = dynamic_cast<T*>(&o.component(i)); t && t->enabled()) found.push_back(t);
            return true;
        },
        IncludeInactive::No);
    return found;
}

// ---- templates ------------------------------------------------------------------------------

template <class T, class... A>
T& GameObject::addComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component");
    std::unique_ptr<T> c;
    {
        detail::ConstructingOwner owner(this);
        c = std::make_unique<T>(std::forward<A>(args)...);
    }
    T& ref = *c;
    attachComponent(std::move(c));
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
}

template <class F>
bool GameObject::visit(F&& fn, IncludeInactive inactive) {
    if (inactive == IncludeInactive::No && !activeInHierarchy_) return true;
    if (!fn(*this)) return false;
    for (std::size_t i = 0; i < children_.slotCount(); ++i)
        if (GameObject* c = children_.slot(i); c && !c->visit(fn, inactive)) return false;
    return true;
}

template <class T>
T* GameObject::getComponentInChildren(IncludeInactive inactive) const {
    T* found = nullptr;
    const_cast<GameObject*>(this)->visit(
        [&](GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        },
        inactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(IncludeInactive inactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->visit(
        [&](GameObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        },
        inactive);
    return out;
}

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
