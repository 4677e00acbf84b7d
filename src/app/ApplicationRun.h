#pragma once

#include <iosfwd>
#include <string_view>

namespace forgeon::app {

struct RunOptions;

// Parses the command line and runs Forgeon (windowed or headless); returns the exit status.
// `versionLine` is what --version prints.
int runApplication(int argc, char** argv, std::string_view versionLine);

// Runs with parsed options; messages go to `out` (dumps) and `err` (failures). Exit status:
// 0 success, 1 a failed script command, 2 a bad invocation or a refused folder.
int runWithOptions(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace forgeon::app
