#pragma once
// The builders' scratch folders: each builder run gets a folder of its own below one root (its TMPDIR),
// with the run's process id beside it, so that whatever a killed builder or a killed service left behind
// is found, its builder stopped, and its files removed.

#include "base/ServiceResult.h"

#include <cstdint>
#include <filesystem>

namespace forgeon::service {

class BuilderScratch {
public:
    explicit BuilderScratch(std::filesystem::path root) : root_(std::move(root)) {}

    // Stops every builder a previous run of the service left (its whole process group), waits until
    // each is gone, and empties the root. Run at start, before any job is taken again.
    Status sweep();

    // A fresh, empty folder for the run of one job.
    Result<std::filesystem::path> prepare(std::int64_t jobId);
    // Notes the process (and group) id of the job's builder.
    void recordBuilder(std::int64_t jobId, int pid);
    // Removes the job's folder and its note.
    void release(std::int64_t jobId);

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path folderOf(std::int64_t jobId) const;
    std::filesystem::path noteOf(std::int64_t jobId) const;

    std::filesystem::path root_;
};

}  // namespace forgeon::service
