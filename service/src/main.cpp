#include "base/DroppingLogSink.h"
#include "routes/ForgeonService.h"
#include "base/ServiceSettings.h"
#include "common/BuildInfo.h"

#include <spdlog/async.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <thread>

using namespace forgeon::service;

namespace {

// Every connection holds a descriptor: take all the system allows this process (the unit sets the
// ceiling), instead of the soft default of 1024.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) spdlog::warn("cannot raise the open file limit");
}

}  // namespace

int main(int argc, char** argv) {
    ServiceSettings settings;
    const std::vector<std::string> args(argv, argv + argc);
    const auto outcome = parseCommandLine(args, settings);
    if (outcome.verdict == CommandLineVerdict::ShowVersion) {
        std::cout << common::versionLine("forgeon-service") << "\n";
        return 0;
    }
    if (outcome.verdict == CommandLineVerdict::ExitSuccess) {
        std::cout << outcome.message;
        return 0;
    }
    if (outcome.verdict == CommandLineVerdict::ExitFailure) {
        std::cerr << "forgeon-service: " << outcome.message << "\n";
        return 2;
    }

    // Block the stop signals in every thread; one thread waits for them and stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Log to stderr so stdout carries only the listening line that scripts read. One line per request,
    // written by a thread of its own (started after the signals are blocked, like every thread) through
    // a sink that drops and counts lines the descriptor cannot take at once: neither the event loops nor
    // that thread ever wait for a log that nobody reads.
    spdlog::init_thread_pool(64 * 1024, 1);
    auto logger = std::make_shared<spdlog::async_logger>("forgeon-service", std::make_shared<DroppingLogSink>(STDERR_FILENO),
                                                         spdlog::thread_pool(), spdlog::async_overflow_policy::block);
    spdlog::set_default_logger(logger);
    raiseOpenFileLimit();

    ForgeonService service(settings);
    const auto started = service.start();
    if (!started) {
        std::cerr << "forgeon-service: " << started.error() << "\n";
        return 1;
    }
    const bool v6 = settings.listenHost.find(':') != std::string::npos;
    std::cout << "listening on " << (v6 ? "[" : "") << settings.listenHost << (v6 ? "]" : "") << ":"
              << started.value() << std::endl;

    spdlog::info("serving {} and files below {}; mail {}", settings.dbFile.string(), settings.filesDir.string(),
                 settings.smtp.configured() ? "through " + settings.smtp.host + ":" + std::to_string(settings.smtp.port)
                                            : std::string("kept in the outbox"));

    std::thread waiter([&service, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        spdlog::info("stopping on signal {}", received);
        service.stop();
    });
    service.wait();
    // A listener that ended by itself leaves the waiter blocked; wake it.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    spdlog::shutdown();  // writes out the queued log lines
    return 0;
}
