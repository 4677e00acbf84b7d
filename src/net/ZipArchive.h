#pragma once
// The game archive: a zip (deflate, default level) of the files lying directly in a folder, and
// the matching unpacker that gathers a game's files from such an archive.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "net/UnpackLimits.h"

namespace forgeon::net {

class ZipArchive {
public:
    // Told how many of the packed files' bytes have gone into the archive so far, of how many.
    using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

    // Entry name for a file: the full path less its root (drive letter, colon and backslash;
    // leading slashes), backslashes turned into slashes.
    static std::string entryName(const std::filesystem::path& file);

    // File names that make a file part of a game, in the order they are tested.
    static const std::vector<std::string>& gameFileFragments();

    // Packs every file directly in `folder` (subfolders, the data folder's housekeeping files and
    // the archive itself excepted) into `folder`/`archiveName`, replacing it. Returns "" or the
    // reason it failed; on failure an earlier archive of that name is left as it was. Files are
    // read while the archive is written, a block at a time, so memory stays the same whatever
    // the folder holds.
    static std::string pack(const std::filesystem::path& folder, const std::string& archiveName,
                            const Progress& progress = {});

    // How entries are written: deflated (the game archive), or stored as they are where the time
    // matters more than the room (a backup taken while the user waits).
    enum class Compression { Deflate, Store };

    // Packs the given files (any folder) into `archive`, each entry named by the file's bare
    // name, replacing `archive` only once it is complete. Returns "" or the reason it failed.
    static std::string packFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& archive,
                                 bool fullPathNames = false, const Progress& progress = {},
                                 Compression compression = Compression::Deflate);

    struct UnpackResult {
        bool completeGame = false;  // a gathered path contains "GAME_COMPLETE"
        std::string error;          // "" when the archive was read and every move succeeded
        // Entries left out because they would land outside the target ("../x", "/etc/x"): a
        // caller that must take an archive whole refuses it when there is any.
        std::vector<std::string> escapingEntries;
    };
    // Extracts below `target` (entries that would land outside it are skipped), then moves the
    // game's files found anywhere below `target` directly into it. Entries stream to disk and
    // replace their files only once all are whole. An archive beyond `limits` is refused before
    // anything is written (or, when its declarations lied, as soon as the bytes show it), and
    // nothing of it stays; a damaged one keeps the entries read before the damage.
    static UnpackResult unpack(const std::filesystem::path& archive, const std::filesystem::path& target,
                               const UnpackLimits& limits = {});
};

}  // namespace forgeon::net
