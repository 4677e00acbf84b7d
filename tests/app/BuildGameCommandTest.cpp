// `forgeon build-game` run as the maker's service runs it: a separate program given an uploaded
// request archive. The bundle it writes is listed and unpacked with the system's own tar.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "app/BundleLibraries.h"
#include "app/BundleWriter.h"
#include "common/ChildProcess.h"
#include "common/TemporaryFolder.h"
#include "net/ZipArchive.h"
#include "scenes/check/SavedGameFixture.h"
#include "storage/CatalogueLoader.h"
#include "storage/DictionaryCodec.h"

using namespace checktest;
using childproc::runChild;


namespace fs = std::filesystem;

namespace {

// The program of this build, the one the service runs.
std::string forgeonProgram() { return std::string(FORGEON_BINARY_DIR) + "/src/forgeon"; }
// What `forgeon` becomes for every command but the package tool: the program a bundle carries.
std::string applicationProgram() { return std::string(FORGEON_BINARY_DIR) + "/src/forgeon-game"; }

// Gives each test a scratch folder with three places in it: game/ for the maker's saved files,
// out/ for the result and request.zip for the upload. A test first changes `game`, then calls
// packRequest(), then build(); changes made after packing do not reach the archive.
class BuildGame : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(gameFolder());
        fs::create_directories(outFolder());
    }
    fs::path gameFolder() const { return scratch.path() / "game"; }
    fs::path outFolder() const { return scratch.path() / "out"; }
    fs::path archive() const { return scratch.path() / "request.zip"; }

    // The request archive the panel uploads: the data folder's top-level files.
    void packRequest() {
        game.write();
        // pack() returns an error text, empty on success. It writes the zip into the folder it
        // packs, so the file is then moved to where archive() expects it.
        ASSERT_EQ(forgeon::net::ZipArchive::pack(gameFolder(), "request.zip"), "");
        fs::rename(gameFolder() / "request.zip", archive());
    }

    childproc::ChildResult build(const std::string& platform = "LINUX", const std::string& name = kGame) {
        return runChild({forgeonProgram(), "build-game", "--archive", archive().string(), "--uid", kUid,
                         "--game", name, "--platform", platform, "--out", outFolder().string()},
                        scratch.path());
    }

    // A directory listing has no fixed order, so the tests compare this only with an empty list or
    // a single name.
    std::vector<std::string> outFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(outFolder())) names.push_back(e.path().filename().string());
        return names;
    }

    // Declared before `game`, whose initializer calls scratch.path(); members are built in the
    // order of declaration.
    TemporaryFolder scratch;
    SavedGame game = SavedGame::twoLevels(scratch.path() / "game");
};

// A zip whose entries are written as given, hostile names included.
void writeZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    // ZIP_TRUNCATE drops what an earlier case left in the same file, so each archive holds just
    // its own entries.
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 leaves the bytes with the caller. libzip may read them as late as
        // zip_close(), so `entries` must live until then.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Follows one bundle all the way: built, listed, unpacked, started, played for three frames, then
