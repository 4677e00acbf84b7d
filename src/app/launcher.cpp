// `forgeon`, the command people type. The game-package tool runs here, in a program that loads
// only what it uses (a few milliseconds, like cp or cat); everything else is the full application,
// `forgeon-game`, which this program becomes through exec, so its options, exit status and
// signals are the application's own. The application lives beside this program in a build
// folder and in <prefix>/lib/forgeon/ when installed.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/DictTool.h"

namespace {

std::filesystem::path fullApplication() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    const std::filesystem::path here = self.parent_path();
    for (const std::filesystem::path& candidate :
         {here / "forgeon-game", here.parent_path() / "lib" / "forgeon" / "forgeon-game"}) {
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "dict") == 0) return forgeon::app::runDictTool(argc - 2, argv + 2);
    const std::filesystem::path application = fullApplication();
    if (application.empty()) {
        std::cerr << "forgeon: the application (forgeon-game) is missing beside this program and in ../lib/forgeon/\n";
        return 127;
    }
    ::execv(application.c_str(), argv);
    std::cerr << "forgeon: cannot start " << application.string() << ": " << std::strerror(errno) << "\n";
    return 127;
}
