/*
 * Turns the program's arguments into RunOptions, or into a help text, a version request or an
 * error message. CLI11 handles the syntax and the rules about which options go together; the code
 * after it checks ranges and empty values that those declarations do not cover. Values collect in
 * a local RunOptions that is moved into the result at the very end, so an early return hands back
 * no half-filled options. Nothing is printed and the process is not ended here: the caller acts on
 * the result.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cmath>

#include "frontend/WindowOptions.h"

namespace forgeon::app {

// The first element must be the program name, which CLI11 skips. The pointers refer to the strings
// in `args`, which outlive the nested call.
CommandLineResult CommandLine::parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return parse(static_cast<int>(argv.size()), argv.data());
}

CommandLineResult CommandLine::parse(int argc, const char* const* argv) {
    CommandLineResult result;
    RunOptions opts;
    CLI::App cli{"Forgeon: build, play and publish small first-person-shooter games", "forgeon"};
    cli.add_flag("--headless", opts.headless, "run the frame loop with no window, at a fixed step");
    cli.add_option("--step", opts.step, "seconds of one headless frame (default 1/60)");
    auto* dataDir = cli.add_option("--data-dir", "the data folder holding the game files");
    auto* configDir = cli.add_option("--config-dir", "the configuration folder (preferences, settings.json)");
    auto* deviceId = cli.add_option("--device-id", "the device identifier to use");
    // Kept apart from `opts` and copied over only when the option was given, so a typed 0 is
    // passed on while an absent option leaves the default of RunOptions in place.
    std::int64_t frames = 0;
    double seconds = 0;
    auto* framesOpt = cli.add_option("--frames", frames, "end the run after N frames");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "end the run after S seconds of frame time");
    framesOpt->excludes(secondsOpt);
    auto* scriptOpt = cli.add_option("--script", "run an automation script, then stop");
    auto* windowOpt = cli.add_option("--window", "the window's size as WxH (default 1280x720)");
    auto* sceneOpt = cli.add_option("--scene", "open this scene first instead of the first scene (tests and demos)");
    auto* releasedOpt = cli.add_option("--released", "run the released game of a bundle folder (what BUNDLE/play does)");
    // The bundle's `play` script passes --released itself, so adding --scene to `play` is refused
    // as a parse error.
    releasedOpt->excludes(sceneOpt);
    bool installEntry = false, uninstallEntry = false;
    auto* installOpt = cli.add_flag("--install-desktop-entry", installEntry,
                                    "with --released: add the game to the application menu, then exit");
    auto* uninstallOpt = cli.add_flag("--uninstall-desktop-entry", uninstallEntry,
                                      "with --released: take the game out of the application menu, then exit");
    installOpt->excludes(uninstallOpt);
    installOpt->needs(releasedOpt);
    uninstallOpt->needs(releasedOpt);
    bool version = false;
    cli.add_flag("--version", version, "print the version and the commit, then exit");
    // The footer only documents these commands; no option or subcommand declared here parses them.
    // Their wording has to be kept in step by hand with each command's own help.
    cli.footer("Tool commands:\n"
               "  forgeon dict dump FILE   print a game package's entries, one \"key<TAB>value\" line each\n"
               "  forgeon dict write FILE  replace FILE with the entries read from standard input\n"
               "  forgeon export ARCHIVE   pack the player's game into one zip archive\n"
               "  forgeon import ARCHIVE   bring a game back from such an archive\n"
               "  forgeon restore BACKUP   bring back the data folder from a dated backup\n"
               "  forgeon check-game DIR [--uid UID --game NAME]\n"
               "                           check the game in a data folder or an unpacked request\n"
               "  forgeon build-game --archive ZIP --uid UID --game NAME --platform PLATFORM --out DIR\n"
               "                           build a released game bundle from a request archive");
    // CLI11 signals a help request by throwing too, and CallForHelp derives from ParseError. It
    // must be caught first, or --help would be reported as an error.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.helpText = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.error = e.what();
        return result;
    }
    // Comes after parsing but before the range checks: "--version --step 5" still asks for the
    // version, while an unknown option beside --version is an error.
    if (version) {
        result.versionRequested = true;
        return result;
    }
    // NaN compares false with everything and would slip past both bounds, hence the isfinite test.
    // 1/60 and 1 pass; 0 and 1.5 are refused.
    if (!std::isfinite(opts.step) || opts.step <= 0 || opts.step > 1) {
        result.error = "--step must be a number of seconds above 0 and at most 1";
        return result;
    }
    // Converting the option to bool tells whether it was given, not what its value is.
    if (*framesOpt) {
        if (frames < 0) {
            result.error = "--frames must be 0 or more";
            return result;
        }
        opts.frames = frames;
    }
    if (*secondsOpt) {
        // Infinity is not below 0, so without the isfinite test "inf" would be accepted as a
        // length.
        if (!std::isfinite(seconds) || seconds < 0) {
            result.error = "--seconds must be a number 0 or more";
            return result;
        }
        opts.seconds = seconds;
    }
    if (*windowOpt) {
        const auto size = frontend::parseWindowSize(windowOpt->as<std::string>());
        if (!size) {
            result.error = "--window must be WIDTHxHEIGHT, such as 1280x720";
            return result;
        }
        opts.windowWidth = size->width;
        opts.windowHeight = size->height;
    }
    // Keeps an option that was not given as nullopt, distinct from one given with an empty value,
    // which the loop below rejects.
    auto text = [](CLI::Option* o) -> std::optional<std::string> {
        if (!*o) return std::nullopt;
        return o->as<std::string>();
    };
    opts.dataDir = text(dataDir);
    opts.configDir = text(configDir);
    opts.deviceId = text(deviceId);
    opts.script = text(scriptOpt);
    opts.scene = text(sceneOpt);
    opts.released = text(releasedOpt);
    // The excludes rule above keeps both flags from being given together, so the order of these
    // two lines does not matter.
    if (installEntry) opts.desktopEntry = RunOptions::DesktopEntryAction::Install;
    if (uninstallEntry) opts.desktopEntry = RunOptions::DesktopEntryAction::Uninstall;
    const std::pair<const char*, const std::optional<std::string>*> named[] = {
        {"--data-dir", &opts.dataDir}, {"--config-dir", &opts.configDir},
        {"--device-id", &opts.deviceId}, {"--script", &opts.script},
        {"--scene", &opts.scene}, {"--released", &opts.released}};
    // An empty value, as from --data-dir "$UNSET" in a shell, is reported here by option name
    // instead of being passed on as an empty path or name. With several empty values, the first in
    // table order is named. A new text option needs its own row to get this check.
    for (const auto& [name, value] : named) {
        if (value->has_value() && (*value)->empty()) {
            result.error = std::string(name) + " needs a value that is not empty";
            return result;
        }
    }
    result.options = std::move(opts);
    return result;
}

}  // namespace forgeon::app
