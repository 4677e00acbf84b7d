#include "app/WindowedRun.h"

#include <ostream>

#include "app/FrontendHooks.h"
#include "app/RunSession.h"
#include "app/ScriptCommands.h"
#include "engine/core/Runtime.h"
#include "frontend/Frontend.h"

namespace forgeon::app {

int runWindowed(engine::Runtime& runtime, RunSession& session, ScriptHost& host, std::ostream& err) {
    frontend::WindowOptions window;
    window.fonts = interfaceFonts(runtime);
    window.size = {runtime.platform().screenWidth(), runtime.platform().screenHeight()};
    // A scripted run steps the same fixed frames as a headless one, so its waits mean the same.
    if (session.scripted()) window.clock = frontend::FrameClock::FixedStep;
    host.capture = [&runtime](const std::filesystem::path& file) {
        return runtime.platform().captureScreenToFile(file);
    };
    host.layoutProblems = [] { return frontend::checkLayout(); };
    bool first = true;
    // The front end calls this between frames; the frame before it is reported to the session first.
    auto perFrame = [&] {
        if (!first) session.afterFrame(runtime.clock().unscaledDeltaTime());
        first = false;
        return session.beforeFrame();
    };
    int rc = frontend::runWindowed(runtime, window, perFrame, applicationFrontendHooks());
    if (rc != 0) {
        err << "forgeon: no window could be opened (is there a display?); --headless runs without one\n";
        return 2;
    }
    session.stop("the window was closed before this command finished");
    return session.exitCode();
}

}  // namespace forgeon::app
