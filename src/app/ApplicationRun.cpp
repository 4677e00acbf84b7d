#include "app/ApplicationRun.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <iostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/DesktopEntry.h"
#include "app/HeadlessCapture.h"
#include "app/ReleasedBundle.h"
#include "app/RunSession.h"
#include "app/ScriptCommands.h"
#include "app/WindowedRun.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/TemporarySweep.h"
#include "engine/platform/Preferences.h"
#include "net/Settings.h"
#include "scenes/SceneRegistration.h"
#include "scenes/check/ApplicationGameChecker.h"
#include "shell/GameCheck.h"
#include "storage/CatalogueLoader.h"
#include "storage/flow/ReleasedMode.h"
#include "storage/flow/SceneNames.h"

namespace forgeon::app {
namespace {

// Reads the whole script; false with a message when it cannot be read.
bool readScript(const std::string& file, std::string& text, std::ostream& err) {
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    // A folder opens as a stream on this platform but reads as nothing; it is no script.
    if (!std::filesystem::is_regular_file(file, ec) || !in) {
        err << "forgeon: cannot read the script " << file << "\n";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Adds the released game to the player's application menu or takes it away: 0 with the entry's
// path on standard output, 1 with the reason.
int changeDesktopEntry(RunOptions::DesktopEntryAction action, const ReleasedBundle& bundle,
                       const std::filesystem::path& bundleFolder, std::ostream& out, std::ostream& err) {
    const bool install = action == RunOptions::DesktopEntryAction::Install;
    auto entry = install ? DesktopEntry::install(bundle, bundleFolder) : DesktopEntry::uninstall(bundle);
    if (!entry) {
        err << "forgeon: " << entry.error() << "\n";
        return 1;
    }
    out << (install ? "installed " : "removed ") << entry->string() << "\n";
    return 0;
}

}  // namespace

int runApplication(int argc, char** argv, std::string_view versionLine) {
    CommandLineResult cl = CommandLine::parse(argc, argv);
    if (!cl.helpText.empty()) {
        std::cout << cl.helpText;
        return 0;
    }
    if (cl.versionRequested) {
        std::cout << versionLine << "\n";
        return 0;
    }
    if (!cl.isRun()) {
        std::cerr << "forgeon: " << cl.error << "\n";
        return 2;
    }
    return runWithOptions(*cl.options, std::cout, std::cerr);
}

int runWithOptions(const RunOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<ReleasedBundle> released;
    if (options.released) {
        auto bundle = ReleasedBundle::open(*options.released);
        if (!bundle) {
            err << "forgeon: " << bundle.error() << "\n";
            return 2;
        }
        released = std::move(*bundle);
    }
    if (options.desktopEntry != RunOptions::DesktopEntryAction::None)
        return changeDesktopEntry(options.desktopEntry, *released, *options.released, out, err);
    engine::FolderOptions folders;
    // A released game keeps its progress and preferences apart from the maker's own profile.
    if (released) {
        folders.dataDir = released->defaultDataFolder();
        folders.configDir = released->defaultConfigFolder();
    }
    if (options.dataDir) folders.dataDir = *options.dataDir;
    if (options.configDir) folders.configDir = *options.configDir;
    if (engine::FolderStatus s = engine::Folders::configure(folders); !s) {
        err << "forgeon: " << s.error << "\n";
        return 2;
    }
    // Temporaries of writes that a kill interrupted go before anything reads these folders.
    engine::TemporarySweep::claimAndSweep(engine::Folders::dataFolder());
    engine::TemporarySweep::claimAndSweep(engine::Folders::configFolder());
    engine::Preferences::resetShared();
    // Settings come before anything that talks to the network: addresses, accounts, pages.
    if (auto report = forgeon::net::Settings::load(engine::Folders::configFolder()); !report.ok())
        err << "forgeon: settings: " << report.error << " (defaults used)\n";
    engine::DeviceOptions device;
    device.deviceId = options.deviceId;
    engine::Device::configure(device);

    std::string scriptText;
    if (options.script && !readScript(*options.script, scriptText, err)) return 2;

    engine::RuntimeOptions ro;
    ro.fixedStep = options.step;
    ro.dataFolder = engine::Folders::dataFolder();
    ro.configFolder = engine::Folders::configFolder();
    ro.assetFolder = released ? released->assetFolder : forgeon::storage::assetFolder();
    ro.deviceId = options.deviceId.value_or("");
    ro.headless = options.headless;
    engine::Runtime runtime(ro);
    runtime.makeCurrent();
    // Released mode for the whole run: the released game's menu keeps it and the maker's menus
    // are never opened.
    if (released) forgeon::storage::ReleasedMode::lockForReleasedRun();
    runtime.platform().setScreenSize(options.windowWidth, options.windowHeight);
    forgeon::scenes::registerAll(runtime);
    // The request panel checks a game before packing it; the checker needs the environments.
    forgeon::shell::setGameChecker(forgeon::scenes::check::applicationGameChecker());

    ScriptHost host;
    host.runtime = &runtime;
    host.out = &out;
    host.dataFolder = ro.dataFolder;
    HeadlessCapture offscreen(runtime);
    host.capture = [&offscreen](const std::filesystem::path& file) { return offscreen.capture(file); };
    host.layoutProblems = [&offscreen] { return offscreen.layoutProblems(); };
    ScriptRunner runner;
    if (options.script) {
        ScriptCommands::install(runner, host);
        if (!runner.load(scriptText)) {
            err << *options.script << ":" << runner.error()->describe() << "\n";
            return 2;
        }
    }

    const std::string first =
        released ? std::string(forgeon::storage::SceneNames::ReleasedGameMenu)
                 : options.scene.value_or(runtime.scenes().nameOfBuildIndex(0));
    if (first.empty()) {
        err << "forgeon: no scene has build index 0\n";
        return 2;
    }
    if (!runtime.scenes().hasScene(first)) {
        err << "forgeon: no scene named " << first << "\n";
        return 2;
    }
    runtime.loadSceneNow(first);

    RunSession session(runtime, RunLimits{options.frames, options.seconds}, options.script ? &runner : nullptr,
                       options.script.value_or(""), err);
    if (options.headless) return RunSession::runHeadless(runtime, session);
    return runWindowed(runtime, session, host, err);
}

}  // namespace forgeon::app
