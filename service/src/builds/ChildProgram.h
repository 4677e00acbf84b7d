#pragma once
// Runs another program as a child: an argument vector and an environment (never a shell), its output
// read through pipes, under a time limit, a cap on what it prints and a cap on the size of any file it
// writes. The child leads a process group of its own, so whatever it starts is stopped with it, and it
// is killed when the thread that started it (or the whole service) dies.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forgeon::service {

struct ChildLimits {
    std::chrono::milliseconds timeLimit{600000};
    std::size_t outputLimit = 1024 * 1024;  // standard output and standard error together
    std::uint64_t fileSizeLimit = 0;        // largest file the child may write; 0 leaves it unlimited
};

struct ChildOutcome {
    enum class End {
        Exited,      // `code` holds the exit code
        Signalled,   // `code` holds the signal that ended it
        TimedOut,    // stopped at the time limit
        TooMuchOutput,  // stopped when its output passed the cap
        Stopped,     // stopped because the caller asked (the service is stopping)
        NotStarted   // `error` says why
    };
    End end = End::NotStarted;
    int code = 0;
    std::string out;
    std::string err;
    std::string error;
};

class ChildProgram {
public:
    // `arguments[0]` is the program's path. `stop` is watched while the child runs.
    // `started` hears the child's process id (its group's too) once it runs.
    static ChildOutcome run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                            const ChildLimits& limits, const std::atomic<bool>& stop,
                            const std::function<void(int pid)>& started = {});

    // The environment of this process without the variables named by the prefixes (the service's own
    // settings, which hold its secrets).
    static std::vector<std::string> environmentWithout(const std::vector<std::string>& prefixes);
};

}  // namespace forgeon::service
