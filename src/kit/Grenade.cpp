#include "kit/Grenade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/Blast.h"
#include "kit/KitWorld.h"

namespace kit {

Grenade& Grenade::spawn(engine::Runtime& runtime, engine::Vec3 position, engine::Vec3 v, const std::string& name) {
    const engine::Template* t = name.empty() ? nullptr : runtime.resources().findTemplate(name);
    engine::GameObject& o = t ? runtime.instantiate(*t, position, engine::Quat::identity())
                              : runtime.createObject("Grenade");
    o.setWorldPosition(position);
    Grenade* g = o.getComponent<Grenade>();
    if (!g) g = &o.addComponent<Grenade>();
    g->velocity = v;
    if (!o.getComponent<engine::Rigidbody>()) {
        // A small heavy ball that bounces a little and slides to a stop (a rolling ball would
        // run on across flat ground, since contacts alone do not brake rolling).
        auto& c = o.addComponent<engine::Collider>();
        c.shape = engine::ColliderShape::Sphere;
        c.radius = 0.07f;
        c.layer = engine::layers::Projectile;
        c.blocksNavigation = false;
        auto& body = o.addComponent<engine::Rigidbody>();
        body.mass = 0.4f;
        body.friction = 0.9f;
        body.bounciness = 0.15f;
        body.drag = 0.05f;
        body.freezeRotation = true;
        body.collisionMask = kSolidLayers;
        body.addForce(v, engine::ForceMode::VelocityChange);
    }
    return *g;
}

void Grenade::start() { explodeAt_ = engine::Time::timeAsDouble() + fuseSeconds; }

void Grenade::explode() {
    exploded_ = true;
    Blast::explode(gameObject().worldPosition(), blastRadius, blastDamage, &gameObject(), "explosion_grenade");
    engine::destroy(gameObject());
}

void Grenade::update() {
    if (exploded_) return;
    if (auto* body = getComponent<engine::Rigidbody>()) {
        // The physics world moves it; it rests once it has all but stopped.
        velocity = body->velocity();
        // On the ground it slides to a stop within about half a second.
        const engine::Vec3 at = gameObject().worldPosition();
        const float dt = engine::Time::deltaTime();
        auto ground = KitWorld::groundBelow(at, at.y + 0.05f, &gameObject());
        if (dt > 0 && ground && at.y - *ground < 0.12f && std::fabs(velocity.y) < 0.5f) {
            const float keep = std::max(0.0f, 1.0f - 6.0f * dt);
            body->setVelocity({velocity.x * keep, velocity.y, velocity.z * keep});
        }
        resting_ = body->isSleeping() || velocity.length() < 0.05f;
    }
    if (engine::Time::timeAsDouble() + 1e-9 >= explodeAt_) explode();
}

}  // namespace kit
