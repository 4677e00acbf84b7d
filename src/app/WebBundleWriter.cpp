/*
 * Builds the browser download of a game and its served copy from one folder in the work area.
 * write() fills that folder with the page's fixed files from the player build, has BundleWriter
 * lay out the game's assets beside it and packs those into it with emscripten's packager. Only
 * then is the folder complete, so the archive is made from it next, and the served files with
 * their gzip twins come last. The first step that reports a failure ends the run with its reason,
 * and what earlier steps wrote stays.
 */
#include "app/WebBundleWriter.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/ReleasedBundle.h"
#include "app/ToolProcess.h"
#include "net/TarGzArchive.h"

namespace forgeon::app {
namespace {

namespace fs = std::filesystem;
using R = engine::Result<fs::path>;

constexpr std::string_view kPlatformSuffix = "-web";
// These two are made by packData() for each game, so write() skips them when it copies from the
// player build; the spelling must match the entries in kPageFiles.
constexpr const char* kDataPackage = "game.data";
constexpr const char* kDataLoader = "game.js";
// Where the page's program looks for the released game (its --released folder).
constexpr const char* kGameMount = "/game/share";

// A variable set to the empty text counts as unset and gives the fallback.
std::string fromEnvironment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

engine::Status gzipTwin(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return engine::Status::failure("cannot read " + file.string());
    const fs::path twin = file.string() + ".gz";
    gzFile out = gzopen(twin.c_str(), "wb9");
    if (!out) return engine::Status::failure("cannot create " + twin.string());
    // gzwrite returns 0 for a failure and also for zero bytes, so an empty file skips the call and
    // still gets a valid, empty twin.
    const bool written = bytes.empty() || gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())) > 0;
    // gzclose stands first so that it runs even after a failed write; it flushes the last
    // compressed data, so its result counts too.
    if (gzclose(out) != Z_OK || !written) return engine::Status::failure("cannot write " + twin.string());
    return {};
}

// The game's asset folder as emscripten's data package (game.data with its loader game.js).
engine::Status packData(const fs::path& shareParent, const fs::path& root, const WebPlayer& player) {
    std::string why;
    // The part after @ is the path inside the page: share/forgeon in the work folder appears there
    // as /game/share/forgeon.
    const std::vector<std::string> args{"python3",
                                        player.filePackager.string(),
                                        (root / kDataPackage).string(),
                                        "--preload",
                                        shareParent.string() + "@" + kGameMount,
                                        "--js-output=" + (root / kDataLoader).string()};
    switch (ToolProcess::run(args, why)) {
        case ToolRun::Done: return {};
        case ToolRun::Missing: return engine::Status::failure("python3 is needed to pack the game's data for a browser");
        case ToolRun::Failed: return engine::Status::failure("the game's data could not be packed: " + why);
    }
    return {};
}

}  // namespace

WebPlayer WebPlayer::fromEnvironment() {
    WebPlayer player;
    // The app:: prefix picks the helper above; the bare name would find this member function,
    // which takes no arguments.
    player.folder = app::fromEnvironment("FORGEON_WEB_PLAYER", std::string(FORGEON_SOURCE_DIR) + "/build/web/src");
    player.filePackager =
        app::fromEnvironment("FORGEON_FILE_PACKAGER", "/usr/share/emscripten/tools/file_packager.py");
    return player;
}

std::string WebBundleWriter::bundleName(std::string_view gameName) {
    return safeFileNamePart(gameName) + std::string(kPlatformSuffix);
}

R WebBundleWriter::write(const BundleInputs& in, const WebPlayer& player) {
    const std::string name = bundleName(in.gameName);
    const fs::path root = in.workFolder / name;
    const fs::path share = in.workFolder / "game" / "share";
    std::error_code ec;
    // Leftovers of an earlier build would otherwise be packed into the archive with the new files.
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    if (ec) return R::failure("cannot create " + root.string() + ": " + ec.message());
    for (std::string_view file : kPageFiles) {
        if (file == kDataPackage || file == kDataLoader) continue;
        fs::copy_file(player.folder / file, root / file, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return R::failure("the browser build is missing " + (player.folder / file).string() +
                              " (scripts/build-web.sh makes it; FORGEON_WEB_PLAYER names another)");
    }
    if (auto s = BundleWriter::writeGameAssets(in, share / "forgeon"); !s) return R::failure(s.error());
    if (auto s = packData(share, root, player); !s) return R::failure(s.error());

    const fs::path archive = in.outFolder / (name + ".tar.gz");
    if (std::string err = net::TarGzArchive::packFolder(root, archive, in.compressionLevel); !err.empty())
        return R::failure(err);
    const fs::path play = in.outFolder / kPlayFolder;
    fs::remove_all(play, ec);
    fs::create_directories(play, ec);
    if (ec) return R::failure("cannot create " + play.string() + ": " + ec.message());
    for (std::string_view file : kPageFiles) {
        fs::copy_file(root / file, play / file, fs::copy_options::overwrite_existing, ec);
        if (ec) return R::failure("cannot copy " + std::string(file) + " into " + play.string() + ": " + ec.message());
        if (auto s = gzipTwin(play / file); !s) return R::failure(s.error());
    }
    return archive;
}

}  // namespace forgeon::app
