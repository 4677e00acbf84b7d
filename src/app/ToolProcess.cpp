/*
 * Runs external programs and waits for them to end. Both entry points start the child through
 * spawn and, once it has started, collect its exit through waitFor; capture also reads the child's
 * standard output from a pipe in between. The list of arguments must hold at least the program's
 * name.
 */
#include "app/ToolProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace forgeon::app {
namespace {

// Spawns args[0] with standard output on `outFd` (and standard error on /dev/null when `quiet`);
// the child's id in `pid`.
ToolRun spawn(const std::vector<std::string>& args, int outFd, int closeFd, pid_t& pid, std::string& why,
              bool quiet = false) {
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which outlive the call; the list ends with a null
    // pointer, as exec requires.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
    if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno. For a missing
    // program, why is left untouched.
    if (rc == ENOENT) return ToolRun::Missing;
    if (rc != 0) {
        why = "cannot start " + args[0] + ": " + std::strerror(rc);
        return ToolRun::Failed;
    }
    return ToolRun::Done;
}

ToolRun waitFor(pid_t pid, const std::vector<std::string>& args, std::string& why) {
    int status = 0;
    // A signal can interrupt the wait, so EINTR means wait again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            why = "cannot wait for " + args[0] + ": " + std::strerror(errno);
            return ToolRun::Failed;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ToolRun::Done;
    // This is the raw wait status, not the exit code: on Linux, exit code 1 shows as 256.
    why = args[0] + " failed (status " + std::to_string(status) + ")";
    if (args.size() > 1) why += " on " + args.back();
    return ToolRun::Failed;
}

}  // namespace

ToolRun ToolProcess::run(const std::vector<std::string>& args, std::string& why) {
    pid_t pid = 0;
    // The child's standard output is sent to standard error, which keeps this program's own
    // standard output free of it.
    if (ToolRun started = spawn(args, STDERR_FILENO, -1, pid, why); started != ToolRun::Done) return started;
    return waitFor(pid, args, why);
}

ToolRun ToolProcess::capture(const std::vector<std::string>& args, std::string& output, std::string& why, bool quiet) {
    output.clear();
    int pipeFds[2];
    // Close-on-exec keeps both ends out of the started program; the copy that dup2 makes as its
    // standard output stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        why = std::string("cannot make a pipe: ") + std::strerror(errno);
        return ToolRun::Failed;
    }
    pid_t pid = 0;
    const ToolRun started = spawn(args, pipeFds[1], pipeFds[0], pid, why, quiet);
    ::close(pipeFds[1]);
    if (started != ToolRun::Done) {
        ::close(pipeFds[0]);
        return started;
    }
    char buffer[4096];
    for (;;) {
        // Reading to the end comes before waiting, since a child blocked on a full pipe would
        // never exit. End of file arrives only because the parent's write end is already closed.
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeFds[0]);
    return waitFor(pid, args, why);
}

}  // namespace forgeon::app
