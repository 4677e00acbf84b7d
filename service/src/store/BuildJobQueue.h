#pragma once
// The build jobs as the workers and the pages see them. The SQLite store implements it; a shared
// database (PostgreSQL) can implement the same operations so that workers on other machines take jobs
// from one queue: every move that a second worker could race is one conditional update.

#include "builds/BuildJob.h"
#include "base/ServiceResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forgeon::service {

class BuildJobQueue {
public:
    virtual ~BuildJobQueue() = default;

    // Takes the oldest queued job of `platform` for `worker` and moves it to checking; two workers
    // never take the same job. Nothing when no job is queued.
    virtual Result<std::optional<BuildJob>> claimBuildJob(const std::string& platform, const std::string& worker) = 0;

    // Moves a running job on (checking to building).
    virtual Status markBuildJob(std::int64_t id, BuildState state) = 0;

    // Ends a job (ready, failed or waiting) and makes its mail due.
    virtual Status finishBuildJob(std::int64_t id, BuildState state, const std::vector<std::string>& faults,
                                  const std::string& bundle) = 0;

    // Puts a job that a stopping worker gave up back in the queue.
    virtual Status requeueBuildJob(std::int64_t id) = 0;

    // Puts the jobs `worker` left checking or building (it was stopped or killed) back in the queue;
    // returns how many.
    virtual Result<int> recoverBuildJobs(const std::string& worker) = 0;

    // Takes the oldest job whose mail is due and marks its mail as taken, so it goes out once.
    virtual Result<std::optional<BuildJob>> claimBuildMail() = 0;

    virtual Result<std::optional<BuildJob>> buildJob(std::int64_t id) = 0;
    // Every job, oldest first.
    virtual Result<std::vector<BuildJob>> buildJobs() = 0;
    // The newest `limit` jobs, oldest of them first.
    virtual Result<std::vector<BuildJob>> latestBuildJobs(std::size_t limit) = 0;
};

}  // namespace forgeon::service
