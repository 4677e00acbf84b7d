#pragma once
// Runs a helper program of the build (objcopy, patchelf, ldd, dpkg-query) without a shell: the
// arguments go to the program as they are, whatever they hold.

#include <string>
#include <vector>

namespace forgeon::app {

enum class ToolRun { Done, Missing, Failed };

class ToolProcess {
public:
    // Runs args[0] (looked up on PATH) with its standard output sent to standard error, so it never
    // mixes with this program's answer. `why` says what went wrong when it is not Done.
    static ToolRun run(const std::vector<std::string>& args, std::string& why);
    // The same with the standard output kept in `output`. Standard error stays this program's,
    // unless `quiet`: then it is dropped (a lookup whose failure the caller expects and handles).
    static ToolRun capture(const std::vector<std::string>& args, std::string& output, std::string& why,
                           bool quiet = false);
};

}  // namespace forgeon::app
