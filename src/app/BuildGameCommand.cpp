/*
 * Turns a request archive into a released bundle for the command line and reports the outcome as
 * an exit status. The arguments are parsed and checked first, then the platform, the output folder
 * and the archive, so a bad request stops before anything is unpacked. The archive is unpacked
 * into a scratch folder, the checker reads the unpacked game, and only a game without faults
 * reaches one of the two bundle writers. Unpacked game and staging folder both live below the
 * scratch folder, which goes away on whichever path the function returns.
 */
#include "app/BuildGameCommand.h"

#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <map>
#include <ostream>

#include "app/GameNameRules.h"
#include "app/BundleWriter.h"
#include "app/CommandHelp.h"
#include "app/ToolLog.h"
#include "app/WebBundleWriter.h"
#include "net/ZipArchive.h"
#include "scenes/check/ApplicationGameChecker.h"
#include "storage/CatalogueLoader.h"

namespace forgeon::app {
namespace {

namespace fs = std::filesystem;

const CommandHelp kHelp{
    "forgeon build-game",
    {"forgeon build-game --archive ZIP --uid UID --game NAME --platform PLATFORM --out DIR"},
    "Build a released game from a request archive: for LINUX, DIR/NAME-linux-x86_64.tar.gz, whose\n"
    "name is printed. Exit status 0 when built, 1 with the checker's lines, 2 for a bad invocation,\n"
    "3 for a platform this machine has no builder for.",
    {{"--archive ZIP", "the request archive the maker sent"},
     {"--uid UID", "the maker's unique identifier"},
     {"--game NAME", "the game's name"},
     {"--platform PLATFORM", "LINUX, APK, WIN, MAC or IOS"},
     {"--out DIR", "the folder the bundle is written to"}}};
constexpr int kFaults = 1;
constexpr int kBadInvocation = 2;
constexpr int kNoBuilder = 3;
constexpr const char* kLinux = "LINUX";
constexpr const char* kWeb = "WEB";
// Known platform names that end with status 3, while a name in no list ends with status 2.
constexpr const char* kOtherPlatforms[] = {"APK", "WIN", "MAC", "IOS"};

// A private folder below the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    // On failure path_ stays empty, and the caller has to test for that before using the folder.
    // mkdtemp overwrites the XXXXXX in the string's own buffer, so pattern then holds the real
    // name.
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "forgeon-build-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;  // mkdtemp makes it 0700
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would make two owners remove the same folder, the first while the other still uses
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The five options by name, or the reason the command line is refused.
std::string parse(const std::vector<std::string>& words, std::map<std::string, std::string>& options) {
    static const char* const kNames[] = {"--archive", "--uid", "--game", "--platform", "--out"};
    // Starts at 1 because words[0] is the command itself.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        bool known = false;
        for (const char* n : kNames) known = known || w == n;
        if (!known) return "unknown argument " + w;
        // Whatever follows an option is its value, even another option's name: "--uid --game"
        // stores "--game" as the uid.
        if (i + 1 >= words.size() || words[i + 1].empty()) return w + " needs a value";
        // The increment steps over the value, so the loop continues at the next option. emplace
        // does not replace an existing entry, and its false result reveals the repeat.
        if (!options.emplace(w, words[++i]).second) return w + " is given twice";
    }
    // Past this loop all five keys exist, so the operator[] lookups here and in the caller find
    // real values instead of inserting empty ones.
    for (const char* n : kNames)
        if (!options.count(n)) return std::string(n) + " is missing";
    for (const char* n : {"--uid", "--game"})
        if (std::string problem = gameNamePartProblem(options[n]); !problem.empty())
            return std::string(n) + " " + options[n] + ": " + problem;
    return {};
}

fs::path runningProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // A program replaced on disk while it runs still reads through its /proc link.
    if (ec || !fs::is_regular_file(self, ec)) return "/proc/self/exe";
    return self;
}

}  // namespace

int runBuildGame(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (asksForHelp(words)) {
        out << kHelp.text();
        return 0;
    }
    std::map<std::string, std::string> o;
    if (std::string why = parse(words, o); !why.empty()) {
        err << "forgeon build-game: " << why << "\n" << kHelp.usageLine() << "\n";
        return kBadInvocation;
    }
    const std::string& platform = o["--platform"];
    // Tested before the folder and the archive, so APK gives status 3 even when those paths are
    // wrong.
    for (const char* other : kOtherPlatforms) {
        if (platform == other) {
            err << "forgeon build-game: no builder for this platform on this machine (" << platform << ")\n";
            return kNoBuilder;
        }
    }
    if (platform != kLinux && platform != kWeb) {
        err << "forgeon build-game: unknown platform " << platform << " (LINUX, WEB, APK, WIN, MAC or IOS)\n";
        return kBadInvocation;
    }
    std::error_code ec;
    const fs::path outFolder = o["--out"];
    // The output folder must already exist; it is not created here.
    if (!fs::is_directory(outFolder, ec)) {
        err << "forgeon build-game: " << outFolder.string() << " is not a folder\n";
        return kBadInvocation;
    }
    const fs::path archive = o["--archive"];
    if (!fs::is_regular_file(archive, ec)) {
        err << "forgeon build-game: the archive " << archive.string() << " is not a readable file\n";
        return kBadInvocation;
    }

    ToolLogScope quiet;
    // Declared ahead of the steps that fill it, so each return below also removes what they left
    // there.
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        err << "forgeon build-game: cannot create a private temporary folder\n";
        return kBadInvocation;
    }
    const fs::path game = scratch.path() / "game";
    const net::ZipArchive::UnpackResult unpacked = net::ZipArchive::unpack(archive, game);
    if (!unpacked.error.empty()) {
        err << "forgeon build-game: the archive cannot be read: " << unpacked.error << "\n";
        return kBadInvocation;
    }
    if (!unpacked.escapingEntries.empty()) {
        err << "forgeon build-game: the archive is refused: its entry '" << unpacked.escapingEntries.front()
            << "' would land outside its folder\n";
        return kBadInvocation;
    }

    auto checker = scenes::check::checkerWithShippedCatalogue();
    if (!checker) {
        err << "forgeon build-game: " << checker.error() << "\n";
        return kBadInvocation;
    }
    std::vector<std::string> faults;
    // An exception derived from std::exception becomes status 2, which keeps "could not check"
    // apart from status 1, "checked and found faults".
    try {
        faults = checker->check(game, o["--uid"], o["--game"]);
    } catch (const std::exception& e) {
        err << "forgeon build-game: " << e.what() << "\n";
        return kBadInvocation;
    }
    // Fault lines go to out rather than err, because they are the command's result for the caller
    // to read.
    if (!faults.empty()) {
        for (const std::string& line : faults) out << line << "\n";
        return kFaults;
    }

    BundleInputs in;
    in.gameFolder = game;
    in.uniqueId = o["--uid"];
    in.gameName = o["--game"];
    in.program = runningProgram();
    in.assetFolder = storage::assetFolder();
    // A sibling of the unpacked game, so staged files do not mix with the game's own.
    in.workFolder = scratch.path() / "bundle";
    in.outFolder = outFolder;
    fs::create_directories(in.workFolder, ec);
    // Only LINUX and WEB get this far, so anything that is not WEB is LINUX.
    auto bundle = platform == kWeb ? WebBundleWriter::write(in, WebPlayer::fromEnvironment()) : BundleWriter::write(in);
    if (!bundle) {
        err << "forgeon build-game: the bundle cannot be written: " << bundle.error() << "\n";
        return kBadInvocation;
    }
    out << bundle->filename().string() << "\n";
    return 0;
}

}  // namespace forgeon::app
