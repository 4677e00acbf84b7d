#pragma once
// The run with a window: the front end owns the frame loop and calls the session around each frame.

#include <iosfwd>

namespace engine {
class Runtime;
}

namespace forgeon::app {

class RunSession;
struct ScriptHost;

// Opens the window and runs until the session ends or the window closes; returns the exit status.
int runWindowed(engine::Runtime& runtime, RunSession& session, ScriptHost& host, std::ostream& err);

}  // namespace forgeon::app
