/*
 * Configures the engine's folders first and moves the journal and backup folders only if that
 * succeeded; a failed move is logged as a warning and the returned status stays successful.
 */
#include "app/ProgramFolders.h"

#include <spdlog/spdlog.h>

#include "net/DataBackup.h"
#include "storage/EditJournal.h"

namespace forgeon::app {

engine::FolderStatus configureProgramFolders(const engine::FolderOptions& options) {
    engine::FolderStatus status = engine::Folders::configure(options);
    if (!status) return status;
    for (const std::string& problem : engine::Folders::moveIntoStateFolder(
             {forgeon::storage::EditJournal::kFolderName, forgeon::net::DataBackup::kFolderName}))
        spdlog::warn("folders: {}", problem);
    return status;
}

}  // namespace forgeon::app
