/*
 * Checks that publishing a finished temporary file under its final name never replaces a file
 * already there. The result is 0 or an errno value, and each test works in its own temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/TemporaryFolder.h"
#include "engine/platform/NewFile.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed when the statement ends and the next step
// sees the whole text.
void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PublishNewFile, AFreeNameTakesTheTemporaryAndATakenOneKeepsItsFile) {
    TemporaryFolder dir;
    const fs::path temp = dir.path() / "settings.json.tmp", target = dir.path() / "settings.json";

    put(temp, "first");
    ASSERT_EQ(engine::publishNewFile(temp, target), 0);
    EXPECT_EQ(read(target), "first");
    EXPECT_FALSE(fs::exists(temp));

    // Someone else's file is there now: it stays as it is, and the caller still holds its temporary.
    put(temp, "second");
    // A refused publish must leave both files untouched, so the caller can still retry or delete
    // its temporary.
    EXPECT_EQ(engine::publishNewFile(temp, target), EEXIST);
    EXPECT_EQ(read(target), "first");
    EXPECT_EQ(read(temp), "second");
}

TEST(PublishNewFile, AMissingTemporaryFailsAndCreatesNothing) {
    TemporaryFolder dir;
    EXPECT_EQ(engine::publishNewFile(dir.path() / "absent.tmp", dir.path() / "settings.json"), ENOENT);
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json"));
}

}  // namespace
