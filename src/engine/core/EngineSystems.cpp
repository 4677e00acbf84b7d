// The engine systems every runtime starts with, in the order they run within a slot.
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/PointerInput.h"
#include "engine/world/WorldPick.h"

namespace engine {

void addDefaultSystems(Runtime& runtime) {
    setWorldPicker(&pickWorld);
    runtime.addSystem(std::make_unique<EscapeDismissal>());
    runtime.addSystem(std::make_unique<PhysicsWorld>());
    runtime.addSystem(std::make_unique<NavigationWorld>());
    runtime.addSystem(std::make_unique<AnimationSystem>());
    auto& audio = static_cast<AudioSystem&>(runtime.addSystem(std::make_unique<AudioSystem>()));
    // Headless runs stay silent; a window opens the sound device unless told not to.
    if (!runtime.options().headless && runtime.options().sound) audio.openDevice();
}

}  // namespace engine
