#pragma once
// Work that may run beside the frames: on a thread of its own where the platform has threads, and
// at its first wait where it has none (a browser page built without shared memory starts no thread,
// so an asynchronous launch there would never run and its waiter would never wake).

#include <future>

namespace engine {

// The launch policy for such work; a caller only ever waits on the result (wait/get), never polls
// it with wait_for, so either policy gives the same outcome.
std::launch besideFramesLaunch();

}  // namespace engine
