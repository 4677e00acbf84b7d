/*
 * Keeps zip copies of the data folder's files and puts them back. Both backup calls choose their
 * files and hand them to writeBackup, which names the archive by UTC time, packs it and then
 * prunes in the order list() gives. Restoring unpacks into a staging folder inside the data
 * folder, and moveFilesInto renames the files into place only when unpacking reported no error.
 * File names are the only record of age here, so the stamp's layout, the prefix and the sort must
 * change together.
 */
#include "net/DataBackup.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"
#include "net/ZipArchive.h"

namespace forgeon::net {
namespace fs = std::filesystem;

namespace {

// forgeon-data-20261224-001502-123.zip: sorts by time, and two backups in one second differ.
std::string datedName() {
    // One clock reading feeds both the seconds and the milliseconds; two readings could straddle a
    // second and give a name that sorts out of order.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char millis[8];
    // Zero padding keeps text order equal to time order: 7 ms becomes -007 and sorts before -123,
    // while a plain -7 would sort after it.
    std::snprintf(millis, sizeof millis, "-%03d", static_cast<int>(ms));
    return std::string(DataBackup::kNamePrefix) + stamp + millis + ".zip";
}

}  // namespace

fs::path DataBackup::folder() { return engine::Folders::stateFolder() / std::string(kFolderName); }

std::vector<fs::path> DataBackup::list() {
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Pruning deletes from this list, so a file without the prefix and the .zip ending must
        // not get in.
        if (name.rfind(kNamePrefix, 0) == 0 && it->path().extension() == ".zip") found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

namespace {

// Writes `files` into a new dated backup and drops the oldest beyond the ten newest.
engine::Result<fs::path> writeBackup(const std::vector<fs::path>& files, ZipArchive::Compression compression) {
    using R = engine::Result<fs::path>;
    std::error_code ec;
    const fs::path folder = DataBackup::folder();
    fs::create_directories(folder, ec);
    if (ec) return R::failure("cannot create " + folder.string() + ": " + ec.message());
    fs::path target = folder / datedName();
    for (int n = 1; fs::exists(target); ++n) target = folder / (target.stem().string() + "-" + std::to_string(n) + ".zip");
    // Packing comes before pruning, so a failed pack returns here and costs no older backup.
    if (std::string error = ZipArchive::packFiles(files, target, false, {}, compression); !error.empty())
        return R::failure(error);
    const auto all = DataBackup::list();
    // Adding on the left avoids an unsigned wrap below zero: with 3 backups 0 + 10 < 3 is false
    // and nothing goes, with 12 the entries 0 and 1 go.
    for (std::size_t i = 0; i + DataBackup::kKept < all.size(); ++i) fs::remove(all[i], ec);
    spdlog::info("data folder backed up to {} ({} files)", target.string(), files.size());
    return target;
}

}  // namespace

engine::Result<fs::path> DataBackup::backupDataFolder() {
    using R = engine::Result<fs::path>;
    std::error_code ec;
    std::vector<fs::path> files;
    const fs::path data = engine::Folders::dataFolder();
    for (auto it = fs::directory_iterator(data, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // The type check has its own error code, so trouble with one entry skips that entry, while
        // ec stays reserved for the listing itself, which fails the whole backup.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || engine::Folders::isReservedName(it->path().filename().string())) continue;
        files.push_back(it->path());
    }
    if (ec) return R::failure("cannot list " + data.string() + ": " + ec.message());
    return writeBackup(files, ZipArchive::Compression::Deflate);
}

engine::Result<fs::path> DataBackup::backupDataFiles(const std::vector<std::string>& names) {
    const fs::path data = engine::Folders::dataFolder();
    std::vector<fs::path> files;
    for (const auto& name : names) {
        std::error_code ec;
        if (fs::is_regular_file(data / name, ec)) files.push_back(data / name);
    }
    if (files.empty()) return fs::path();
    return writeBackup(files, ZipArchive::Compression::Store);
}

engine::Status DataBackup::moveFilesInto(const fs::path& staging, const fs::path& target) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(staging, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc) && !engine::AtomicFile::isTemporaryName(it->path().filename().string()))
            files.push_back(it->path());
    }
    if (ec) return engine::Status::failure("cannot list " + staging.string() + ": " + ec.message());
    // The list is complete before the first rename, so moving files out does not disturb the walk
    // over staging.
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        if (engine::Folders::isReservedName(name)) continue;
        // Subfolders are flattened: staging/a/x.dat lands as target/x.dat. The first failure ends
        // the loop, and files already moved stay in target.
        fs::rename(file, target / name, ec);
        if (ec) return engine::Status::failure("cannot move " + name + " into " + target.string() + ": " + ec.message());
    }
    return engine::Status::success();
}

engine::Status DataBackup::restore(const fs::path& backup) {
    if (!fs::is_regular_file(backup)) return engine::Status::failure(backup.string() + " is not a backup file");
    const fs::path data = engine::Folders::dataFolder();
    // Unpacked beside the data folder's files, so the moves are renames on one file system.
    const fs::path staging = data / (".forgeon-restore-" + std::to_string(::getpid()));
    std::error_code ec;
    // A run that ended early may have left a folder under the same process number; its files would
    // be moved in along with this backup's.
    fs::remove_all(staging, ec);
    const auto unpacked = ZipArchive::unpack(backup, staging);
    engine::Status status = unpacked.error.empty()
                                ? moveFilesInto(staging, data)
                                : engine::Status::failure("cannot restore " + backup.string() + ": " + unpacked.error);
    fs::remove_all(staging, ec);
    return status;
}

}  // namespace forgeon::net
