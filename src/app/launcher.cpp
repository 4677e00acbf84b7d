// `forgeon`, the command people type. The game-package tool runs here, in a program that loads
// only what it uses (a few milliseconds, like cp or cat); the game transfers (export, import,
// restore) are `forgeon-transfer`, which loads only the archive libraries; everything else is the
// full application, `forgeon-game`. This program becomes either through exec, so its options,
// exit status and signals are the program's own. Both live beside this program in a build folder
// and in <prefix>/lib/forgeon/ when installed.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/DictTool.h"

namespace {

std::filesystem::path companion(const char* name) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    const std::filesystem::path here = self.parent_path();
    for (const std::filesystem::path& candidate : {here / name, here.parent_path() / "lib" / "forgeon" / name}) {
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "dict") == 0) return forgeon::app::runDictTool(argc - 2, argv + 2);
    const bool transfer = argc >= 2 && (std::strcmp(argv[1], "export") == 0 || std::strcmp(argv[1], "import") == 0 ||
                                        std::strcmp(argv[1], "restore") == 0);
    const char* name = transfer ? "forgeon-transfer" : "forgeon-game";
    const std::filesystem::path application = companion(name);
    if (application.empty()) {
        std::cerr << "forgeon: " << name << " is missing beside this program and in ../lib/forgeon/\n";
        return 127;
    }
    ::execv(application.c_str(), argv);
    std::cerr << "forgeon: cannot start " << application.string() << ": " << std::strerror(errno) << "\n";
    return 127;
}
