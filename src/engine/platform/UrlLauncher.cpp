#include "engine/platform/UrlLauncher.h"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

bool launchUrl(const std::string& url) {
    // The address goes to the launcher as one argument; no shell ever sees it.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        spdlog::error("cannot start xdg-open to open an address (error {})", rc);
        return false;
    }
    // xdg-open hands over to the browser and exits quickly; reap it so no zombie remains.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
