/*
 * Enters the listener in its runtime's audio system on enable and takes it out on disable.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioListener::onEnable() { AudioSystem::of(runtime()).add(*this); }

void AudioListener::onDisable() { AudioSystem::of(runtime()).remove(*this); }

}  // namespace engine
