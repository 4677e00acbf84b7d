#pragma once
// The kit's sounds: a clip of the built-in resources ("shot_pistol", "reload", "pickup", ...)
// played once from an object, through its AudioSource (added when it has none), or from a place
// in the world (a shot's impact), through a short-lived object there. Every kit sound is heard
// from where it happens. A missing clip plays nothing; the sound's playing state is observable
// also in headless runs.

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace kit {

class KitSound {
public:
    // False when the name is empty or no such clip exists.
    static bool play(engine::GameObject& from, std::string_view clipName, float volume = 1);
    // The same from a point; the object "SoundAt" it plays from goes when the clip has played.
    static bool playAt(engine::Vec3 where, std::string_view clipName, float volume = 1);
};

}  // namespace kit
