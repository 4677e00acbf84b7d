#pragma once
// Starting a file's way to disk without waiting for it, so a later sync finds little left to do.
// Only a hint: where the system has no such call (the browser build) it does nothing.

#include <sys/types.h>

namespace engine {

// Starts writeback of the first `length` bytes of `fd` (0: the whole file).
void startWriteback(int fd, off_t length);

}  // namespace engine
