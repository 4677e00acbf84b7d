/*
 * Stages a released game as a folder tree below the work folder, then packs that tree into one
 * .tar.gz. BundleWriter::write drives the helpers in an order that matters: program and assets are
 * staged first, then the copied catalogue is replaced by one that carries the game, and the
 * libraries and the menu icon come later because they are worked out from the staged program and
 * assets. The helpers report failure through a Status or Result, and write stops at the first
 * failure it is handed.
 */
#include "app/BundleWriter.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/BundleLibraries.h"
#include "app/DesktopEntry.h"
#include "app/ReleasedBundle.h"
#include "app/ToolProcess.h"
#include "engine/platform/AtomicFile.h"
#include "net/TarGzArchive.h"
#include "released/GameIconChoice.h"
#include "storage/CatalogueLoader.h"
#include "storage/DictionaryCodec.h"
#include "storage/GameFileNames.h"

namespace forgeon::app {
namespace {

namespace fs = std::filesystem;
using storage::GameFileNames;
using GameWide = storage::GameFileNames::GameWide;

constexpr std::string_view kPlatformSuffix = "-linux-x86_64";
// The folder comes from $0 through cd and pwd, so `play` can be started from any directory. exec
// replaces the shell, so the game's exit status and signals are its own, and the quoted "$@" keeps
// an argument with spaces in one piece.
constexpr const char* kLauncher =
    "#!/bin/sh\n"
    "# Runs the released game in this folder; every option is passed on (--headless, --script FILE,\n"
    "# --data-dir DIR, --config-dir DIR, --window WxH).\n"
    "here=$(cd \"$(dirname \"$0\")\" && pwd)\n"
    "exec \"$here/bin/forgeon\" --released \"$here\" \"$@\"\n";

// The general-settings text resources a bundle carries, when the game has them.
constexpr GameWide kSettingResources[] = {GameWide::Description, GameWide::FacebookPage, GameWide::IconCode,
                                          GameWide::LevelsIntro, GameWide::SupportMail, GameWide::TwitterPage,
                                          GameWide::WebUrl};

// Merges the contents of `from` into `to`: files of the same name are replaced, and others already
// in `to` stay. One error code serves both steps, so a folder that cannot be created skips the
// copy and is reported by the same message.
engine::Status copyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (!ec) fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return engine::Status::failure("cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
    return {};
}

engine::Status copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return engine::Status::failure("cannot copy " + from.string() + ": " + ec.message());
    return {};
}

engine::Status writeText(const fs::path& file, std::string_view text, mode_t mode) {
    engine::AtomicWriteOptions options;
    options.mode = mode;
    if (auto s = engine::AtomicFile::write(file, text, options); !s) return engine::Status::failure(s.error());
    // A new file's bits are masked by the umask; the launcher must be executable whatever it is.
    std::error_code ec;
    fs::permissions(file, static_cast<fs::perms>(mode), ec);
    if (ec) return engine::Status::failure("cannot set the permissions of " + file.string() + ": " + ec.message());
    return {};
}

// The shipped catalogue with the game filled into `downloadedGameData`, every other field as authored.
engine::Result<std::string> catalogueWithGame(const fs::path& catalogueFile, const BundleInputs& in) {
    std::ifstream file(catalogueFile, std::ios::binary);
    if (!file) return engine::Result<std::string>::failure("cannot read the catalogue " + catalogueFile.string());
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches. ordered_json keeps keys in the order read, so fields left alone here are written
    // back in their old order.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(file, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return engine::Result<std::string>::failure(catalogueFile.string() + " is not a JSON object");

    const fs::path packageFile = in.gameFolder / GameFileNames::gameWideFile(GameWide::Package, in.uniqueId, in.gameName);
    std::ifstream packageIn(packageFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(packageIn)), std::istreambuf_iterator<char>());
    auto package = storage::DictionaryCodec::decode(bytes);
    // A package that did not open leaves `bytes` empty. Testing the stream as well means the
    // outcome does not depend on what the decoder makes of empty input.
    if (!packageIn || !package) return engine::Result<std::string>::failure("cannot read the package " + packageFile.string());

    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    // Each entry becomes one string with a question mark between key and value: key "lives" with
    // value "3" gives "lives?3".
    for (const auto& [key, value] : *package) lines.push_back(key + "?" + value);
    nlohmann::ordered_json& game = doc["downloadedGameData"];
    // Indexing a missing key adds it as null, so this turns an absent or wrongly typed member into
    // an empty object. An object that is already there keeps its other fields, and only the three
    // set below are replaced.
    if (!game.is_object()) game = nlohmann::ordered_json::object();
    game["uniqueId"] = in.uniqueId;
    game["gameName"] = in.gameName;
    game["gameDataListGlobal"] = std::move(lines);
    // Texts a player typed may hold any bytes; the catalogue reader takes them as they are.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// What the bundle carries beside the game and why, one "path<TAB>package<TAB>why" line each.
std::string carriedList(const std::vector<CarriedFile>& carried) {
    std::string text = "# Carried so the game runs on a desktop with only the base system (docs/released-bundle.md).\n";
    for (const CarriedFile& f : carried) text += f.inBundle.generic_string() + "\t" + f.package + "\t" + f.why + "\n";
    return text;
}

// The game's icon for the application menu: its own picture for the custom code, else the
// built-in icon its code names (the first one when the code is missing or unknown), as the
// released front page chooses it.
engine::Status copyIcon(const BundleInputs& in, const fs::path& share, const fs::path& to) {
    std::error_code ec;
    const fs::path custom = in.gameFolder / std::string(GameFileNames::kPlayerIcon);
    std::string code;
    // Only the first line of the file counts. A game without the file leaves `code` empty, and the
    // trimming below removes a trailing carriage return or spaces, so "3\r" from a file with
    // Windows line ends is looked up as "3".
    if (std::ifstream codeFile(in.gameFolder / GameFileNames::gameWideFile(GameWide::IconCode, in.uniqueId, in.gameName));
        codeFile)
        std::getline(codeFile, code);
    while (!code.empty() && (code.back() == '\r' || code.back() == ' ')) code.pop_back();
    std::vector<std::string> builtIn;
    // Reads the staged catalogue, so the assets must already be in `share`. An unreadable or
    // malformed catalogue is no error at this point: it leaves the list empty, which matters only
    // if a built-in icon turns out to be needed.
    if (std::ifstream file(share / std::string(storage::kCatalogueFileName), std::ios::binary); file) {
        const auto doc = nlohmann::json::parse(file, nullptr, false);
        if (doc.is_object() && doc.contains("defaultIconTextures") && doc["defaultIconTextures"].is_array())
            for (const auto& name : doc["defaultIconTextures"])
                if (name.is_string()) builtIn.push_back(name.get<std::string>());
    }
    // A negative result stands for the game's own picture; otherwise the number is a position in
    // `builtIn`.
    const int index = released::GameIconChoice::builtInIndexOrCustom(code, builtIn.size(), fs::is_regular_file(custom, ec));
    if (index < 0) return copyFile(custom, to);
    // Must come before the list is indexed. It follows the return for the custom picture, so a
    // game with its own icon can be bundled even when the catalogue lists none.
    if (builtIn.empty()) return engine::Status::failure("the catalogue names no built-in icon for the game");
    return copyFile(share / "pictures" / (builtIn[static_cast<std::size_t>(index)] + ".png"), to);
}

}  // namespace

