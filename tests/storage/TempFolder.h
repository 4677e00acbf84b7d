/*
 * Gives storage tests a private place on disk and small helpers to fill and inspect it. TempFolder
 * creates the directory on construction and deletes it on destruction, so its lifetime bounds the
 * files below it. StorageFixture owns one, resets the engine's class-wide state and configures the
 * folders before each test, then resets that state again while the directory still exists. The
 * free functions read, write and list real files without going through the engine, which keeps
 * checks independent of the code under test.
 */
#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it at the end
// of the test; also points the engine's folders, preferences and device at it.

#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/ClassWideState.h"

namespace forgeon::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "forgeon-storage-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place and needs a terminating zero, so it
        // gets a writable copy, not the string itself.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
        path_ = buf.data();
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken away access to the top folder, which would block the removal. The
        // error_code overloads keep failures here from throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The braces make the end-of-stream iterator. A file that cannot be opened reads as an empty
    // string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names directly inside a folder, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so sorting lets tests compare against a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// A fixture whose data and configuration folders are fresh temporary folders.
class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetClassWideState();
        auto status = engine::Folders::configure({root_ / "data", root_ / "config"});
        ASSERT_TRUE(status.ok()) << status.error;
    }
    void TearDown() override {
        engine::resetClassWideState();
    }
    std::filesystem::path data() const { return root_ / "data"; }
    std::filesystem::path config() const { return root_ / "config"; }

    TempFolder root_;
};

}  // namespace forgeon::testing