// entered into the application menu and removed from it. Later steps use what earlier ones left in
// the scratch folder, so the commands they depend on are checked with ASSERT and end the test when
// they fail.
TEST_F(BuildGame, ASoundGameBecomesOneBundleFolderAsTheContractLaysOut) {
    game.playerIcon = true;
    game.iconCode = "100\n";
    packRequest();
    const auto r = build();
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const std::string bundle = "Zombies-linux-x86_64";
    ASSERT_FALSE(r.outLines().empty());
    EXPECT_EQ(r.outLines().back(), bundle + ".tar.gz");
    // Only the finished archive: no temporary is left beside it.
    EXPECT_EQ(outFiles(), std::vector<std::string>{bundle + ".tar.gz"});

    const auto listing = runChild({"tar", "tzf", (outFolder() / (bundle + ".tar.gz")).string()}, scratch.path());
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    std::set<std::string> files, libraries, licences;
    for (const std::string& line : listing.outLines()) {
        if (line.back() == '/') continue;
        // The offsets are the lengths of "/lib/" (5) and "/licenses/" (10). The bundle name has 20
        // characters, so "Zombies-linux-x86_64/lib/libzip.so.4" cut at 25 leaves "libzip.so.4".
        if (line.rfind(bundle + "/lib/", 0) == 0) libraries.insert(line.substr(bundle.size() + 5));
        else if (line.rfind(bundle + "/licenses/", 0) == 0) licences.insert(line.substr(bundle.size() + 10));
        else files.insert(line);
    }
    // Everything outside lib/ and licenses/ is compared as a whole set, so an extra file fails the
    // test just as a missing one does.
    std::set<std::string> expected = {bundle + "/play", bundle + "/bin/forgeon", bundle + "/icon.png",
                                      bundle + "/" + bundle + ".desktop"};
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "wqy-microhei.ttc"})
        expected.insert(bundle + "/share/forgeon/fonts/" + font);
    const fs::path assets = forgeon::storage::assetFolder();
    for (const auto& e : fs::recursive_directory_iterator(assets))
        if (e.is_regular_file()) expected.insert(bundle + "/share/forgeon/" + fs::relative(e.path(), assets).generic_string());
    for (const GameWide kind : {GameWide::Description, GameWide::WebUrl, GameWide::IconCode, GameWide::LevelsIntro})
        expected.insert(bundle + "/share/forgeon/resources/" + game.file(kind));
    expected.insert(bundle + "/share/forgeon/resources/playerIcon.png");
    EXPECT_EQ(files, expected);
    for (const std::string& line : listing.outLines()) EXPECT_EQ(line.rfind(bundle + "/", 0), 0u) << line;

    // The libraries a desktop lacks travel, the base system's do not; each package's licence too.
    for (const char* carried : {"libSDL2-2.0.so.0", "libBulletDynamics.so.3.24", "libcurl.so.4", "libzip.so.4"})
        EXPECT_TRUE(libraries.count(carried)) << carried << " is not carried";
    for (const std::string& lib : libraries) EXPECT_FALSE(forgeon::app::BundleLibraries::isBaseSystem(lib)) << lib;
    for (const char* package : {"libsdl2-2.0-0.copyright", "fonts-dejavu-core.copyright", "fonts-wqy-microhei.copyright",
                                "CARRIED.txt"})
        EXPECT_TRUE(licences.count(package)) << package << " is missing";

    // Unpacked, the launcher and the program run, and the catalogue carries the game.
    const fs::path unpacked = scratch.path() / "unpacked";
    fs::create_directories(unpacked);
    ASSERT_EQ(runChild({"tar", "xzf", (outFolder() / (bundle + ".tar.gz")).string(), "-C", unpacked.string()},
                       scratch.path()).exitCode, 0);
    const fs::path root = unpacked / bundle;
    // Every carried library is listed with its package, and the program finds them in lib/.
    const std::string list = childproc::slurp(root / "licenses" / "CARRIED.txt");
    for (const std::string& lib : libraries) {
        // The tab ends the name, so a library whose name merely begins the same is not taken for
        // this one.
        const auto line = list.find("lib/" + lib + "\t");
        ASSERT_NE(line, std::string::npos) << lib << " is not listed";
        // The package name lies between the first and the second tab. It starts at line + 5 + the
        // length of the library's name: 4 for "lib/" and 1 for the tab, so 16 in all for the 11
        // characters of "libzip.so.4".
        const std::string package = list.substr(line + 5 + lib.size(), list.find('\t', line + 5 + lib.size()) - line - 5 - lib.size());
        EXPECT_TRUE(licences.count(package + ".copyright")) << lib << " from " << package << " has no licence";
    }
    // The loader replaces $ORIGIN with the folder the program lies in, so bin/../lib is found
    // wherever the player unpacks the bundle.
    const auto rpath = runChild({"patchelf", "--print-rpath", (root / "bin" / "forgeon").string()}, scratch.path());
    EXPECT_EQ(rpath.out, "$ORIGIN/../lib\n");
    const auto resolved = runChild({"ldd", (root / "bin" / "forgeon").string()}, scratch.path());
    // ldd prints the path as the rpath spells it, so the expected text keeps "bin/../lib" and not
    // the shortened form.
    EXPECT_NE(resolved.out.find("libSDL2-2.0.so.0 => " + (root / "bin" / ".." / "lib").string()), std::string::npos)
        << resolved.out;
    EXPECT_EQ(resolved.out.find("not found"), std::string::npos) << resolved.out;
    EXPECT_EQ(childproc::slurp(root / "icon.png"), childproc::slurp(gameFolder() / "playerIcon.png"));
    EXPECT_NE(childproc::slurp(root / "play").find("exec \"$here/bin/forgeon\" --released \"$here\" \"$@\""),
              std::string::npos);
    for (const char* exe : {"play", "bin/forgeon"})
        EXPECT_NE(fs::status(root / exe).permissions() & fs::perms::owner_exec, fs::perms::none) << exe;
    const auto version = runChild({(root / "bin" / "forgeon").string(), "--version"}, scratch.path());
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out.rfind("forgeon ", 0), 0u) << version.out;
    // Strictly smaller than the program built here, so an unchanged copy of it would fail.
    EXPECT_LT(fs::file_size(root / "bin" / "forgeon"), fs::file_size(applicationProgram()));

    const auto catalogue =
        nlohmann::json::parse(childproc::slurp(root / "share" / "forgeon" / "GameDataScriptableDefault.json"));
    const auto& delivered = catalogue.at("downloadedGameData");
    EXPECT_EQ(delivered.at("uniqueId"), kUid);
    EXPECT_EQ(delivered.at("gameName"), kGame);
    // The expected lines come from the maker's own package file. Each entry becomes key?value, so
    // key "a" with value "1" gives "a?1", in the order decode() yields them.
    auto package = forgeon::storage::DictionaryCodec::decode(childproc::slurp(game.path(GameWide::Package)));
    ASSERT_TRUE(package);
    std::vector<std::string> lines;
    for (const auto& [key, value] : *package) lines.push_back(key + "?" + value);
    EXPECT_EQ(delivered.at("gameDataListGlobal").get<std::vector<std::string>>(), lines);
    // The rest of the catalogue is the shipped one, and the application reads the result.
    EXPECT_EQ(catalogue.at("userEnemiesData").size(), 6u);
    auto read = forgeon::storage::loadCatalogue(root / "share" / "forgeon" / "GameDataScriptableDefault.json");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->downloadedGameData.gameDataListGlobal, lines);

    for (const GameWide kind : {GameWide::Description, GameWide::WebUrl, GameWide::IconCode})
        EXPECT_EQ(childproc::slurp(root / "share/forgeon/resources" / game.file(kind)), childproc::slurp(game.path(kind)));

    // The one command runs the game: the released run unpacks the delivered game into its own
    // data folder, the package entry for entry as the maker saved it.
    const fs::path data = scratch.path() / "player-data";
    // Both folders are new ones in the scratch folder, so the run starts without earlier player
    // data, and the package read back below was put there by this run.
    const auto played = runChild({(root / "play").string(), "--headless", "--frames", "3", "--data-dir", data.string(),
                                  "--config-dir", (scratch.path() / "player-config").string()},
                                 scratch.path());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    auto restored = forgeon::storage::DictionaryCodec::decode(childproc::slurp(data / game.file(GameWide::Package)));
    ASSERT_TRUE(restored) << restored.error();
    EXPECT_EQ(*restored, *package);

    // The player adds the game to the application menu, without root, and takes it away again.
    const fs::path menus = scratch.path() / "player-share";
    const fs::path entry = menus / "applications" / (std::string("forgeon-") + kUid + "_" + kGame + ".desktop");
    // `env` sets XDG_DATA_HOME for the child alone, which moves the menu folder into the scratch
    // folder and keeps the test out of the real one.
    const auto installed = runChild({"env", "XDG_DATA_HOME=" + menus.string(), (root / "play").string(),
                                     "--install-desktop-entry"}, scratch.path());
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    EXPECT_EQ(installed.out, "installed " + entry.string() + "\n");
    const std::string text = childproc::slurp(entry);
    // The newline on both ends makes each key match as a whole line. Exec and Icon hold full
    // paths, since a menu does not start its entries from the bundle's folder.
    EXPECT_NE(text.find("\nName=" + std::string(kGame) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=\"" + (root / "play").string() + "\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + (root / "icon.png").string() + "\n"), std::string::npos) << text;
    const auto valid = runChild({"desktop-file-validate", entry.string()}, scratch.path());
    EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    const auto removed = runChild({"env", "XDG_DATA_HOME=" + menus.string(), (root / "play").string(),
                                   "--uninstall-desktop-entry"}, scratch.path());
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_FALSE(fs::exists(entry));
    const auto bundled = runChild({"desktop-file-validate", (root / (bundle + ".desktop")).string()}, scratch.path());
    EXPECT_EQ(bundled.exitCode, 0) << bundled.out << bundled.err;
}

// The last record of level 1 is given code 9, where the catalogue ends at 5. Exit code 1 stands
// for a request that could be read but whose game is faulty: the finding goes to standard output,
// while a refused request gives 2 and leaves standard output empty.
TEST_F(BuildGame, AFaultyGameGetsTheCheckersLinesAndNoBundle) {
    game.levels[1].back() = enemy(7, 5, 9, 1);
    packRequest();
    const auto r = build();
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.outLines(), (std::vector<std::string>{
                                "level 1: enemy record 0 uses enemy code 9, which the catalogue lacks; choose one of "
                                "the enemies the editor offers (codes 0, 1, 2, 3, 4, 5)"}));
    EXPECT_EQ(outFiles(), std::vector<std::string>{});
}

