#include "engine/platform/UrlLauncher.h"

#include <emscripten.h>

namespace engine {

namespace {
// The address reaches the page as a string argument, never as script text; the new tab gets no
// handle back to the game's page.
EM_JS(int, openInNewTab, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener") !== undefined ? 1 : 0;
});
}  // namespace

bool launchUrl(const std::string& url) { return openInNewTab(url.c_str()) != 0; }

}  // namespace engine
