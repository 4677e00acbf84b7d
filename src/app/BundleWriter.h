#pragma once
// The released-game bundle of docs/released-bundle.md: one folder "<game>-linux-x86_64" holding
// the launcher `play`, this program (debug sections stripped), its asset folder with the
// catalogue carrying the game (`downloadedGameData`), and the game's general-settings text
// resources and icon picture, packed as "<folder>.tar.gz".

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace forgeon::app {

struct BundleInputs {
    std::filesystem::path gameFolder;  // a checked game: its package reads
    std::string uniqueId;
    std::string gameName;
    std::filesystem::path program;      // the application to ship (this program)
    std::filesystem::path assetFolder;  // the asset folder to ship
    std::filesystem::path workFolder;   // private scratch space; the bundle folder is staged here
    std::filesystem::path outFolder;    // where the archive goes
    int compressionLevel = 6;
};

class BundleWriter {
public:
    // "<game>-linux-x86_64", the game name in its file-name-safe form (safeFileNamePart of
    // app/ReleasedBundle.h, the one the released run names its folders with).
    static std::string bundleName(std::string_view gameName);

    // Writes outFolder/<bundle name>.tar.gz (through a temporary name) and returns its path.
    static engine::Result<std::filesystem::path> write(const BundleInputs& inputs);

    // The released game's asset folder below `share` (share/forgeon of a bundle): the shipped
    // assets, the catalogue carrying the game, and the game's settings resources and icon.
    static engine::Status writeGameAssets(const BundleInputs& inputs, const std::filesystem::path& share);

    // The program at `from` copied to `to` without its debug sections (objcopy --strip-debug,
    // else strip --strip-debug, run without a shell; a plain copy when neither tool exists).
    static engine::Status copyStripped(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace forgeon::app