// These are known platform names, so the answer is 3 and not the 2 that an unknown name such as
// AMIGA gets. The request itself is in order, which leaves the platform as the reason.
TEST_F(BuildGame, OtherPlatformsHaveNoBuilderHere) {
    packRequest();
    for (const char* platform : {"APK", "WIN", "MAC", "IOS"}) {
        SCOPED_TRACE(platform);
        const auto r = build(platform);
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_NE(r.err.find("no builder for this platform on this machine"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(outFiles(), std::vector<std::string>{});
}

// Each case changes a working command line or its archive, and the expected message tells which
// check refused it. All must end alike: exit code 2, nothing on standard output and an empty out
// folder.
TEST_F(BuildGame, BadInvocationsAndHostileArchivesAreRefusedWithNothingWritten) {
    packRequest();
    const std::string bomb(4u << 20, '\0');  // a thousand to one: beyond the unpacking ratio
    // Empty `entries` keep the good request archive. `args` are options and values in turn, each
    // value replacing the usual one; four words starting with --archive stand for the whole option
    // list instead. REQUEST and NOTZIP are exchanged for real paths in the loop, since those are
    // known only at run time.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;  // the archive, when not the request
        std::vector<std::string> args;                             // replace the usual ones when set
        const char* message;
    };
    const Case cases[] = {
        {"an entry escaping the folder", {{"../escaped_GAME_COMPLETE_x", "x"}, {"a", "b"}}, {}, "outside its folder"},
        {"an absolute entry", {{"/tmp/forgeon-absolute-entry", "x"}}, {}, "outside its folder"},
        {"a bomb", {{"zeros", bomb}}, {}, "cannot be read"},
        {"not a zip", {}, {"--archive", "NOTZIP"}, "cannot be read"},
        {"a missing option", {}, {"--archive", "REQUEST", "--uid", kUid}, "is missing"},
        {"an identifier naming a path", {}, {"--uid", "../x"}, "--uid"},
        {"a game name with the separator", {}, {"--game", "a_b"}, "--game"},
        {"an unknown platform", {}, {"--platform", "AMIGA"}, "unknown platform"},
        {"an out folder that does not exist", {}, {"--out", "/nonexistent/forgeon-out"}, "is not a folder"},
    };
    const fs::path hostile = scratch.path() / "hostile.zip";
    const fs::path notZip = scratch.path() / "not.zip";
    SavedGame::put(notZip, "this is no archive");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {forgeonProgram(), "build-game", "--archive", archive().string(),
                                         "--uid", kUid, "--game", kGame, "--platform", "LINUX", "--out",
                                         outFolder().string()};
        if (!c.entries.empty()) {
            writeZip(hostile, c.entries);
            args[3] = hostile.string();
        }
        if (c.args.size() == 4 && c.args[0] == "--archive") {
            // Keeps the program and the command, then adds the case's four words, so --game,
            // --platform and --out are absent. The "not a zip" case also starts with --archive,
            // but it has two words and takes the other branch.
            args.resize(2);
            for (const std::string& a : c.args) args.push_back(a == "REQUEST" ? archive().string() : a);
        } else {
            for (std::size_t i = 0; i + 1 < c.args.size(); i += 2) {
                // Finds the option by name and overwrites the word after it. An option that is not
                // in the usual list is a mistake in the case itself and ends the test.
                auto at = std::find(args.begin(), args.end(), c.args[i]);
                ASSERT_NE(at, args.end());
                *(at + 1) = c.args[i + 1] == "NOTZIP" ? notZip.string() : c.args[i + 1];
            }
        }
        const auto r = runChild(args, scratch.path());
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(outFiles(), std::vector<std::string>{});
    }
    // An empty out folder does not show that unpacking stayed inside its own folder, so the places
    // the entries aimed at are looked at too.
    EXPECT_FALSE(fs::exists("/tmp/forgeon-absolute-entry"));
    EXPECT_FALSE(fs::exists(scratch.path() / "escaped_GAME_COMPLETE_x"));
}

// The rule works on bytes, not characters: the two bytes "\xc3\xa0" and the space give the three
// underscores of "Citt___2.0". An empty name becomes "_", and a name with a leading dot gets an
// underscore before it, so "../up" ends as "_.._up" and the bundle folder is neither hidden nor a
// path.
TEST(BundleName, KeepsSafeCharactersAndReplacesEveryOtherByte) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zombies", "Zombies-linux-x86_64"},
        {"My Game!", "My_Game_-linux-x86_64"},
        {"Citt\xc3\xa0 2.0", "Citt___2.0-linux-x86_64"},
        {"", "_-linux-x86_64"},
        {".hidden", "_.hidden-linux-x86_64"},
        {"../up", "_.._up-linux-x86_64"},
        {"a-b.c_d", "a-b.c_d-linux-x86_64"},
    };
    for (const auto& [name, bundle] : cases) EXPECT_EQ(forgeon::app::BundleWriter::bundleName(name), bundle) << name;
}

}  // namespace
