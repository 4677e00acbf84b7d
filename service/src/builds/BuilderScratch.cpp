#include "builds/BuilderScratch.h"

#include <spdlog/spdlog.h>

#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace forgeon::service {

namespace {

// A process that has ended but was not reaped yet still answers kill(); its state in /proc says it is
// done.
bool running(int pid) {
    if (::kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'Z';
}

// True when the process still runs the program it ran when noted (process ids are reused).
bool isBuilder(int pid) {
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    std::string text((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    return text.find("build-game") != std::string::npos;
}

// The builder itself dies with the service (a parent-death signal); what it started lives on in its
// process group, which keeps the builder's id while any member is left (the kernel gives no new
// process an id that a group still uses).
void stopGroup(int pid) {
    if (pid <= 1) return;
    const bool alive = running(pid);
    const bool leader = alive && isBuilder(pid);
    if (alive && !leader) return;  // the id went to another program since
    const bool group = ::kill(-pid, 0) == 0;
    if (!leader && !group) return;
    spdlog::warn("builds: a builder left by an earlier run (process group {}) is stopped", pid);
    ::kill(-pid, SIGKILL);
    if (leader) ::kill(pid, SIGKILL);
    // Its job is taken again only once it is gone; the kernel ends a killed process within moments.
    for (int i = 0; i < 500 && running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

std::filesystem::path BuilderScratch::folderOf(std::int64_t jobId) const { return root_ / std::to_string(jobId); }

std::filesystem::path BuilderScratch::noteOf(std::int64_t jobId) const {
    return root_ / (std::to_string(jobId) + ".pid");
}

Status BuilderScratch::sweep() {
    std::error_code error;
    std::filesystem::create_directories(root_, error);
    if (error) return failed("cannot create " + root_.string() + ": " + error.message());
    ::chmod(root_.c_str(), 0700);
    for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
        if (entry.path().extension() != ".pid") continue;
        std::ifstream note(entry.path());
        int pid = 0;
        if (note >> pid) stopGroup(pid);
    }
    for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
    return succeeded();
}

Result<std::filesystem::path> BuilderScratch::prepare(std::int64_t jobId) {
    using R = Result<std::filesystem::path>;
    release(jobId);
    std::error_code error;
    const auto folder = folderOf(jobId);
    std::filesystem::create_directories(folder, error);
    if (error) return R::failure("cannot create " + folder.string() + ": " + error.message());
    return R::success(folder);
}

void BuilderScratch::recordBuilder(std::int64_t jobId, int pid) {
    std::ofstream(noteOf(jobId)) << pid << '\n';
}

void BuilderScratch::release(std::int64_t jobId) {
    std::error_code ignored;
    std::filesystem::remove_all(folderOf(jobId), ignored);
    std::filesystem::remove(noteOf(jobId), ignored);
}

}  // namespace forgeon::service
