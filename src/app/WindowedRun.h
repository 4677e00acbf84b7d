#pragma once
// The run with a window: the front end draws and steps each frame; the session acts between them.

#include <iosfwd>
#include <memory>

#include "frontend/Frontend.h"

namespace engine {
class Runtime;
}

namespace forgeon::app {

class RunSession;
struct ScriptHost;

// The window of a run, its frames still to be called; nullptr when none could be opened.
std::unique_ptr<frontend::WindowRun> openWindow(engine::Runtime& runtime, RunSession& session, ScriptHost& host);

// Opens the window and runs until the session ends or the window closes; returns the exit status.
int runWindowed(engine::Runtime& runtime, RunSession& session, ScriptHost& host, std::ostream& err);

}  // namespace forgeon::app
