#include "app/RunSession.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Runtime.h"
#include "net/HttpRequest.h"

namespace forgeon::app {
namespace {
// Far beyond any packing of a game; only a stuck job waits this long.
constexpr std::chrono::milliseconds kLongestBackgroundWait{120000};
}  // namespace

RunSession::RunSession(engine::Runtime& runtime, RunLimits limits, ScriptRunner* script, std::string scriptName,
                       std::ostream& err)
    : runtime_(runtime), limits_(limits), script_(script), scriptName_(std::move(scriptName)), err_(err) {}

bool RunSession::limitReached() const {
    if (limits_.frames && frames_ >= *limits_.frames) return true;
    // A hair of slack so that 1 s at 1/60 s ends after 60 frames despite rounding.
    if (limits_.seconds && seconds_ + 1e-9 >= *limits_.seconds) return true;
    return false;
}

bool RunSession::beforeFrame() {
    if (over_) return false;
    // The script begins once the first scene has run a frame, so its components have started.
    if (script_ && frames_ > 0) {
        ScriptRunner::State s = script_->beforeFrame();
        if (s == ScriptRunner::State::Succeeded) {
            finish(0);
            return false;
        }
        if (s == ScriptRunner::State::Failed) {
            finish(1);
            return false;
        }
    }
    if (runtime_.platform().quitRequested()) {
        if (script_) script_->abort("the application quit before this command finished");
        finish(script_ ? 1 : 0);
        return false;
    }
    if (limitReached()) {
        if (script_) script_->abort("the run ended (frame or time limit) before this command finished");
        finish(script_ ? 1 : 0);
        return false;
    }
    return true;
}

void RunSession::stop(const std::string& why) {
    if (over_) return;
    if (script_ && script_->state() == ScriptRunner::State::Running) {
        script_->abort(why);
        finish(1);
        return;
    }
    finish(0);
}

void RunSession::afterFrame(double frameSeconds) {
    ++frames_;
    seconds_ += frameSeconds;
    if (script_) script_->afterFrame(frameSeconds);
}

void RunSession::finish(int code) {
    over_ = true;
    exitCode_ = code;
    if (code != 0 && script_ && script_->error()) {
        err_ << scriptName_ << ":" << script_->error()->describe() << "\n";
    }
}

int RunSession::runHeadless(engine::Runtime& runtime, RunSession& session) {
    using Clock = std::chrono::steady_clock;
    runtime.makeCurrent();
    Clock::time_point lastFrame = Clock::now();
    while (session.beforeFrame()) {
        // Work on other threads that the coming frame reads (packing) ends first, so a script
        // sees it done after the same frames on any machine. The bound only keeps a stuck job
        // from hanging the run; the script then fails on what it finds.
        engine::BackgroundWork::waitUntilIdle(kLongestBackgroundWait);
        runtime.step();
        const double step = runtime.clock().unscaledDeltaTime();
        // A headless run outpaces the wall clock many times over. While a web exchange is under
        // way it keeps pace instead, so a 10-second limit or a `wait 3` gives the server the real
        // time it stands for; runs without network stay as fast as the machine allows.
        if (forgeon::net::HttpRequest::exchangesInFlight() > 0)
            std::this_thread::sleep_until(lastFrame + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(step)));
        lastFrame = Clock::now();
        session.afterFrame(step);
    }
    return session.exitCode();
}

}  // namespace forgeon::app
