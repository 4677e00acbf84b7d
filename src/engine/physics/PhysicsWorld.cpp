// Sections: life cycle | entering and leaving | the fixed step | trigger entries | components.
#include "engine/physics/PhysicsWorld.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Runtime.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::Proxy;
using physics_detail::ProxyKind;
using physics_detail::fromBt;
using physics_detail::toBt;

// ---- life cycle ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Every component has left by now: the runtime destroys its objects before its systems.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current() {
    PhysicsWorld* w = Runtime::current().system<PhysicsWorld>();
    if (!w) throw std::logic_error("the current runtime has no physics world");
    return *w;
}

void PhysicsWorld::sceneCleared(Runtime&) {
    // A fresh Bullet world per scene: nothing of the old scene's contact caches carries over, so a
    // scene plays the same however it was reached. The old scene's components have all left.
    impl_ = std::make_unique<Impl>();
    // Time left over from the old scene must not add a step to the new one. steps_ is kept, so it
    // counts across scenes.
    accumulator_ = 0;
    // No real frame has this number, so the first query of the new scene syncs the objects.
    lastSyncedFrame_ = ~0ull;
}

std::size_t PhysicsWorld::objectCount() {
    takePending();
    return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

// ---- entering and leaving ------------------------------------------------------------------------

namespace {
// Undoes addProxy: out of the Bullet world first, then the components' back pointers and the
// object index, and last the proxy itself. After the call p is dangling.
void removeProxy(PhysicsWorld::Impl& impl, Proxy* p) {
    if (btRigidBody* rb = p->rigidBody())
        impl.world.removeRigidBody(rb);
    else
        impl.world.removeCollisionObject(p->collisionObject.get());
    for (Collider* c : p->parts) physics_detail::Access::setProxy(*c, nullptr);
    if (p->body) physics_detail::Access::setProxy(*p->body, nullptr);
    auto it = impl.byObject.find(p->object);
    if (it != impl.byObject.end()) {
        std::erase(it->second, p);
        if (it->second.empty()) impl.byObject.erase(it);
    }
    // Erasing frees the proxy with its shapes and Bullet object. The others keep their order,
    // which sets the order in which a step visits them.
    auto owned = std::find_if(impl.proxies.begin(), impl.proxies.end(), [&](const auto& q) { return q.get() == p; });
    if (owned != impl.proxies.end()) impl.proxies.erase(owned);
}

void addProxy(PhysicsWorld::Impl& impl, std::unique_ptr<Proxy> p) {
    const int group = static_cast<int>(p->group);
    // Everything accepts all layers unless a body or character narrows it. Bullet needs both sides
    // to accept a pair, so one narrow mask is enough to stop a collision.
    std::uint32_t mask = layers::All;
    if (p->body) mask = p->body->collisionMask;
    // The cast holds because buildProxies gives this kind only to colliders it has found to be
    // CharacterControllers.
    if (p->kind == ProxyKind::Character) mask = static_cast<CharacterController*>(p->parts.front())->collisionMask;
    if (btRigidBody* rb = p->rigidBody())
        impl.world.addRigidBody(rb, group, static_cast<int>(mask));
    else
        impl.world.addCollisionObject(p->collisionObject.get(), group, static_cast<int>(mask));
    for (Collider* c : p->parts) physics_detail::Access::setProxy(*c, p.get());
    if (p->body) physics_detail::Access::setProxy(*p->body, p.get());
    impl.byObject[p->object].push_back(p.get());
    // Moved in last, since the lines above still use p. The raw pointers they stored stay valid,
    // as only the ownership moves.
    impl.proxies.push_back(std::move(p));
}

void removeProxiesOf(PhysicsWorld::Impl& impl, const GameObject& o) {
    auto it = impl.byObject.find(&o);
    if (it == impl.byObject.end()) return;
    // A copy, because removeProxy erases from the indexed list and drops the map entry once it is
    // empty, which would break a loop over the original.
    std::vector<Proxy*> list = it->second;
    for (Proxy* p : list) removeProxy(impl, p);
}
}  // namespace

// Only marks and queues; the proxy is built at the next takePending. Several components enabled
// together thus cost one rebuild of their object.
void PhysicsWorld::enter(Collider& c) {
    c.wantsWorld_ = true;
    impl_->pending.push_back(c.gameObject().handle());
}

void PhysicsWorld::leave(Collider& c) {
    c.wantsWorld_ = false;
    // The object's other colliders (a body losing one of its shapes) are rebuilt at the next look.
    if (c.proxy_) removeProxiesOf(*impl_, c.gameObject());
    // If the object itself is gone by then, its handle gives null and takePending skips it.
    impl_->pending.push_back(c.gameObject().handle());
}

void PhysicsWorld::enter(Rigidbody& b) {
    b.wantsWorld_ = true;
    impl_->pending.push_back(b.gameObject().handle());
}

// Solid colliders were part of the body, so all proxies of the object go. Those still enabled come
// back as static ones at the next takePending.
void PhysicsWorld::leave(Rigidbody& b) {
    b.wantsWorld_ = false;
    if (b.proxy_) removeProxiesOf(*impl_, b.gameObject());
    impl_->pending.push_back(b.gameObject().handle());
}

// The old proxy stays in use until the next takePending. A disabled collider needs nothing here,
// as enabling it queues its object anyway.
void PhysicsWorld::refresh(Collider& c) {
    if (!c.wantsWorld_) return;
    impl_->pending.push_back(c.gameObject().handle());
}

void PhysicsWorld::takePending() {
    if (impl_->pending.empty()) return;
    std::vector<ObjectHandle> list;
    // Swapped out first, so that anything queued during the rebuild waits for the next call
    // instead of changing the list being walked.
    list.swap(impl_->pending);
    std::unordered_set<const GameObject*> done;
    for (auto& h : list) {
        GameObject* o = h.get();
        // A body and two colliders enabled together queue the same object three times; the set
        // lets only the first one rebuild it.
        if (!o || !done.insert(o).second) continue;
        // The object is always rebuilt whole. Its new proxies have new ids, so a trigger that was
        // already touching it reports it as entering again.
        removeProxiesOf(*impl_, *o);
        for (auto& p : physics_detail::buildProxies(*o, impl_->nextId)) addProxy(*impl_, std::move(p));
    }
}

// ---- the fixed step --------------------------------------------------------------------------------

void PhysicsWorld::frame(Runtime& runtime) {
    takePending();
    const double dt = runtime.clock().deltaTime();
    if (!(dt > 0)) return;  // paused
    const double h = runtime.options().fixedStep;
    // With a step of 0.02, a frame of 0.05 runs two steps and keeps 0.01; the next such frame then
    // has 0.06 and runs three.
    accumulator_ += dt;
    int n = 0;
    // A small tolerance: a frame of exactly one step must not lose it to rounding.
    while (accumulator_ >= h * (1 - 1e-9) && n < maxStepsPerFrame) {
        accumulator_ -= h;
        stepOnce(h);
        ++n;
    }
    // At the step limit, a backlog of a full step or more is dropped: with a step of 0.02, a frame
    // of 0.5 runs eight steps and forgets the other 0.34. Less than a step is kept.
    if (n == maxStepsPerFrame && accumulator_ >= h) accumulator_ = 0;
    // The tolerance can let a step take slightly more time than was there, leaving a tiny negative
    // rest.
    if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::stepOnce(double seconds) {
    // A body switched between kinematic and dynamic is rebuilt.
    for (auto& p : impl_->proxies)
        if (p->body && p->body->isKinematic != p->appliedKinematic) impl_->pending.push_back(p->object->handle());
    // The rebuilds queued above happen here, after the loop, because they add to and erase from
    // the proxy list.
    takePending();
    // Must come before writeBackBodies, which would otherwise overwrite a position set by code
    // with Bullet's old one.
    syncFromObjects(true);
    applyQueuedForces();
    // With 0 as the maximum of substeps, Bullet advances by exactly this time in one go and keeps
    // no time account of its own.
    impl_->world.stepSimulation(static_cast<btScalar>(seconds), 0, static_cast<btScalar>(seconds));
    ++steps_;
    writeBackBodies();
    // Last, because triggers are tested at the written-back positions and callbacks may change any
    // object.
    deliverTriggerEntries();
}

void PhysicsWorld::syncFromObjects(bool includeBodies) {
    for (auto& owned : impl_->proxies) {
        Proxy& p = *owned;
        const Vec3 pos = p.object->worldPosition();
        const Quat rot = p.object->worldRotation();
        // An exact comparison works because writeBackBodies records the pose it reads back from
        // the object; a body moved by Bullet alone does not look moved by code.
        if (pos == p.syncedPosition && rot == p.syncedRotation) continue;
        // The recorded pose is left as it was, so a later call that includes bodies still sees the
        // move.
        if (p.kind == ProxyKind::Body && !includeBodies) continue;
        const btTransform t = physics_detail::proxyTransform(p, pos, rot);
        btCollisionObject* co = p.collisionObject.get();
        co->setWorldTransform(t);
        if (btRigidBody* rb = p.rigidBody()) {
            // Code moved the object: a kinematic body follows, a dynamic one is teleported.
            rb->setInterpolationWorldTransform(t);
            // A sleeping body would otherwise hang at its new place without falling. Its velocity
            // is not touched.
            if (!p.appliedKinematic) rb->activate(true);
        }
        // Queries may run before the next step, so the broadphase box has to move now or they
        // would look in the old place.
        impl_->world.updateSingleAabb(co);
        p.syncedPosition = pos;
        p.syncedRotation = rot;
    }
}

// Hands over what the components queued since the last step, then clears it. When a frame runs
// several steps, only the first one gets an impulse queued before the frame.
void PhysicsWorld::applyQueuedForces() {
    const btVector3 g = toBt(gravity_);
    for (auto& owned : impl_->proxies) {
        Proxy& p = *owned;
        if (p.kind != ProxyKind::Body) continue;
        Rigidbody& b = *p.body;
        btRigidBody* rb = p.rigidBody();
        // Forces queued on a kinematic body are thrown away, so they do not all strike at once
        // when it turns dynamic later.
        if (p.appliedKinematic) {
            b.pendingImpulse_ = b.pendingVelocityChange_ = b.pendingTorqueImpulse_ = b.pendingAngularVelocityChange_ = {};
            b.pendingPointImpulses_.clear();
            b.velocitySet_ = b.angularVelocitySet_ = b.wakeRequested_ = false;
            continue;
        }
        // These settings are read from the component on each step, so changing a field takes
        // effect without a rebuild.
        rb->setGravity(b.useGravity ? g : btVector3(0, 0, 0));
        rb->setDamping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f));
        rb->setFriction(b.friction);
        rb->setRestitution(b.bounciness);
        rb->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
        const float mass = std::max(b.mass, 1e-4f);
        if (mass != p.appliedMass) {
            btVector3 inertia(0, 0, 0);
            p.shape->calculateLocalInertia(mass, inertia);
            rb->setMassProps(mass, inertia);
            rb->updateInertiaTensor();
            p.appliedMass = mass;
        }
        bool touched = b.wakeRequested_;
        // Set velocities go in before impulses and changes, whatever order code called them in: a
        // velocity of 5 set along with a change of 2 ends at 7.
        if (b.velocitySet_) {
            rb->setLinearVelocity(toBt(b.velocity_));
            touched = true;
        }
        if (b.angularVelocitySet_) {
            rb->setAngularVelocity(toBt(b.angularVelocity_));
            touched = true;
        }
        if (b.pendingImpulse_ != Vec3{}) {
            rb->applyCentralImpulse(toBt(b.pendingImpulse_));
            touched = true;
        }
        if (b.pendingVelocityChange_ != Vec3{}) {
            // Added directly, so mass plays no part, whereas an impulse is divided by it: impulse
            // 10 on mass 2 adds 5.
            rb->setLinearVelocity(rb->getLinearVelocity() + toBt(b.pendingVelocityChange_));
            touched = true;
        }
        if (b.pendingTorqueImpulse_ != Vec3{}) {
            rb->applyTorqueImpulse(toBt(b.pendingTorqueImpulse_));
            touched = true;
        }
        if (b.pendingAngularVelocityChange_ != Vec3{}) {
            rb->setAngularVelocity(rb->getAngularVelocity() + toBt(b.pendingAngularVelocityChange_));
            touched = true;
        }
        for (const auto& pi : b.pendingPointImpulses_) {
            // The queued point is in world space, but Bullet expects it relative to the centre of
            // mass. An off-centre point also makes the body spin.
            rb->applyImpulse(toBt(pi.impulse), toBt(pi.point) - rb->getCenterOfMassPosition());
            touched = true;
        }
        // Bullet does not move a sleeping body whatever its velocity. One that received nothing is
        // left alone so that it can fall asleep.
        if (touched) rb->activate(true);
        b.pendingImpulse_ = b.pendingVelocityChange_ = b.pendingTorqueImpulse_ = b.pendingAngularVelocityChange_ = {};
        b.pendingPointImpulses_.clear();
        b.velocitySet_ = b.angularVelocitySet_ = b.wakeRequested_ = false;
    }
}

