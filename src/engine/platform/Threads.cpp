/*
 * Picks the async policy: work starts without waiting for get.
 */
#include "engine/platform/Threads.h"

namespace engine {

std::launch besideFramesLaunch() { return std::launch::async; }

}  // namespace engine
