#pragma once
// The one way this program replaces a file: a temporary file in the target's folder is written,
// flushed to disk and renamed over the target, so a crash or a failed write leaves either the
// old file or the new one, never a half-written mix.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace engine {

// Outcome of a write: empty error text means success.
class WriteStatus {
public:
    WriteStatus() = default;
    static WriteStatus failure(std::string message) { return WriteStatus(std::move(message)); }

    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    explicit WriteStatus(std::string message) : error_(std::move(message)) {}
    std::string error_;
};

struct AtomicWriteOptions {
    // Permission bits of a newly created file; by default an existing target keeps its bits and
    // a new one gets 0666 less the process umask.
    std::optional<mode_t> mode;
};

class AtomicFile {
public:
    // Name prefix of the temporary files; listings of a folder skip names that start with it,
    // since a crash between creation and rename can leave one behind.
    static constexpr std::string_view kTemporaryPrefix = ".forgeon-tmp-";

    // Replaces `target` with `bytes`. The folder must exist; it is never created here.
    static WriteStatus write(const std::filesystem::path& target, std::string_view bytes,
                             const AtomicWriteOptions& options = {});

    // The same for a file made on the fly: `produce` hands its bytes, in order, to the `put` it
    // is given and returns false as soon as a put does (the write then fails and the target is
    // left as it was). A large file passes through a small buffer instead of being held whole,
    // and reaches the disk while it is still being made.
    using Put = std::function<bool(std::string_view)>;
    static WriteStatus writePieces(const std::filesystem::path& target, const std::function<bool(const Put&)>& produce,
                                   const AtomicWriteOptions& options = {});

    // True for a name that only this helper creates (a temporary left behind by a crash).
    static bool isTemporaryName(std::string_view fileName);

    // Test hook: makes the next writes fail at the given step, so tests can show that the old
    // file survives every kind of failure. Reset with FailStep::None.
    enum class FailStep { None, Create, Write, Sync, Rename };
    static void failAtForTests(FailStep step);
};

}  // namespace engine
