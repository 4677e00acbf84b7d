#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

#include "app/ReleasedBundle.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"

namespace engine {
class Runtime;
}

namespace forgeon::app {

struct RunOptions;
class HeadlessCapture;
class RunSession;

// Everything a run holds between its start and its end, on the heap, so a caller that hands the
// frames to someone else (a browser page) keeps it alive after its own function returned.
struct PreparedRun {
    PreparedRun();
    ~PreparedRun();
    std::optional<ReleasedBundle> released;
    std::unique_ptr<engine::Runtime> runtime;
    ScriptHost host;
    std::unique_ptr<HeadlessCapture> offscreen;
    ScriptRunner runner;
    std::unique_ptr<RunSession> session;  // last: it refers to the runner and the runtime
};

// Sets up the folders, settings, runtime, scenes and script of a run and opens its first scene;
// nullptr with the exit status in `status` when it cannot start (the message on `err`) or when the
// command was all there was to do (a menu entry added or taken away).
std::unique_ptr<PreparedRun> prepareRun(const RunOptions& options, std::ostream& out, std::ostream& err, int& status);

// Parses the command line and runs Forgeon (windowed or headless); returns the exit status.
// `versionLine` is what --version prints.
int runApplication(int argc, char** argv, std::string_view versionLine);

// Runs with parsed options; messages go to `out` (dumps) and `err` (failures). Exit status:
// 0 success, 1 a failed script command, 2 a bad invocation or a refused folder.
int runWithOptions(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace forgeon::app
