/*
 * Looks the clip up in the runtime's resources and plays it once through the object's AudioSource;
 * a source added here gets playOnAwake off, so adding it starts nothing.
 */
#include "kit/KitSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace kit {

bool KitSound::play(engine::GameObject& from, std::string_view clipName, float volume) {
    if (clipName.empty()) return false;
    auto clip = from.runtime().resources().sound(clipName);
    if (!clip) return false;
    auto* source = from.getComponent<engine::AudioSource>();
    if (!source) {
        source = &from.addComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    source->playOneShot(std::move(clip), volume);
    return true;
}

}  // namespace kit
