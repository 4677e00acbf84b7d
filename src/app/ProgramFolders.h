#pragma once
// The program's folders for one run: configured from the options, with the state an earlier
// version kept in the configuration folder (undo journals, data backups) moved over to the
// state folder ($XDG_STATE_HOME/forgeon) at the first start that finds it there.

#include "engine/platform/Folders.h"

namespace forgeon::app {

// Configures the folders; a failure leaves the earlier configuration. Entries that could not be
// moved stay where they were, each logged.
engine::FolderStatus configureProgramFolders(const engine::FolderOptions& options);

}  // namespace forgeon::app
