#pragma once
// The build worker: threads that take build jobs from the queue, run the application's builder on each
// (a separate program, started with an argument vector), store the bundle, and send each request's
// second mail once its job has ended.

#include "store/BuildJobQueue.h"
#include "builds/BuilderScratch.h"
#include "builds/ChildProgram.h"
#include "mail/ServiceMailer.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace forgeon::service {

struct BuildWorkerOptions {
    std::filesystem::path builder;        // the builder program
    ChildLimits limits;                   // per run of the builder
    std::size_t threads = 1;
    std::string workerName;               // who claims jobs; jobs it left running are queued again at start
    std::filesystem::path bundleFolder;   // bundles are written to <bundleFolder>/<job id>/
    std::filesystem::path versionFolder;  // kept uploads, by their version token
    std::filesystem::path scratchFolder;  // builders' temporary files, <scratchFolder>/<job id>/; swept at start
    std::string baseUrl;                  // the service's public address, for the mails
    std::string mailSender;               // From of the second mail
    std::string mailSenderName;
    std::chrono::milliseconds idlePoll{2000};  // how often an idle worker looks for jobs others queued
};

class BuildWorker {
public:
    BuildWorker(BuildJobQueue& queue, ServiceMailer& mailer, BuildWorkerOptions options);
    ~BuildWorker();
    BuildWorker(const BuildWorker&) = delete;
    BuildWorker& operator=(const BuildWorker&) = delete;

    // Stops and sweeps what builders of an earlier run left, queues again what this worker left running,
    // then starts the threads.
    Status start();
    // Stops a running builder (its job goes back to the queue) and ends the threads.
    void stop();
    // A job or a mail may be due now.
    void wake();
    // Wakes the worker and returns once a pass over the queue that began after the wake has ended
    // (true), or when `limit` passed or the worker stopped first (false).
    bool settle(std::chrono::milliseconds limit);

    // The folder that holds the bundle of one job.
    static std::filesystem::path jobFolder(const std::filesystem::path& bundleFolder, std::int64_t id);

private:
    void run();
    bool sendDueMail();
    bool buildNext();
    void build(const BuildJob& job);
    // Records how a builder run ended: ready with its bundle, failed with the lines that say why, or
    // waiting (the builder has no builder for the platform).
    void finishRun(const BuildJob& job, const ChildOutcome& outcome, const std::filesystem::path& archive,
                   const std::filesystem::path& folder);
    bool builderAvailable();

    BuildJobQueue& queue_;
    ServiceMailer& mailer_;
    BuildWorkerOptions options_;
    BuilderScratch scratch_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t wakes_ = 0;  // counts wake() calls, so one that comes while a worker is busy is not lost
    std::uint64_t settledWakes_ = 0;  // the wake count the last finished pass had seen at its start
    std::condition_variable passEnded_;
    bool builderMissingLogged_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace forgeon::service