void PhysicsWorld::writeBackBodies() {
    for (auto& owned : impl_->proxies) {
        Proxy& p = *owned;
        btRigidBody* rb = p.rigidBody();
        if (!rb) continue;
        Rigidbody& b = *p.body;
        b.velocity_ = fromBt(rb->getLinearVelocity());
        b.angularVelocity_ = fromBt(rb->getAngularVelocity());
        b.sleeping_ = !p.appliedKinematic && !rb->isActive();
        // A kinematic body follows its object and never the reverse, so only its velocities are
        // copied out.
        if (p.appliedKinematic) continue;
        // Takes the offset back out, turning the pose of the Bullet body into the pose of the
        // object.
        const btTransform t = rb->getWorldTransform() * p.offset.inverse();
        p.object->setWorldRotation(fromBt(t.getRotation()));
        p.object->setWorldPosition(fromBt(t.getOrigin()));
        // Read back rather than copied from t, as the object may return slightly rounded values.
        // Any difference would look like a move by code and wake the body at the next sync.
        p.syncedPosition = p.object->worldPosition();
        p.syncedRotation = p.object->worldRotation();
    }
}

// ---- trigger entries -------------------------------------------------------------------------------

namespace {
// What a trigger touches: every other proxy with a contact at or inside its surface.
struct TouchCollector : btCollisionWorld::ContactResultCallback {
    const Proxy* self;
    std::vector<std::pair<std::uint32_t, int>> found;  // proxy id, compound child
    explicit TouchCollector(const Proxy* p) : self(p) {
        // The collector filters with the trigger's own layer, so a body or character whose mask
        // leaves that layer out is not reported.
        m_collisionFilterGroup = static_cast<int>(p->group);
        m_collisionFilterMask = static_cast<int>(layers::All);
    }
    bool needsCollision(btBroadphaseProxy* bp) const override {
        if (!ContactResultCallback::needsCollision(bp)) return false;
        const Proxy* other = physics_detail::proxyOf(static_cast<btCollisionObject*>(bp->m_clientObject));
        // Colliders on the same object never trigger each other.
        if (!other || other == self || other->object == self->object) return false;
        // Two things that never move on their own never enter each other.
        return self->moves || other->moves;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports pairs that are merely close, with a positive distance; only touching
        // or overlapping ones count.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the pair either way round, so the trigger's side is looked up before
        // taking the other side's proxy and child index.
        const bool selfIsA = physics_detail::proxyOf(a->getCollisionObject()) == self;
        const Proxy* other = physics_detail::proxyOf(selfIsA ? b->getCollisionObject() : a->getCollisionObject());
        if (other) found.emplace_back(other->id, selfIsA ? indexB : indexA);
        return 0;
    }
};

void notifyObject(GameObject& o, Collider& other) {
    // Handles are gathered first because a callback may add or remove components, which would
    // upset a loop over the object itself.
    std::vector<Handle<Component>> list;
    list.reserve(o.componentCount());
    for (std::size_t i = 0; i < o.componentCount(); ++i) list.push_back(o.component(i).handle());
    for (auto& h : list) {
        Component* c = h.get();
        if (!c || !c->enabled()) continue;
        // A failing callback is logged, and the remaining components still get theirs.
        try {
            c->onTriggerEnter(other);
        } catch (const std::exception& e) {
            spdlog::error("onTriggerEnter of a component on \"{}\" failed: {}", o.name(), e.what());
        }
    }
}
}  // namespace

