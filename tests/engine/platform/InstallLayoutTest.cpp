/*
 * Checks how a program finds its data folder from where it is installed. The first test builds
 * small folder trees in a temporary directory and asks for a package's data from several program
 * folders; the second asks for the real folder of the running test binary.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/TemporaryFolder.h"
#include "engine/platform/InstallLayout.h"

namespace {

namespace fs = std::filesystem;

TEST(InstallLayout, DataIsFoundBesideTheBinFolderOfAnInstall) {
    TemporaryFolder root;
    fs::create_directories(root.path() / "usr/bin");
    fs::create_directories(root.path() / "usr/share/forgeon");
    fs::create_directories(root.path() / "build/src");
    fs::create_directories(root.path() / "build/share/forgeon");  // a build folder is no install
    fs::create_directories(root.path() / "bare/bin");
    fs::create_directories(root.path() / "usr/lib/forgeon");
    fs::create_directories(root.path() / "usr/lib/other");
    struct Case {
        const char* what;
        fs::path bin;
        const char* package;
        bool found;
    };
    // The data is looked for in share/<package>, beside a folder named bin or starting from the
    // package's own folder under lib. The empty package name needs its own refusal: joined to the
    // path it would leave usr/share itself, which exists.
    const Case cases[] = {
        {"installed", root.path() / "usr/bin", "forgeon", true},
        {"the package's private program folder", root.path() / "usr/lib/forgeon", "forgeon", true},
        {"another package's private folder", root.path() / "usr/lib/other", "forgeon", false},
        {"another package", root.path() / "usr/bin", "forgeon-service", false},
        {"not a bin folder", root.path() / "build/src", "forgeon", false},
        {"bin without data", root.path() / "bare/bin", "forgeon", false},
        {"unknown program folder", fs::path(), "forgeon", false},
        {"no package name", root.path() / "usr/bin", "", false},
    };
    for (const auto& c : cases) {
        const auto found = engine::installedDataFolder(c.bin, c.package);
        EXPECT_EQ(found.has_value(), c.found) << c.what;
        // Looks at the path only when one was found and expected, so a wrong result is reported
        // once and an empty optional is never read.
        if (found && c.found) {
            EXPECT_EQ(*found, root.path() / "usr/share/forgeon") << c.what;
        }
    }
}

TEST(InstallLayout, TheProgramFolderHoldsTheRunningTest) {
    const auto folder = engine::programFolder();
    // Stops here on an empty folder, since the lookup below would then search the current
    // directory instead.
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder / "test_engine"));
}

}  // namespace
