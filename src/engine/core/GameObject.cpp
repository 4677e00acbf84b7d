/*
 * The scene tree at work: an object is owned by its parent's child list, or by the runtime's root
 * list without a parent, and setParent moves it between the two. World values are computed by
 * walking up the parents on each call, while active state travels down from the changed object.
 * Hooks and operations may reshape things meanwhile, so those loops go by index or by handle.
 */
#include "engine/core/GameObject.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
namespace {
GameObject* g_constructingOwner = nullptr;
}
// Remembers the owner it replaces, so nested constructions each put back the one around them.
ConstructingOwner::ConstructingOwner(GameObject* owner) : previous(g_constructingOwner) { g_constructingOwner = owner; }
ConstructingOwner::~ConstructingOwner() { g_constructingOwner = previous; }
GameObject* constructingOwner() { return g_constructingOwner; }
}  // namespace detail

GameObject::GameObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::attachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    runtime_->componentAttached(c);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent this passes false, so the flag is stored but the object stays
    // inactive in the hierarchy.
    propagateActive(active && (!parent_ || parent_->activeInHierarchy_));
}

void GameObject::propagateActive(bool inHierarchy) {
    if (activeInHierarchy_ == inHierarchy) return;
    activeInHierarchy_ = inHierarchy;
    runtime_->activeChanged(*this);
    // A hook may have flipped this object again; pass on what holds now.
    for (std::size_t i = 0; i < children_.slotCount(); ++i)
        if (GameObject* c = children_.slot(i)) c->propagateActive(activeInHierarchy_ && c->activeSelf_);
}

ObjectList& GameObject::siblings() const {
    return parent_ ? parent_->children_ : runtime_->roots();
}

void GameObject::setParent(GameObject* parent, ParentKeep keep) {
    if (parent == parent_) return;
    // Starts at the new parent itself, which also catches an object made its own parent. Both
    // checks throw before anything has changed.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("setParent: \"" + name_ + "\" cannot become its own descendant");
    if (parent && parent->runtime_ != runtime_) throw std::invalid_argument("setParent: parent belongs to another runtime");
    Vec3 wp;
    Quat wr;
    Vec3 ws;
    if (keep == ParentKeep::World) {
        wp = worldPosition();
        wr = worldRotation();
        ws = worldScale();
    }
    // siblings() follows parent_, so the old list is fetched before parent_ changes and the new
    // one after; in between, self alone owns the object.
    auto& from = siblings();
    std::unique_ptr<GameObject> self = from.take(*this);
    from.settle();
    parent_ = parent;
    siblings().push_back(std::move(self));
    if (keep == ParentKeep::World) {
        Vec3 ps = parent ? parent->worldScale() : Vec3::one();
        // Divides the parent's scale out per axis: world scale 6 under a parent of 2 becomes local
        // 3. For a parent axis of 0 the world value is stored undivided.
        transform.scale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        setWorldRotation(wr);
        setWorldPosition(wp);
    }
    propagateActive(activeSelf_ && (!parent_ || parent_->activeInHierarchy_));
}

int GameObject::siblingIndex() const { return siblings().indexOf(*this); }

void GameObject::setSiblingIndex(int index) {
    auto& list = siblings();
    int from = siblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == to) return;
    list.move(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

void GameObject::setAsLastSibling() { setSiblingIndex(static_cast<int>(siblings().size()) - 1); }
void GameObject::setAsFirstSibling() { setSiblingIndex(0); }

GameObject& GameObject::createChild(std::string name) { return runtime_->createObject(std::move(name), this); }

Vec3 GameObject::worldScale() const {
    Vec3 s = transform.scale;
    for (const GameObject* p = parent_; p; p = p->parent_) s = Vec3::scale(s, p->transform.scale);
    return s;
}

Quat GameObject::worldRotation() const {
    Quat r = transform.rotation;
    for (const GameObject* p = parent_; p; p = p->parent_) r = p->transform.rotation * r;
    return r;
}

Vec3 GameObject::worldPosition() const {
    Vec3 pos = transform.position;
    // Each ancestor scales, then rotates, then translates: local x 1 under an unrotated parent of
    // scale 2 at x 10 gives world x 12.
    for (const GameObject* p = parent_; p; p = p->parent_)
        pos = p->transform.position + p->transform.rotation * Vec3::scale(p->transform.scale, pos);
    return pos;
}

void GameObject::setWorldPosition(Vec3 position) {
    if (!parent_) {
        transform.position = position;
        return;
    }
    // Undoes the parent's steps in reverse: world x 12 less 10, rotated back, then divided by
    // scale 2 gives local x 1. An axis the parent scales to 0 gets 0.
    Vec3 local = parent_->worldRotation().conjugate() * (position - parent_->worldPosition());
    Vec3 s = parent_->worldScale();
    transform.position = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

void GameObject::setWorldRotation(Quat rotation) {
    transform.rotation = parent_ ? parent_->worldRotation().conjugate() * rotation : rotation;
}

GameObject* GameObject::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const GameObject* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty()) return nullptr;
        const GameObject* next = nullptr;
        // Takes the first child of that name and never backtracks, so a later sibling with the
        // same name is not searched even if only it holds the rest of the path.
        for (std::size_t i = 0; i < at->children_.slotCount() && !next; ++i)
            if (const GameObject* c = at->children_.slot(i); c && c->name_ == part) next = c;
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return nullptr;  // trailing slash
    }
    return const_cast<GameObject*>(at);
}

int GameObject::sendMessage(std::string_view name, const Arg& arg) {
    int had = 0;
    // By index: an operation may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        const OperationTable* table = c.operations();
        if (!table) continue;
        if (const OperationTable::Entry* e = table->find(name)) {
            // Counts components that have the operation, even when invokeEntry refuses the
            // argument.
            ++had;
            c.invokeEntry(*e, name, arg);
        }
    }
    return had;
}

int GameObject::broadcastMessage(std::string_view name, const Arg& arg) {
    // Collect first so that operations reshaping the tree cannot invalidate the walk.
    std::vector<ObjectHandle> targets;
    visit([&](GameObject& o) { targets.push_back(o.handle()); return true; }, IncludeInactive::Yes);
    int had = 0;
    // An object destroyed by an earlier operation gives a null handle here and is skipped.
    for (auto& h : targets)
        if (GameObject* o = h.get()) had += o->sendMessage(name, arg);
    return had;
}

bool GameObject::isDestroyed() const {
    // A pending destroy on an ancestor counts too, since the flag is looked up rather than copied
    // down to descendants.
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->pendingDestroy_) return true;
    return false;
}

}  // namespace engine
