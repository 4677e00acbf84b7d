#pragma once
// The command line of a Forgeon run (everything except the `dict` tool).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forgeon::app {

struct RunOptions {
    bool headless = false;                 // run the frame loop with no window
    double step = 1.0 / 60.0;              // seconds of one headless frame
    std::optional<std::string> dataDir;    // the data folder (default: the platform's)
    std::optional<std::string> configDir;  // the configuration folder (default: the platform's)
    std::optional<std::string> deviceId;   // the device identifier (default: the platform's)
    std::optional<std::int64_t> frames;    // end the run after this many frames
    std::optional<double> seconds;         // end the run after this much frame time
    std::optional<std::string> script;     // automation script to run, then stop
    std::optional<std::string> scene;      // --scene NAME: open this registered scene first (tests, demos)
    std::optional<std::string> released;   // --released BUNDLE: run the released game in that bundle folder
    // --install-desktop-entry / --uninstall-desktop-entry (with --released): add the released game
    // to the player's application menu, or take it away, then exit.
    enum class DesktopEntryAction { None, Install, Uninstall };
    DesktopEntryAction desktopEntry = DesktopEntryAction::None;
    int windowWidth = 1280;                // --window WxH: the window's (and the screen's) size
    int windowHeight = 720;
};

// What the command line asked for: a run, a help text to print (exit 0), or an error (exit 2).
struct CommandLineResult {
    std::optional<RunOptions> options;
    std::string helpText;          // set when --help was given
    bool versionRequested = false;  // --version: print the version line, exit 0
    std::string error;     // set when the command line is bad

    bool isRun() const { return options.has_value(); }
};

class CommandLine {
public:
    // argv[0] is the program name.
    static CommandLineResult parse(int argc, const char* const* argv);
    static CommandLineResult parse(const std::vector<std::string>& args);
};

}  // namespace forgeon::app
