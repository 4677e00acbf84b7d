#include "app/WindowedRun.h"

#include <ostream>

#include "app/FrontendHooks.h"
#include "app/RunSession.h"
#include "app/ScriptCommands.h"
#include "engine/core/Runtime.h"

namespace forgeon::app {

std::unique_ptr<frontend::WindowRun> openWindow(engine::Runtime& runtime, RunSession& session, ScriptHost& host) {
    frontend::WindowOptions window;
    window.fonts = interfaceFonts(runtime);
    window.size = {runtime.platform().screenWidth(), runtime.platform().screenHeight()};
    // A scripted run steps the same fixed frames as a headless one, so its waits mean the same.
    if (session.scripted()) window.clock = frontend::FrameClock::FixedStep;
    host.capture = [&runtime](const std::filesystem::path& file) {
        return runtime.platform().captureScreenToFile(file);
    };
    host.layoutProblems = [] { return frontend::checkLayout(); };
    // Called between frames; the frame before it is reported to the session first.
    auto perFrame = [&runtime, &session, first = true]() mutable {
        if (!first) session.afterFrame(runtime.clock().unscaledDeltaTime());
        first = false;
        return session.beforeFrame();
    };
    return frontend::WindowRun::open(runtime, window, perFrame, applicationFrontendHooks());
}

int runWindowed(engine::Runtime& runtime, RunSession& session, ScriptHost& host, std::ostream& err) {
    auto run = openWindow(runtime, session, host);
    if (!run) {
        err << "forgeon: no window could be opened (is there a display?); --headless runs without one\n";
        return 2;
    }
    while (run->frame()) {
    }
    run.reset();
    session.stop("the window was closed before this command finished");
    return session.exitCode();
}

}  // namespace forgeon::app
