#include "ForgeonService.h"
#include "ServiceSettings.h"
#include "common/BuildInfo.h"

#include <spdlog/async.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <thread>

using namespace forgeon::service;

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
    // written by a thread of its own (started after the signals are blocked, like
    // every thread): the event loops never wait for the terminal, and a full queue makes them wait
    // rather than drop a line.
    spdlog::init_thread_pool(64 * 1024, 1);
    spdlog::set_default_logger(spdlog::stderr_logger_mt<spdlog::async_factory>("forgeon-service"));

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