// Compares what each trigger touches now with its list from the last step and sends only what is
// new. Entries are all collected before the first callback runs, so callbacks cannot disturb the
// loop over the proxies.
void PhysicsWorld::deliverTriggerEntries() {
    struct Entry {
        Handle<Component> trigger, other;
    };
    std::vector<Entry> entries;
    std::unordered_map<std::uint32_t, Proxy*> byId;
    for (auto& p : impl_->proxies) byId.emplace(p->id, p.get());
    for (auto& owned : impl_->proxies) {
        Proxy& p = *owned;
        if (p.kind != ProxyKind::Trigger) continue;
        if (p.moves) {
            // A trigger riding on a body is where the body was just written back to.
            const Vec3 pos = p.object->worldPosition();
            const Quat rot = p.object->worldRotation();
            if (pos != p.syncedPosition || rot != p.syncedRotation) {
                p.collisionObject->setWorldTransform(physics_detail::proxyTransform(p, pos, rot));
                impl_->world.updateSingleAabb(p.collisionObject.get());
                p.syncedPosition = pos;
                p.syncedRotation = rot;
            }
        }
        TouchCollector cb(&p);
        impl_->world.contactTest(p.collisionObject.get(), cb);
        // Sorting groups the contacts of one proxy, lowest child first: (7,2), (3,0), (7,1)
        // becomes (3,0), (7,1), (7,2). Proxy 7 is then taken once, with child 1, and now comes out
        // sorted as the binary search needs.
        std::sort(cb.found.begin(), cb.found.end());
        std::vector<std::uint32_t> now;
        for (auto& [id, child] : cb.found) {
            if (!now.empty() && now.back() == id) continue;
            now.push_back(id);
            if (std::binary_search(p.touching.begin(), p.touching.end(), id)) continue;
            Proxy* other = byId[id];
            // Two triggers meeting make one entry, reported by the older one.
            if (other->kind == ProxyKind::Trigger && other->id < p.id) continue;
            entries.push_back({p.parts.front()->handle(), other->part(child)->handle()});
        }
        // Also holds ids that made no entry. A proxy that left drops out, so coming back counts as
        // a new entry.
        p.touching = std::move(now);
    }
    // Callbacks may move, deactivate or destroy anything; every entry is checked before it goes out.
    for (auto& e : entries) {
        auto* trigger = static_cast<Collider*>(e.trigger.get());
        auto* other = static_cast<Collider*>(e.other.get());
        if (!trigger || !other || !trigger->gameObject().activeInHierarchy() || !other->gameObject().activeInHierarchy())
            continue;
        notifyObject(trigger->gameObject(), *other);
        // The first round of callbacks may have destroyed or deactivated either side, so both
        // handles are resolved again before the other object is told.
        if ((trigger = static_cast<Collider*>(e.trigger.get())) && (other = static_cast<Collider*>(e.other.get())) &&
            other->gameObject().activeInHierarchy())
            notifyObject(other->gameObject(), *trigger);
    }
}

void PhysicsWorld::prepareQuery() {
    takePending();
    Runtime* rt = Runtime::currentOrNull();
    const std::uint64_t frame = rt ? rt->clock().frameCount() : 0;
    // Objects are synced only at the first query of a frame. Moves made after it show up at the
    // next step or in the next frame's first query.
    if (frame != lastSyncedFrame_) {
        syncFromObjects(true);
        lastSyncedFrame_ = frame;
    }
}

// ---- components ------------------------------------------------------------------------------------

namespace {
// Null when the runtime has no physics world; the callers below then do nothing.
PhysicsWorld* worldOf(const Component& c) { return c.runtime().system<PhysicsWorld>(); }
}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return getComponent<Rigidbody>(); }

void Collider::refresh() {
    if (PhysicsWorld* w = worldOf(*this)) w->refresh(*this);
}

void Collider::onEnable() {
    if (PhysicsWorld* w = worldOf(*this)) w->enter(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = worldOf(*this)) w->leave(*this);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = worldOf(*this)) w->enter(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* w = worldOf(*this)) w->leave(*this);
}

}  // namespace engine
