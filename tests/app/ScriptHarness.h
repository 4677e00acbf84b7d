#pragma once
// Runs automation scripts in-process, the way `forgeon --headless --script` does, against a test
// world whose preferences and data folder are its own temporary folders.

#include <sstream>
#include <string>

#include "app/HeadlessCapture.h"
#include "app/RunSession.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "support/TestWorld.h"

namespace apptest {

struct ScriptOutcome {
    int exitCode = -1;
    std::string out;  // dumps
    std::string err;  // failures
};

class ScriptHarness {
public:
    ScriptHarness() : capture_(world.runtime()) {
        engine::FolderOptions o;
        o.dataDir = world.dataFolder();
        o.configDir = world.configFolder();
        if (!engine::Folders::configure(o)) throw std::runtime_error("cannot configure the test folders");
        world.runtime().makeCurrent();
    }

    // Parses and runs the script with the built-in commands; limits as on the command line.
    ScriptOutcome run(const std::string& script, forgeon::app::RunLimits limits = {}) {
        std::ostringstream out, err;
        forgeon::app::ScriptHost host;
        host.runtime = &world.runtime();
        host.out = &out;
        host.dataFolder = world.dataFolder();
        host.capture = [this](const std::filesystem::path& f) { return capture_.capture(f); };
        forgeon::app::ScriptRunner runner;
        forgeon::app::ScriptCommands::install(runner, host);
        ScriptOutcome outcome;
        if (!runner.load(script)) {
            outcome.exitCode = 2;
            outcome.err = "script:" + runner.error()->describe() + "\n";
            return outcome;
        }
        forgeon::app::RunSession session(world.runtime(), limits, &runner, "script", err);
        outcome.exitCode = forgeon::app::RunSession::runHeadless(world.runtime(), session);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }

    testsupport::TestWorld world;

private:
    forgeon::app::HeadlessCapture capture_;
};

}  // namespace apptest
