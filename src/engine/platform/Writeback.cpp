/*
 * Starts the write through sync_file_range and ignores its result.
 */
#include "engine/platform/Writeback.h"

#include <fcntl.h>

namespace engine {

void startWriteback(int fd, off_t length) { ::sync_file_range(fd, 0, length, SYNC_FILE_RANGE_WRITE); }

}  // namespace engine
