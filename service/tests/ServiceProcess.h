#pragma once
// The built service program as a test starts it: its own arguments and environment, the listening line
// read from its standard output, its standard error in a file.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace forgeon::service::testing {

// How the program is started besides its arguments.
struct ServiceProcessOptions {
    bool stderrToUnreadPipe = false;  // stderr goes to a pipe that nobody reads, instead of the file
    rlim_t openFiles = 0;             // the program's descriptor limit (soft and hard); 0 keeps ours
};

// The built program, started with its own environment; stdout is read through a pipe, stderr goes to a file.
class ServiceProcess {
public:
    ServiceProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                   const std::filesystem::path& stderrFile, ServiceProcessOptions options = {}) {
        // Everything the child needs is prepared first: after fork it may only make plain system calls.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        int err = -1;
        if (options.stderrToUnreadPipe) {
            int unread[2];
            if (::pipe2(unread, O_CLOEXEC) == 0) {
                err = unread[1];
                unreadPipe_ = unread[0];
            }
        } else {
            err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        }
        int out[2];
        if (err < 0 || ::pipe(out) != 0) throw std::runtime_error("cannot prepare the child's output");
        const rlimit files{options.openFiles, options.openFiles};
        pid_ = ::fork();
        if (pid_ == 0) {
            if (options.openFiles > 0) ::setrlimit(RLIMIT_NOFILE, &files);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::close(out[0]);
            ::execve(FORGEON_SERVICE_BINARY, argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(err);
        ::close(out[1]);
        stdout_ = ::fdopen(out[0], "r");
    }
    ~ServiceProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (stdout_) std::fclose(stdout_);
        if (unreadPipe_ >= 0) ::close(unreadPipe_);
    }

    std::string firstLine() {
        std::string line;
        for (int c; (c = std::fgetc(stdout_)) != EOF && c != '\n';) line += static_cast<char>(c);
        return line;
    }
    // Sends the signal and returns the exit status.
    int stopWith(int signal) {
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    FILE* stdout_ = nullptr;
    int unreadPipe_ = -1;
};

}  // namespace forgeon::service::testing
