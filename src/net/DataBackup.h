#pragma once
// Dated backups of the data folder, kept in the state folder's "backups" folder, taken
// before anything that deletes game files (a logout, a level deletion, an import). The ten
// newest are kept. A backup is a zip of the data folder's files and comes back through the same
// distrustful unpacker as any archive from outside.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace forgeon::net {

class DataBackup {
public:
    static constexpr std::size_t kKept = 10;
    static constexpr std::string_view kFolderName = "backups";
    static constexpr std::string_view kNamePrefix = "forgeon-data-";

    // Packs every file of the data folder into a new dated backup and drops the oldest beyond
    // the ten newest. The backup's path, or why none could be made.
    static engine::Result<std::filesystem::path> backupDataFolder();

    // Packs those of the named data-folder files that exist into a new dated backup, stored as
    // they are instead of deflated: taken before an import replaces exactly these files, so it
    // costs a copy of what the import replaces, and restoring it undoes the import as a backup
    // of the whole folder would. An empty path when none of them exists (nothing to lose).
    static engine::Result<std::filesystem::path> backupDataFiles(const std::vector<std::string>& names);

    // The backups, oldest first.
    static std::vector<std::filesystem::path> list();

    // Brings the files of `backup` back into the data folder, replacing files of the same
    // names and leaving others. Refuses what the unpacker refuses (damage, bombs).
    static engine::Status restore(const std::filesystem::path& backup);

    // Moves every regular file found below `staging` into `target` under its bare name (the
    // last step of restoring and importing).
    static engine::Status moveFilesInto(const std::filesystem::path& staging, const std::filesystem::path& target);

    static std::filesystem::path folder();
};

}  // namespace forgeon::net
