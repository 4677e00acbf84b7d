/*
 * Starts a real service on a temporary folder and writes its address into the shared settings, so
 * code that reads service.base_url talks to it. The address can be written only after the start,
 * because the port is not known before. The setting is shared by the whole process, so with two
 * live objects the later one is used. refusedPort serves the opposite case, a connection that must
 * fail.
 */
#pragma once
// The maker's web service running in-process on a free loopback port, with the application's
// settings pointed at it for as long as the object lives.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "routes/ForgeonService.h"
#include "net/Settings.h"

namespace testsupport {

class LocalService {
public:
    LocalService() {
        std::string pattern = (std::filesystem::temp_directory_path() / "forgeon-local-service-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable, zero-terminated
        // buffer.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("cannot create the service folder");
        folder_ = buf.data();
        forgeon::service::ServiceSettings s;
        s.listenHost = "127.0.0.1";
        // Port 0 lets the system pick a free port; start() returns the real one.
        s.listenPort = 0;
        s.dbFile = folder_ / "service.db";
        s.filesDir = folder_ / "files";
        service_ = std::make_unique<forgeon::service::ForgeonService>(s);
        auto port = service_->start();
        if (!port) throw std::runtime_error("the service did not start: " + port.error());
        port_ = port.value();
        forgeon::net::Settings::shared().set("service.base_url", baseUrl());
    }
    // The service is stopped first because its database and files lie in the folder being removed.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~LocalService() {
        service_->stop();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    forgeon::service::ForgeonService& service() { return *service_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<forgeon::service::ForgeonService> service_;
    int port_ = 0;
};

// A loopback port that nothing listens on (bound once, then released).
inline int refusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("cannot find a free port");
    ::close(fd);
    // getsockname has filled in the chosen port in network byte order, hence the conversion.
    return ntohs(a.sin_port);
}

}  // namespace testsupport
