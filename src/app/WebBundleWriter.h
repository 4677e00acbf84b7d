#pragma once
// The browser build of a released game: one folder "<game>-web" holding the page (index.html),
// the browser program (forgeon-web.js, forgeon-web.wasm, and forgeon-web.data with its fonts) and
// the game's data package (game.js and game.data, in emscripten's file-packager form, holding the
// asset folder a Linux bundle carries as /game/share/forgeon), packed as "<folder>.tar.gz" for
// download. The same files stay unpacked in outFolder/play, each with a gzip twin (<file>.gz),
// for the service to serve at /play/<id>/.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/BundleWriter.h"
#include "engine/core/Result.h"

namespace forgeon::app {

struct WebPlayer {
    std::filesystem::path folder;        // the web preset's output: index.html, forgeon-web.*
    std::filesystem::path filePackager;  // emscripten's tools/file_packager.py
    // FORGEON_WEB_PLAYER and FORGEON_FILE_PACKAGER when set; else the web preset's build folder of
    // this source tree and Debian's emscripten.
    static WebPlayer fromEnvironment();
};

class WebBundleWriter {
public:
    // The files a page of the browser build is made of, in the order the page loads them.
    static constexpr std::array<std::string_view, 6> kPageFiles{
        "index.html", "game.js", "game.data", "forgeon-web.js", "forgeon-web.wasm", "forgeon-web.data"};
    // The folder below outFolder that holds the served files.
    static constexpr std::string_view kPlayFolder = "play";

    // "<game>-web", the game name in its file-name-safe form.
    static std::string bundleName(std::string_view gameName);

    // Writes outFolder/<bundle name>.tar.gz and outFolder/play; returns the archive's path.
    static engine::Result<std::filesystem::path> write(const BundleInputs& inputs, const WebPlayer& player);
};

}  // namespace forgeon::app
