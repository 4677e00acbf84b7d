/*
 * Creates effects from registered templates and scales them over their short life until they
 * destroy their own object.
 */
#include "kit/KitEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace kit {

engine::GameObject* effects::spawn(std::string_view templateName, engine::Vec3 where, engine::GameObject* parent,
                                  engine::Quat turn) {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    const engine::Template* t = rt ? rt->resources().findTemplate(templateName) : nullptr;
    // A missing runtime or template is a normal case, so callers must check for nullptr.
    if (!t) return nullptr;
    engine::GameObject& effect = rt->instantiate(*t, where, turn);
    if (parent) effect.setParent(parent, engine::ParentKeep::World);
    return &effect;
}

// Sets the starting size before the first update has aged the effect.
void TimedEffect::start() { gameObject().transform.scale = baseScale * startScale; }

void TimedEffect::update() {
    age_ += engine::Time::deltaTime();
    if (age_ >= lifeSeconds) {
        runtime().destroy(gameObject());
        return;
    }
    // An age of 0.05 in a life of 0.1 gives 0.5, halfway between the two scales.
    const float t = lifeSeconds > 0 ? age_ / lifeSeconds : 1;
    gameObject().transform.scale = baseScale * engine::lerp(startScale, endScale, t);
}

}  // namespace kit
