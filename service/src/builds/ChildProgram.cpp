#include "builds/ChildProgram.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace forgeon::service {

namespace {

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
    bool open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        read.reset(fds[0]);
        write.reset(fds[1]);
        return true;
    }
};

// Between fork and exec only async-signal-safe calls: the service has many threads.
[[noreturn]] void becomeChild(char* const* argv, char* const* envp, int in, int out, int err, int report,
                              std::uint64_t fileSizeLimit, pid_t parent) {
    ::setpgid(0, 0);
    // The child dies with the service, even with one killed by SIGKILL; a parent already gone by now
    // would never send the signal.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    // The service blocks its stop signals and ignores SIGPIPE; the child starts from the defaults.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM}) ::sigaction(signal, &defaults, nullptr);
    if (fileSizeLimit > 0) {
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
        const int code = errno;
        [[maybe_unused]] auto ignored = ::write(report, &code, sizeof code);
        ::_exit(127);
    }
    ::execve(argv[0], argv, envp);
    const int code = errno;
    [[maybe_unused]] auto ignored = ::write(report, &code, sizeof code);
    ::_exit(127);
}

// Reads what a non-blocking pipe holds; false once it is closed.
bool drain(int fd, std::string& into) {
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) return false;
        return errno == EAGAIN || errno == EINTR;
    }
}

}  // namespace

std::vector<std::string> ChildProgram::environmentWithout(const std::vector<std::string>& prefixes) {
    std::vector<std::string> kept;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        bool dropped = false;
        for (const auto& prefix : prefixes) dropped = dropped || text.substr(0, prefix.size()) == prefix;
        if (!dropped) kept.emplace_back(text);
    }
    return kept;
}

ChildOutcome ChildProgram::run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                               const ChildLimits& limits, const std::atomic<bool>& stop,
                               const std::function<void(int pid)>& started) {
    ChildOutcome outcome;
    if (arguments.empty()) {
        outcome.error = "no program named";
        return outcome;
    }
    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    Fd nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Pipe out, err, report;
    if (nothing.get() < 0 || !out.open() || !err.open() || !report.open()) {
        outcome.error = std::string("cannot prepare the child's pipes: ") + std::strerror(errno);
        return outcome;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        outcome.error = std::string("cannot start a process: ") + std::strerror(errno);
        return outcome;
    }
    if (pid == 0)
        becomeChild(argv.data(), envp.data(), nothing.get(), out.write.get(), err.write.get(), report.write.get(),
                    limits.fileSizeLimit, parent);
    // Both sides set the group, so a kill of the group right after the fork cannot miss the child.
    ::setpgid(pid, pid);
    if (started) started(pid);
    out.write.reset();
    err.write.reset();
    report.write.reset();

    // The report pipe closes at exec; an error number on it means exec failed.
    int execError = 0;
    const ssize_t reported = ::read(report.read.get(), &execError, sizeof execError);
    if (reported == static_cast<ssize_t>(sizeof execError)) {
        ::waitpid(pid, nullptr, 0);
        outcome.error = "cannot run " + arguments[0] + ": " + std::strerror(execError);
        return outcome;
    }

    for (int fd : {out.read.get(), err.read.get()}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + limits.timeLimit;
    bool outOpen = true;
    bool errOpen = true;
    int status = 0;
    auto stopWith = [&](ChildOutcome::End end) {
        ::kill(-pid, SIGKILL);
        outcome.end = end;
    };
    outcome.end = ChildOutcome::End::Exited;
    for (;;) {
        pollfd fds[2] = {{out.read.get(), POLLIN, 0}, {err.read.get(), POLLIN, 0}};
        if (outOpen || errOpen) ::poll(fds, 2, 100);
        else ::usleep(20000);  // the child closed both pipes but has not ended yet
        if (outOpen) outOpen = drain(out.read.get(), outcome.out);
        if (errOpen) errOpen = drain(err.read.get(), outcome.err);
        // Seen ended but not reaped yet: its group id cannot be reused before the kill below.
        siginfo_t ended{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid)
            break;
        if (outcome.out.size() + outcome.err.size() > limits.outputLimit) {
            stopWith(ChildOutcome::End::TooMuchOutput);
            break;
        }
        if (stop.load()) {
            stopWith(ChildOutcome::End::Stopped);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            stopWith(ChildOutcome::End::TimedOut);
            break;
        }
    }
    // What the child wrote just before it ended; then anything it left behind goes with its group.
    if (outOpen) drain(out.read.get(), outcome.out);
    if (errOpen) drain(err.read.get(), outcome.err);
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (outcome.end == ChildOutcome::End::Exited) {
        if (WIFEXITED(status)) {
            outcome.code = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            outcome.end = ChildOutcome::End::Signalled;
            outcome.code = WTERMSIG(status);
        }
    }
    return outcome;
}

}  // namespace forgeon::service
