#pragma once
// Where sounds are heard from: put one on the camera the player looks through. The first enabled
// listener in the order they were enabled is the one used; its place and facing are taken in the
// audio slot, after cameras have followed their targets.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    float volume = 1;  // the master volume of everything heard

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
