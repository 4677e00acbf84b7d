#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioListener::onEnable() { runtime().audio().add(*this); }

void AudioListener::onDisable() { runtime().audio().remove(*this); }

}  // namespace engine
