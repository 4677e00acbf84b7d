/*
 * Gives a test its own randomly named directory under the system's temporary path, with small
 * helpers to write and read whole files in binary. The directory lives exactly as long as the
 * object, so paths taken from it must not be used afterwards.
 */
#pragma once
// A temporary folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class NetTestFolder {
public:
    NetTestFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("forgeon-net-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~NetTestFolder() {
        std::error_code ec;
        // The error-code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same directory a second time, while the other object still uses it.
    NetTestFolder(const NetTestFolder&) = delete;
    NetTestFolder& operator=(const NetTestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A file that can't be opened reads as an empty string.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};
