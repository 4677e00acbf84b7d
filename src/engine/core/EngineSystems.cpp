// The engine systems every runtime starts with, in the order they run within a slot.
#include "engine/core/EngineSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

void addDefaultSystems(Runtime& /*runtime*/) {}

}  // namespace engine
