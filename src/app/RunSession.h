#pragma once
// One run of the frame loop, windowed or headless: the limits (--frames, --seconds), the
// automation script, and the exit status they lead to. The loop that owns the frames calls
// beforeFrame() and afterFrame() around every engine step.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/ScriptRunner.h"

namespace engine {
class Runtime;
}

namespace forgeon::app {

struct RunLimits {
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
};

class RunSession {
public:
    // `script` may be null (a plain run); `scriptName` is used in messages.
    RunSession(engine::Runtime& runtime, RunLimits limits, ScriptRunner* script, std::string scriptName,
               std::ostream& err);

    // False when the run is over and no further frame should run.
    bool beforeFrame();
    // Reports the frame that just ran (its unscaled seconds).
    void afterFrame(double frameSeconds);

    // Ends the run from outside (the window closed): an unfinished script fails with `why`.
    void stop(const std::string& why);
    bool over() const { return over_; }

    // 0 for a run that ended normally or a script that passed, 1 for a failed script.
    int exitCode() const { return exitCode_; }
    std::int64_t framesRun() const { return frames_; }
    bool scripted() const { return script_ != nullptr; }

    // The headless loop: steps the runtime at its fixed step until the session ends.
    static int runHeadless(engine::Runtime& runtime, RunSession& session);

private:
    void finish(int code);
    bool limitReached() const;

    engine::Runtime& runtime_;
    RunLimits limits_;
    ScriptRunner* script_;
    std::string scriptName_;
    std::ostream& err_;
    std::int64_t frames_ = 0;
    double seconds_ = 0;
    bool over_ = false;
    int exitCode_ = 0;
};

}  // namespace forgeon::app
