#pragma once
// The runtime's physics world on Bullet, rebuilt with every scene. Colliders and bodies enter it
// when enabled and leave when disabled or destroyed; the world reads their fields when they enter.
//
// Each frame, in the physics slot, it runs as many fixed steps (the runtime's fixed step) as the
// frame's game time holds, none while paused. A step: objects moved by code carry their static,
// trigger and kinematic colliders along (and teleport dynamic bodies); queued forces apply; Bullet
// steps; dynamic bodies write their position and rotation back; trigger entries are delivered.
// Everything runs in a fixed order, so the same inputs give the same positions, bit for bit.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current runtime's world; throws std::logic_error when it has none.
    static PhysicsWorld& current();

    FrameSlot slot() const override { return FrameSlot::Physics; }
    void frame(Runtime& runtime) override;
    void sceneCleared(Runtime& runtime) override;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g) { gravity_ = g; }
    // At most this many fixed steps per frame; a longer frame's rest is dropped, not owed.
    int maxStepsPerFrame = 8;
    std::uint64_t stepCount() const { return steps_; }
    // Bullet collision objects in the world (after pending entries are taken in).
    std::size_t objectCount();

    // Runs one fixed step of `seconds` now (tests and tools; frame() calls it).
    void stepOnce(double seconds);

    // ---- used by the components ----
    void enter(Collider& c);
    void leave(Collider& c);
    void enter(Rigidbody& b);
    void leave(Rigidbody& b);
    void refresh(Collider& c);
    std::uint32_t moveCharacter(CharacterController& cc, Vec3 displacement, bool& grounded);

    // ---- queries (Physics.h) ----
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter,
                 std::vector<RaycastHit>& hits, bool nearestOnly);
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, const QueryFilter& filter,
                    std::vector<RaycastHit>& hits, bool nearestOnly);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, const QueryFilter& filter);

    // The Bullet side (PhysicsWorldImpl.h; internal to physics).
    struct Impl;

private:
    // Takes in colliders and bodies enabled since the last call, rebuilding their objects' entries.
    void takePending();
    // Carries objects moved by code into the world (static, trigger, kinematic and teleported bodies).
    void syncFromObjects(bool includeBodies);
    void applyQueuedForces();
    void writeBackBodies();
    void deliverTriggerEntries();
    // Before a query: pending entries in, and objects moved since the last look carried along once a frame.
    void prepareQuery();

    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    double accumulator_ = 0;
    std::uint64_t steps_ = 0;
    std::uint64_t lastSyncedFrame_ = ~0ull;
};

}  // namespace engine
