#pragma once
// The directory stream: one gzip stream holding (relative path, file bytes) entries back to back.
// An entry is N (int32 LE, UTF-16 code units of the path), the path as UTF-16LE, L (int32 LE,
// byte count) and the L bytes.

#include <zlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Result.h"
#include "net/UnpackLimits.h"

namespace engine {
class StagedFiles;
}

namespace forgeon::net {

class DirectoryStream {
public:
    using ProgressDelegate = std::function<void(const std::string& relativePath)>;

    // Longest relative path accepted, in UTF-16 code units.
    static constexpr std::int32_t kMaxPathUnits = 4096;

    // Writes every file directly in `folder` whose relative path lacks "output" into `outFile`,
    // replacing it only once the whole stream is written.
    static engine::Status write(const std::filesystem::path& folder, const std::filesystem::path& outFile);

    // Reads every entry of `streamFile` into `targetDir`. Paths that are absolute or climb out
    // with ".." are read and dropped. Entries stream to disk and replace their files only once
    // the stream has been read. Errors (damaged data, a stream ending inside an entry, an
    // unwritable target) stop the reading; entries read whole before stay. A stream beyond
    // `limits` is refused as soon as it shows, and nothing of it stays.
    static engine::Status read(const std::filesystem::path& streamFile, const std::filesystem::path& targetDir,
                               const ProgressDelegate& progress, const UnpackLimits& limits = {});

    // One entry each, on an open stream.
    static engine::Status writeEntry(const std::filesystem::path& dir, const std::string& relativePath, gzFile out);
    // Reads one entry and writes it at once; `more` is false at the end of the stream.
    static engine::Status readEntry(const std::filesystem::path& dir, gzFile in, const ProgressDelegate& progress,
                                    bool& more);

    // Reads one entry into `staged` (not yet committed), counting it against `budget`.
    static engine::Status stageEntry(const std::filesystem::path& dir, gzFile in, const ProgressDelegate& progress,
                                     bool& more, engine::StagedFiles& staged, UnpackBudget& budget);

    static std::u16string toUtf16(const std::string& utf8);
    // Unpaired surrogates make the conversion fail.
    static bool toUtf8(const std::u16string& utf16, std::string& out);
};

}  // namespace forgeon::net
