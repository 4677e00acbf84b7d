#pragma once
// Many files replaced as one batch: each is streamed into a temporary file beside its target,
// and only `commit` makes them durable (one syncing pass over all of them) and then renames each
// into place. A crash at any point leaves every target either as it was or whole and new, and
// the temporaries that a crash leaves behind carry AtomicFile's prefix, so the start-up sweep
// removes them.
//
// Cheaper than AtomicFile per file for unpacking: writeback of each file starts as soon as it is
// closed (without waiting), so the final pass mostly finds the bytes already on disk.
//
//     engine::StagedFiles batch;
//     if (auto s = batch.begin(target); !s) return s;
//     batch.append(bytes);            // as often as needed
//     batch.finishEntry();
//     ...
//     return batch.commit();          // or let the destructor throw every temporary away

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Opens the temporary of a new entry for `target`; its folder must exist. An entry still
    // open is dropped first.
    Status begin(const std::filesystem::path& target);
    // Appends to the open entry.
    Status append(std::string_view bytes);
    // Closes the open entry and queues it for the commit.
    Status finishEntry();
    // Throws the open entry's temporary away (it will not be committed).
    void dropEntry();

    // Syncs every queued file, renames each over its target in queue order, then syncs their
    // folders. A failed rename stops there: entries renamed before it stay, the rest are removed.
    Status commit();
    // Removes every temporary not yet committed.
    void abandon();

    std::size_t queued() const { return entries_.size(); }
    std::uint64_t bytesWritten() const { return bytes_; }

private:
    struct Entry {
        std::filesystem::path temp;
        std::filesystem::path target;
    };
    std::vector<Entry> entries_;
    Entry open_;
    int fd_ = -1;
    std::uint64_t bytes_ = 0;
};

}  // namespace engine
