// The main of every GoogleTest program: the process gets a fresh home with its own XDG folders
// before any test runs, so nothing a test does reaches the home of whoever runs the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A fresh folder below the temporary folder, or nothing when none can be made.
std::filesystem::path makeHome() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "forgeon-test-home-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void pointHomeAt(const std::filesystem::path& home) {
    const std::pair<const char*, std::filesystem::path> folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home / ".config"},
        {"XDG_DATA_HOME", home / ".local" / "share"},
        {"XDG_CACHE_HOME", home / ".cache"},
        {"XDG_STATE_HOME", home / ".local" / "state"},
    };
    for (const auto& [name, folder] : folders) ::setenv(name, folder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = makeHome();
    if (home.empty()) {
        std::perror("cannot make a home folder for the tests");
        return 1;
    }
    pointHomeAt(home);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}
