#include "engine/platform/Threads.h"

namespace engine {

// The page has no threads: the work runs when it is first waited for.
std::launch besideFramesLaunch() { return std::launch::deferred; }

}  // namespace engine
