#pragma once
#include <optional>
#include <string>
#include <vector>
// The built-in automation commands, installed into a runner's command table. A new command is
// one more `addCommand(syntax, handler)` line in ScriptCommands.cpp's install list: its syntax
// (name and argument shapes, which the parser checks) and a handler returning done, a failure
// saying what was found instead, or a wait for frames.

#include <filesystem>
#include <functional>
#include <iosfwd>

#include "app/ScriptRunner.h"
#include "engine/core/Result.h"

namespace engine {
class Runtime;
}

namespace forgeon::app {

// What the commands act on. Must outlive the runner it is installed into.
struct ScriptHost {
    engine::Runtime* runtime = nullptr;
    std::ostream* out = nullptr;  // dump output
    std::filesystem::path dataFolder;
    // Writes the current screen to a PNG file.
    std::function<engine::Status(const std::filesystem::path& file)> capture;
    // The layout check of the current screen (texts cut or overlapping); nullopt where nothing draws.
    std::function<std::optional<std::vector<std::string>>()> layoutProblems;
};

class ScriptCommands {
public:
    static void install(ScriptRunner& runner, ScriptHost& host);

    // A name that stands for a file directly in the data folder (no separator, not "." or "..").
    static bool isBareName(std::string_view name);
};

}  // namespace forgeon::app
