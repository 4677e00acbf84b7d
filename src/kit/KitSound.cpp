/*
 * Plays a named clip once, either through an object's own AudioSource or through a temporary
 * object placed at a point. Both ways look the clip up before creating anything, so an empty or
 * unknown name returns false and leaves the scene unchanged.
 */
#include "kit/KitSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "kit/KitEffects.h"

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

bool KitSound::playAt(engine::Vec3 where, std::string_view clipName, float volume) {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt || clipName.empty()) return false;
    auto clip = rt->resources().sound(clipName);
    if (!clip) return false;
    engine::GameObject& o = rt->createObject("SoundAt");
    o.transform.position = where;
    auto& source = o.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    // The length is read here because the next statement moves the clip away; a 0.5 second clip
    // gives a life of 0.6.
    o.addComponent<TimedEffect>().lifeSeconds = static_cast<float>(clip->length()) + 0.1f;
    source.playOneShot(std::move(clip), volume);
    return true;
}

}  // namespace kit
