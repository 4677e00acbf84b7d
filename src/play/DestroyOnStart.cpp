/*
 * Asks the runtime to destroy the component's own object on start.
 */
#include "play/DestroyOnStart.h"

#include "engine/core/Runtime.h"

namespace forgeon::play {

void DestroyOnStart::start() { runtime().destroy(gameObject()); }

}  // namespace forgeon::play
