#include "engine/platform/Writeback.h"

namespace engine {

// The browser's file system lives in memory until it is saved as a whole: nothing to start.
void startWriteback(int, off_t) {}

}  // namespace engine
