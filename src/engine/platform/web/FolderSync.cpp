#include "engine/platform/FolderSync.h"

#include <emscripten.h>

namespace engine {

// The page (its shell script) mounts the persistent folders and defines forgeonPersist, which
// saves them into IndexedDB, one save at a time with another queued behind it when writes arrive
// during a save, so the last write is always saved.
void syncFolder(const std::filesystem::path&) {
    EM_ASM({
        if (typeof Module.forgeonPersist === "function") Module.forgeonPersist();
    });
}

}  // namespace engine
