#pragma once
// The version and source commit a program was built from. The definitions are generated at
// every build (cmake/BuildInfo.cmake) and linked into the programs only, so a new commit
// relinks the two programs and no library.

#include <string>
#include <string_view>

namespace common {

std::string_view buildVersion();  // the project's version, "0.1"
std::string_view buildCommit();   // the commit's short hash, "+dirty" when the tree had changes; "unknown" outside git

// "<program> <version> (commit <commit>)", the line --version prints.
inline std::string versionLine(std::string_view program) {
    return std::string(program) + " " + std::string(buildVersion()) + " (commit " + std::string(buildCommit()) + ")";
}

}  // namespace common
