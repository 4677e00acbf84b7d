#pragma once
// Runs an outside tool the builders need (strip, emscripten's file packager) as a child process.
#include <string>
#include <vector>

namespace forgeon::app {

enum class ToolRun { Done, Missing, Failed };

// Runs `args` (args[0] looked up on PATH; no shell), its standard output sent to standard error so
// it never mixes with this program's answer. Missing: no such program; Failed: `why` says how.
ToolRun runTool(const std::vector<std::string>& args, std::string& why);

}  // namespace forgeon::app
