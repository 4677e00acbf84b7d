// Whole requests through the service's real request path: the bytes arrive on a connected socket pair
// that the running service serves as one of its connections (Beast's head and body readers, the routes,
// the forms and uploads, the database and the answers), and the client reads until the service closes.
// Any answer is fine; a crash, a leak, undefined behaviour or a service that stops answering is not.
#include "ForgeonService.h"

#include <spdlog/spdlog.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using forgeon::service::ForgeonService;
using forgeon::service::ServiceSettings;

ForgeonService& service() {
    static std::unique_ptr<ForgeonService> running = [] {
        spdlog::set_level(spdlog::level::off);
        // A memory file system keeps each commit's sync cheap.
        const auto shm = std::filesystem::path("/dev/shm");
        const auto base = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "forgeon-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        ServiceSettings settings;
        settings.listenHost = "127.0.0.1";
        settings.listenPort = 0;
        settings.dbFile = std::filesystem::path(pattern) / "service.db";
        settings.filesDir = std::filesystem::path(pattern) / "files";
        settings.buildWorkers = 0;
        settings.uploadLimit = 64 * 1024;
        settings.headerTimeout = std::chrono::milliseconds(2000);
        settings.bodyTimeout = std::chrono::milliseconds(2000);
        auto started = std::make_unique<ForgeonService>(settings);
        if (!started->start()) std::abort();
        return started;
    }();
    return *running;
}

// Sends the bytes, half-closes, and reads every answer until the service closes its side.
void exchange(int fd, std::string_view bytes) {
    bool sending = true;
    char buffer[65536];
    for (;;) {
        pollfd p{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        // A service that neither answers nor closes within the deadlines it promises is a finding.
        if (::poll(&p, 1, 10000) <= 0) std::abort();
        if (p.revents & POLLIN) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) return;
        }
        if (sending && (p.revents & POLLOUT)) {
            const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) bytes.remove_prefix(static_cast<std::size_t>(sent));
            if (sent < 0 && errno != EAGAIN) sending = false;
            if (bytes.empty()) {
                ::shutdown(fd, SHUT_WR);
                sending = false;
            }
        }
        if (p.revents & (POLLERR | POLLHUP) && !(p.revents & POLLIN)) return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) std::abort();
    if (!service().serveConnection(pair[1], "127.0.0.1")) std::abort();
    exchange(pair[0], std::string_view(reinterpret_cast<const char*>(data), size));
    ::close(pair[0]);
    return 0;
}