std::string BundleWriter::bundleName(std::string_view gameName) {
    return safeFileNamePart(gameName) + std::string(kPlatformSuffix);
}

engine::Status BundleWriter::copyStripped(const fs::path& from, const fs::path& to) {
    // objcopy takes input and output; strip writes its output with -o.
    const std::vector<std::vector<std::string>> tools = {
        {"objcopy", "--strip-debug", from.string(), to.string()},
        {"strip", "--strip-debug", "-o", to.string(), from.string()}};
    // Only a missing tool moves on to the next one. A tool that ran and failed ends the copy with
    // its reason, so a real failure is not hidden behind the plain copy after the loop.
    for (const auto& args : tools) {
        std::string why;
        switch (ToolProcess::run(args, why)) {
            case ToolRun::Done: return {};
            case ToolRun::Missing: continue;
            case ToolRun::Failed: return engine::Status::failure(why);
        }
    }
    return copyFile(from, to);
}

engine::Result<fs::path> BundleWriter::write(const BundleInputs& in) {
    using R = engine::Result<fs::path>;
    // One name serves the staged folder, the .desktop file and the archive. If the safe form of
    // the game name is "Maze", they are Maze-linux-x86_64, Maze-linux-x86_64.desktop and
    // Maze-linux-x86_64.tar.gz.
    const std::string name = bundleName(in.gameName);
    const fs::path root = in.workFolder / name;
    const fs::path share = root / "share" / "forgeon";
    const fs::path resources = share / "resources";
    std::error_code ec;
    // Clears what an earlier run staged under this name, since stale files would otherwise be
    // packed with the new ones. This method does not remove the folder after packing or after a
    // failure.
    fs::remove_all(root, ec);
    fs::create_directories(root / "bin", ec);
    if (ec) return R::failure("cannot create " + (root / "bin").string() + ": " + ec.message());

    if (auto s = writeText(root / "play", kLauncher, 0755); !s) return R::failure(s.error());
    if (auto s = copyStripped(in.program, root / "bin" / "forgeon"); !s) return R::failure(s.error());
    // The program reaches this path through one of two tools or a plain copy, so its mode is set
    // here explicitly; `play` can only exec it with the execute bits on.
    fs::permissions(root / "bin" / "forgeon", static_cast<fs::perms>(0755), ec);
    if (auto s = copyTree(in.assetFolder, share); !s) return R::failure(s.error());

    auto catalogue = catalogueWithGame(in.assetFolder / std::string(storage::kCatalogueFileName), in);
    if (!catalogue) return R::failure(catalogue.error());
    // Has to follow copyTree, which places the shipped catalogue at this same path and would
    // overwrite the one carrying the game.
    if (auto s = writeText(share / std::string(storage::kCatalogueFileName), *catalogue, 0644); !s)
        return R::failure(s.error());

    fs::create_directories(resources, ec);
    if (ec) return R::failure("cannot create " + resources.string() + ": " + ec.message());
    for (GameWide kind : kSettingResources) {
        const std::string file = GameFileNames::gameWideFile(kind, in.uniqueId, in.gameName);
        // A resource the game lacks is skipped, but one that exists and cannot be copied fails the
        // bundle. The file keeps its name, which is built from the unique id and game name, so
        // both must match the game folder.
        if (!fs::is_regular_file(in.gameFolder / file, ec)) continue;
        if (auto s = copyFile(in.gameFolder / file, resources / file); !s) return R::failure(s.error());
    }
    const std::string icon(GameFileNames::kPlayerIcon);
    if (fs::is_regular_file(in.gameFolder / icon, ec)) {
        if (auto s = copyFile(in.gameFolder / icon, resources / icon); !s) return R::failure(s.error());
    }

    // Works on the staged program, so it must come after copyStripped. The files it returns are
    // what CARRIED.txt lists.
    auto carried = BundleLibraries::carry(root / "bin" / "forgeon", root);
    if (!carried) return R::failure(carried.error());
    if (auto s = writeText(root / "licenses" / "CARRIED.txt", carriedList(*carried), 0644); !s) return R::failure(s.error());
    // This icon belongs to the menu entry and is required, unlike the player's picture copied into
    // the resources above, which is optional.
    if (auto s = copyIcon(in, share, root / std::string(DesktopEntry::kIconFile)); !s) return R::failure(s.error());
    if (auto s = writeText(root / (name + ".desktop"), DesktopEntry::text(in.gameName, "play", "icon"), 0644); !s)
        return R::failure(s.error());

    const fs::path archive = in.outFolder / (name + ".tar.gz");
    // packFolder reports through a string: empty means success, anything else is the reason.
    // Everything meant for the bundle has to be staged below `root` before this call.
    if (std::string err = net::TarGzArchive::packFolder(root, archive, in.compressionLevel); !err.empty())
        return R::failure(err);
    return archive;
}

}  // namespace forgeon::app
