#pragma once
// Start-up housekeeping of a folder the program writes through AtomicFile or StagedFiles: a
// process killed between creating a temporary and renaming it leaves the temporary behind.
//
// Only the first process using a folder may sweep it, since another one running beside it may
// be in the middle of a write. Each process therefore holds a shared lock on every folder it
// has claimed for as long as it runs, and sweeps only when it can take the lock exclusively.

#include <cstddef>
#include <filesystem>

namespace engine {

class TemporarySweep {
public:
    struct Outcome {
        bool swept = false;       // false when another process holds the folder
        std::size_t removed = 0;  // temporaries removed, subfolders included
    };

    // Removes every temporary below `folder` when no other process holds it, then holds the
    // folder (shared) until the process ends or `releaseForTests` is called.
    static Outcome claimAndSweep(const std::filesystem::path& folder);

    // Drops every hold this process has taken (tests).
    static void releaseForTests();
};

}  // namespace engine
