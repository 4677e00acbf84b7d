// The released game in a browser page. The page (packaging/web/index.html) has loaded the game's
// data package below /game and mounted the player's persistent folders below /persist from
// IndexedDB, and passes the command line: --released /game --data-dir ... --config-dir ...
// --window WxH. The run is set up as on a desktop; then its frames are handed to the browser.
#include <emscripten.h>
#include <sys/stat.h>

#include <iostream>
#include <memory>

#include "app/ApplicationRun.h"
#include "app/CommandLine.h"
#include "app/RunSession.h"
#include "app/WindowedRun.h"
#include "engine/core/Runtime.h"
#include "frontend/Frontend.h"

namespace {

// Heap-held for the page's lifetime: the browser calls the frames after main has returned.
struct PageRun {
    std::unique_ptr<forgeon::app::PreparedRun> run;
    std::unique_ptr<frontend::WindowRun> window;
};
PageRun* gPage = nullptr;

void pageFrame() {
    if (gPage->window->frame()) return;
    emscripten_cancel_main_loop();
    gPage->window.reset();
    forgeon::app::RunSession& session = *gPage->run->session;
    session.stop("the page stopped the run");
    // What the desktop program's exit status says, for the page (and a test driving it) to read.
    EM_ASM({ Module.forgeonExitStatus = $0; }, session.exitCode());
    std::cerr << "forgeon: the run ended with status " << session.exitCode() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Emscripten's C library starts with an umask of 0777, which would make every file the game
    // writes unreadable to itself; a page's files are its own, so the desktop's usual mask.
    ::umask(022);
    const forgeon::app::CommandLineResult cl = forgeon::app::CommandLine::parse(argc, argv);
    if (!cl.isRun()) {
        std::cerr << "forgeon: " << cl.error << "\n";
        return 2;
    }
    gPage = new PageRun();
    int status = 0;
    gPage->run = forgeon::app::prepareRun(*cl.options, std::cout, std::cerr, status);
    if (!gPage->run) return status;
    forgeon::app::PreparedRun& run = *gPage->run;
    gPage->window = forgeon::app::openWindow(*run.runtime, *run.session, run.host);
    if (!gPage->window) {
        std::cerr << "forgeon: this browser gives the page no WebGL 2\n";
        return 2;
    }
    emscripten_set_main_loop(&pageFrame, 0, 1);
    return 0;
}
