#pragma once
// Runs an automation script between frames: commands run one after another until one needs
// frames to pass (wait, frames, a key tap); the host then steps a frame and reports it back.
// The runner knows nothing of the engine: each command's handler does the work.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutomationScript.h"

namespace forgeon::app {

// What a handler asks of the runner after it ran.
struct CommandStep {
    enum class Kind { Done, Failed, Frames };
    Kind kind = Kind::Done;
    std::string message;  // for Failed: what was found instead
    // For Frames: called after every frame with the frame's seconds; true when the command is done.
    std::function<bool(double frameSeconds)> afterFrame;

    static CommandStep done() { return {}; }
    static CommandStep fail(std::string message) { return {Kind::Failed, std::move(message), {}}; }
    static CommandStep frames(std::function<bool(double)> afterFrame) {
        return {Kind::Frames, {}, std::move(afterFrame)};
    }
};

class ScriptRunner {
public:
    using Handler = std::function<CommandStep(const ScriptCommand&)>;

    enum class State { Idle, Running, Succeeded, Failed };

    // Adds (or replaces) a command: its syntax and what it does. This is the one command table.
    void addCommand(CommandSyntax syntax, Handler handler);
    const CommandSyntax* syntax(std::string_view name) const;
    bool hasCommand(std::string_view name) const { return syntax(name) != nullptr; }

    // Parses the script; false (and error()) when a line is malformed. Nothing runs yet.
    bool load(std::string_view scriptText);

    // Runs commands until one needs a frame (Running) or the script ends (Succeeded / Failed).
    State beforeFrame();
    // Tells the command that waits for frames that one passed.
    void afterFrame(double frameSeconds);

    // Ends the run as failed when the host stops stepping (a frame limit, a quit request).
    void abort(std::string message);

    State state() const { return state_; }
    // The failure (or parse error), with the script's line number.
    const std::optional<ScriptError>& error() const { return error_; }
    // The command running now or last, for messages.
    int currentLine() const;
    std::string currentSource() const;

private:
    // A repeat block being run: passes left after the current one.
    struct Loop {
        std::size_t repeat = 0;  // index of the repeat line
        std::int64_t passesLeft = 0;
    };
    // Runs a block line; false when the script failed there.
    bool runBlockLine(const ScriptCommand& cmd);
    // Runs an until condition (an expect command, which needs no frames); nullopt when it holds.
    std::optional<std::string> checkCondition(const ScriptCommand& condition);

    struct Entry {
        CommandSyntax syntax;
        Handler handler;
    };
    std::map<std::string, Entry, std::less<>> table_;
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::vector<Loop> loops_;
    std::function<bool(double)> waiting_;  // the command that waits for frames, if any
    State state_ = State::Idle;
    std::optional<ScriptError> error_;
};

}  // namespace forgeon::app
