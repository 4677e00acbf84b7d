#include "base/DroppingLogSink.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace forgeon::service {

namespace {

// A pipe that reports room takes at least this many bytes at once without waiting.
constexpr std::size_t atomicWrite = 4096;

}  // namespace

std::uint64_t DroppingLogSink::dropped() const {
    std::lock_guard lock(const_cast<std::mutex&>(mutex_));
    return dropped_;
}

bool DroppingLogSink::writeNow(const char* data, std::size_t size) {
    pollfd room{fd_, POLLOUT, 0};
    if (::poll(&room, 1, 0) != 1 || !(room.revents & POLLOUT)) return false;
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void DroppingLogSink::sink_it_(const spdlog::details::log_msg& message) {
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    std::string line(formatted.data(), formatted.size());
    // Longer lines could wait for room in the middle; they are cut, keeping their line break.
    if (line.size() > atomicWrite) line = line.substr(0, atomicWrite - 5) + "...\n";
    if (dropped_ > reported_) {
        const std::string note = "[log] " + std::to_string(dropped_ - reported_) +
                                 " line(s) dropped while the log could not take them\n";
        if (!writeNow(note.data(), note.size())) {
            ++dropped_;
            return;
        }
        reported_ = dropped_;
    }
    if (!writeNow(line.data(), line.size())) ++dropped_;
}

}  // namespace forgeon::service
