#include "app/ToolProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace forgeon::app {

ToolRun runTool(const std::vector<std::string>& args, std::string& why) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == ENOENT) return ToolRun::Missing;
    if (rc != 0) {
        why = "cannot start " + args[0] + ": " + std::strerror(rc);
        return ToolRun::Failed;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            why = "cannot wait for " + args[0] + ": " + std::strerror(errno);
            return ToolRun::Failed;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ToolRun::Done;
    why = args[0] + " failed on the program (status " + std::to_string(status) + ")";
    return ToolRun::Failed;
}

}  // namespace forgeon::app

