#include "kit/Grenade.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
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
    return *g;
}

void Grenade::start() { explodeAt_ = engine::Time::timeAsDouble() + fuseSeconds; }

void Grenade::update() {
    if (exploded_) return;
    const float dt = engine::Time::deltaTime();
    if (!resting_ && dt > 0) {
        engine::Vec3 from = gameObject().worldPosition();
        velocity.y -= gravity * dt;
        engine::Vec3 step = velocity * dt;
        float length = step.length();
        if (auto hit = KitWorld::raycast(from, step, length, kSolidLayers, &gameObject())) {
            // Rests just off the surface it met.
            gameObject().setWorldPosition(hit->point - step.normalized() * 0.05f);
            velocity = {};
            resting_ = true;
        } else {
            engine::Vec3 to = from + step;
            // A short step can end just inside the ground, where a ray no longer sees it; a look
            // down from above the step catches that.
            auto ground = KitWorld::groundBelow(to, std::max(from.y, to.y) + 0.05f, &gameObject());
            if (ground && to.y <= *ground) {
                to.y = *ground + 0.05f;
                velocity = {};
                resting_ = true;
            }
            gameObject().setWorldPosition(to);
        }
    }
    if (engine::Time::timeAsDouble() + 1e-9 >= explodeAt_) {
        exploded_ = true;
        Blast::explode(gameObject().worldPosition(), blastRadius, blastDamage, &gameObject());
        engine::destroy(gameObject());
    }
}

}  // namespace kit
