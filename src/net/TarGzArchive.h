#pragma once
// A folder as a gzip-compressed tar archive (POSIX ustar, written by libarchive), the form desktop
// bundles travel in: `tar xzf` unpacks it anywhere. Only what a bundle needs: folders and regular
// files, with their executable bit. The archive is written under a temporary name beside the target and renamed
// over it once complete, so a failed write leaves no half archive and keeps an earlier one.

#include <filesystem>
#include <string>

namespace forgeon::net {

class TarGzArchive {
public:
    // zlib levels: 1 is fastest, 9 smallest.
    static constexpr int kDefaultLevel = 6;

    // Packs `folder` and everything below it into `archive`, every entry named below the folder's
    // own name ("Game-linux-x86_64/bin/forgeon"), folders before their contents, names in byte
    // order. Returns "" or the reason it failed. Symbolic links are refused: a bundle holds none.
    static std::string packFolder(const std::filesystem::path& folder, const std::filesystem::path& archive,
                                  int level = kDefaultLevel);
};

}  // namespace forgeon::net
