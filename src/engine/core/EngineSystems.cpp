// The engine systems every runtime starts with, in the order they run within a slot.
#include "engine/core/EngineSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void addDefaultSystems(Runtime& runtime) {
    runtime.addSystem(std::make_unique<PhysicsWorld>());
}

}  // namespace engine
